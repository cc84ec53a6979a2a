/*
 * Adds the alignment pane's own behaviour to CSegmentView: a tooltip for each cell, a rebuild of
 * the rows on every document update, and a Copy command that takes the selected columns of the
 * current row as text. Copy is handled here and every other command id goes to the base class. The
 * context-menu list is a single static vector that ContextMenuIds hands out.
 */
#include "AlignmentPane.h"

#include <QApplication>
#include <QClipboard>
#include <algorithm>

#include "BlockProject.h"
#include "CommandIds.h"

// A selection made here is repeated in the schematic, which never scrolls horizontally.
CBlockAlnView::CBlockAlnView(QWidget* parent) : CSegmentView(kAlnPane, false, parent) {
    // The control calls back with a row index and a display column for each hovered cell, and
    // CellTooltip turns these into text.
    Ctrl()->SetTooltipProvider([this](int row, int column) { return CellTooltip(row, column); });
}

void CBlockAlnView::OnUpdate(CPaneView*, int) {
    // Both the sender and the hint are ignored, so every project change rebuilds all rows.
    BuildRows();
}

QString CBlockAlnView::SelectedText() const {
    // Only the current row is read, so selections in other rows are never copied; no current row
    // or no selection gives an empty string.
    const CScrollWnd* row = Ctrl()->RowAt(Ctrl()->CurrentRow());
    if (!row || !row->HasSelection())
        return {};
    return row->TextInColumns(row->Selection().start, row->Selection().end);
}

bool CBlockAlnView::UpdateCommand(int id, CCommandState& state) {
    if (id == ID_EDIT_COPY) {
        // Copy is enabled exactly when Copy would put something on the clipboard, because both
        // read SelectedText.
        state.enabled = !SelectedText().isEmpty();
        return true;
    }
    return CSegmentView::UpdateCommand(id, state);
}

void CBlockAlnView::RunCommand(int id) {
    if (id == ID_EDIT_COPY) {
        const QString text = SelectedText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    CSegmentView::RunCommand(id);
}

const std::vector<int>& CBlockAlnView::ContextMenuCommands() {
    // Each 0 becomes a separator in CreateCommandMenu, giving five groups here.
    static const std::vector<int> commands = {
        ID_DEFINE_BLOCK,        0, ID_LINK,        ID_UNLINK, 0,
        ID_BROADCAST_SELECTION, 0, ID_COLOR_SETUP, 0,         ID_FILE_PRINT_PREVIEW,
        ID_EDIT_CAMERA};
    return commands;
}

QString CBlockAlnView::CellTooltip(int index, int column) const {
    const auto* row = dynamic_cast<const CSegmentWnd*>(Ctrl()->RowAt(index));
    if (!row)
        return {};
    // A column past the end of a shorter row, or left of column 0, still names the molecule.
    if (column < 0 || column >= row->ColumnCount())
        return row->Name();
    const char residue = row->CharAt(column);
    // A gap has no residue number, so only the name and "gap" are shown.
    if (residue == '-')
        return QStringLiteral("%1: gap").arg(row->Name());
    // With row name "A", residue 'K' and position number 42, this gives "A: K 42".
    return QStringLiteral("%1: %2 %3")
        .arg(row->Name())
        .arg(QLatin1Char(residue))
        .arg(row->Segments().PositionNumber(column));
}
