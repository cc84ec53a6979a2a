#include "SchematicPane.h"

#include "CommandIds.h"
#include "rows/RulerWnd.h"
#include "rows/SchemWnd.h"

namespace {

// Short ticks every fifth of the smallest label step.
constexpr int kShortTickBase = CRulerWnd::kMinLabelStep / 4;

}  // namespace

// A selection made here scrolls the alignment to it.
CBlockSchemView::CBlockSchemView(QWidget* parent) : CSegmentView(kSchemPane, true, parent) {}

std::unique_ptr<CSegmentWnd> CBlockSchemView::CreateMoleculeRow(const std::string& name,
                                                                const std::string& sequence) {
    return std::make_unique<CSchemWnd>(QString::fromStdString(name), sequence, Colours());
}

void CBlockSchemView::OnUpdate(CPaneView*, int) {
    BuildRows();
    CTilxCtrl* ctrl = Ctrl();
    if (auto* ruler = dynamic_cast<CRulerWnd*>(ctrl->RowAt(ctrl->IndexOfRow("RulerWnd"))))
        ruler->SetShortTickBase(kShortTickBase);
    CTilxCtrl::Flags flags = ctrl->GetFlags();
    flags.characterMode = false;
    flags.fitToWidth = true;
    // Every bar starts at the first column: a position number would always read 1.
    flags.showNumbers = false;
    ctrl->SetFlags(flags);
}

const std::vector<int>& CBlockSchemView::ContextMenuCommands() {
    static const std::vector<int> commands = {
        ID_DEFINE_BLOCK, 0, ID_LINK, ID_UNLINK, 0, ID_FILE_PRINT_PREVIEW, ID_EDIT_CAMERA};
    return commands;
}
