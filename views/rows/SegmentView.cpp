/*
 * Fills a block pane's control with one segment row per molecule of the project's layout plus a
 * ruler, and turns block choices into row selections or coloured segments. When a mirror view is
 * set, selection, current-row and row-move changes are copied to it. Each Mirror method sets
 * m_mirroring for its duration, so changes it makes are not copied back and echoed. Selections
 * also convert between display columns and residue positions, for broadcast and for selections
 * received from elsewhere. BuildRows must run before the block and selection methods, which look
 * rows up through m_layout and by name.
 */
#include "rows/SegmentView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <algorithm>

#include "BlockProject.h"
#include "rows/RulerWnd.h"

namespace {

// The ruler of the block panes: palette-relative grey, ticks of 4 and 2 pixels.
constexpr std::uint32_t kRulerBackground = 0x02C0C0C0;

}  // namespace

CSegmentView::CSegmentView(int paneNumber, bool scrollsMirror, QWidget* parent)
    : CTilxView(paneNumber, parent), m_scrollsMirror(scrollsMirror) {
    // The order matters: dropped blocks are announced first, then the selection is trimmed at
    // gaps. selectionCompleted comes last, so the mirror receives the trimmed entries.
    connect(Ctrl(), &CTilxCtrl::mouseSelectionCompleted, this, [this] {
        emit chosenBlocksDropped();
        TrimSelectionAtGaps();
        emit selectionCompleted();
    });
    ConnectMirroring();
}

void CSegmentView::ConnectMirroring() {
    CTilxCtrl* ctrl = Ctrl();
    // Every forwarding handler needs a mirror and must not be running inside a Mirror call,
    // otherwise two mirrored views would bounce changes back and forth.
    connect(this, &CSegmentView::selectionCompleted, this, [this] {
        if (m_mirror && !m_mirroring)
            m_mirror->MirrorSelectionCompleted(SelectionEntries(), m_scrollsMirror);
    });
    connect(ctrl, &CTilxCtrl::selectionCleared, this, [this] {
        if (m_mirror && !m_mirroring)
            m_mirror->MirrorSelectionCleared();
    });
    connect(ctrl, &CTilxCtrl::rowRangeSelected, this, [this](int row, int start, int end) {
        if (m_mirror && !m_mirroring)
            m_mirror->MirrorRowRange(RowName(row), start, end);
    });
    connect(ctrl, &CTilxCtrl::rowMoved, this, [this](int, int to) {
        if (m_mirror && !m_mirroring)
            m_mirror->MirrorRowMoved(RowName(to), to - Ctrl()->FirstMiddleIndex());
    });
    connect(ctrl, &CTilxCtrl::rowSelectedChanged, this, [this](int row, bool selected) {
        // Only the row that is becoming selected and is also the current row is forwarded.
        if (m_mirror && !m_mirroring && selected && row == Ctrl()->CurrentRow())
            m_mirror->MirrorCurrentRow(RowName(row));
    });
}

std::string CSegmentView::RowName(int index) const {
    const CScrollWnd* row = Ctrl()->RowAt(index);
    // A missing row gives an empty name.
    return row ? row->Name().toStdString() : std::string();
}

void CSegmentView::ResetContents() {
    Ctrl()->RemoveAllRows();
    m_addedBlocks.clear();
    m_layout = CAlignmentLayout();
    m_colours = CSegmentColours();
    m_blockColours.clear();
    Ctrl()->Relayout();
}

std::unique_ptr<CSegmentWnd> CSegmentView::CreateMoleculeRow(const std::string& name,
                                                             const std::string& sequence) {
    return std::make_unique<CSegmentWnd>(QString::fromStdString(name), sequence, m_colours);
}

// Rebuilds from scratch: rows, added blocks and layout are cleared first, so a project without
// molecules leaves an empty control.
void CSegmentView::BuildRows() {
    CTilxCtrl* ctrl = Ctrl();
    ctrl->RemoveAllRows();
    m_addedBlocks.clear();
    m_layout = CAlignmentLayout();
    const CBlockProject* project = Project();
    if (project && project->MoleculeCount() > 0) {
        m_layout = project->Layout();
        m_colours.textColour = project->Params().TextColour();
        m_colours.linkedTextColour = project->Params().LinkedTextColour();
        m_blockColours.clear();
        const CSimBlockSet& blocks = project->BlockSet();
        for (int b = 0; b < blocks.BlockCount(); ++b)
            m_blockColours.emplace(blocks.BlockAt(b)->Identifier(), blocks.BlockAt(b)->Colour());
        // The lambda reads m_blockColours when it is called, so it sees the map as it is at
        // drawing time; an unknown identifier gives kNoColour.
        m_colours.blockColour = [this](int identifier) {
            auto it = m_blockColours.find(identifier);
            return it == m_blockColours.end() ? kNoColour : it->second;
        };
        for (int i = 0; i < m_layout.RowCount(); ++i) {
            const CAlignmentLayout::Row& source = m_layout.RowAt(i);
            std::unique_ptr<CSegmentWnd> row = CreateMoleculeRow(source.name, source.sequence);
            row->SetSegments(source.segments);
            ctrl->AddRow(std::move(row));
        }
        // The ruler is added last, but its constructor puts it in the top group.
        auto ruler = std::make_unique<CRulerWnd>(QStringLiteral("RulerWnd"), kRulerBackground);
        ruler->SetColumnCount(m_layout.ColumnCount());
        ctrl->AddRow(std::move(ruler));
    }
    // The per-row and mouse selection flags are set even when no rows were built.
    CTilxCtrl::Flags flags = ctrl->GetFlags();
    flags.perRowSelection = true;
    flags.mouseSelection = true;
    ctrl->SetFlags(flags);
}

CSegmentWnd* CSegmentView::MoleculeRow(const std::string& name) const {
    const int index = Ctrl()->IndexOfRow(QString::fromStdString(name));
    // Gives null when the row found is not a segment row.
    return dynamic_cast<CSegmentWnd*>(Ctrl()->RowAt(index));
}

// Adds one entry per row that has a selection, in row order, with that row's name and its column
// range.
std::vector<ALN_BSEL_ENTRY> CSegmentView::SelectionEntries() const {
    std::vector<ALN_BSEL_ENTRY> entries;
    for (int i = 0; i < Ctrl()->RowCount(); ++i) {
        const CScrollWnd* row = Ctrl()->RowAt(i);
        if (row->HasSelection()) {
            entries.push_back(
                {row->Name().toStdString(), row->Selection().start, row->Selection().end});
        }
    }
    return entries;
}

void CSegmentView::SetSelectionEntries(const std::vector<ALN_BSEL_ENTRY>& entries) {
    CTilxCtrl* ctrl = Ctrl();
    // Every row is cleared first, so the entries replace the old selection rather than adding to
    // it.
    for (int i = 0; i < ctrl->RowCount(); ++i)
        ctrl->RowAt(i)->ClearSelection();
    for (const ALN_BSEL_ENTRY& entry : entries) {
        const int index = ctrl->IndexOfRow(QString::fromStdString(entry.name));
        // Start and end are put in order, so a reversed entry still selects the same columns.
        ctrl->SetRowSelection(index,
                              {std::min(entry.start, entry.end), std::max(entry.start, entry.end)});
    }
    ctrl->viewport()->update();
}

void CSegmentView::TrimSelectionAtGaps() {
    const std::vector<ALN_BSEL_ENTRY> selected = SelectionEntries();
    SetSelectionEntries(TrimSelection(m_layout, selected));
}

void CSegmentView::ShowBlockSelected(const CSimBlock& block, bool add, bool scroll) {
    CTilxCtrl* ctrl = Ctrl();
    // Adding keeps the current selection and colours the block's ranges; otherwise the current
    // selection is replaced by the block's ranges.
    if (add)
        m_addedBlocks.push_back(block.Identifier());
    else
        SetSelectionEntries({});
    int leftmost = -1;
    for (const CBlockRowRange& range : BlockRowRanges(m_layout, block)) {
        CSegmentWnd* row = MoleculeRow(m_layout.RowAt(range.row).name);
        if (!row)
            continue;
        if (add) {
            row->AddColourSegment({block.Identifier(), range.position, range.length});
        } else {
            int start = range.start;
            int end = range.end;
            // A range that TrimAtGaps rejects leaves its row unselected.
            if (row->Segments().TrimAtGaps(start, end))
                row->SetSelection({start, end});
        }
        // Tracks the smallest range start, the column to scroll to.
        leftmost = leftmost < 0 ? range.start : std::min(leftmost, range.start);
    }
    if (scroll && leftmost >= 0 && !ctrl->GetFlags().noAutoScroll)
        ctrl->ScrollToShowColumn(leftmost);
    ctrl->viewport()->update();
}

void CSegmentView::RemoveBlockSelection(int blockIdentifier) {
    // Removes every copy of the identifier from the added list.
    std::erase(m_addedBlocks, blockIdentifier);
    for (int i = 0; i < Ctrl()->RowCount(); ++i) {
        if (auto* row = dynamic_cast<CSegmentWnd*>(Ctrl()->RowAt(i)))
            row->RemoveColourSegment(blockIdentifier);
    }
    Ctrl()->viewport()->update();
}

void CSegmentView::ClearBlockSelection() {
    m_addedBlocks.clear();
    for (int i = 0; i < Ctrl()->RowCount(); ++i) {
        if (auto* row = dynamic_cast<CSegmentWnd*>(Ctrl()->RowAt(i)))
            row->ClearColourSegments();
    }
    // Clears the colour segments of every segment row and also the control's selection.
    Ctrl()->ClearSelection();
}

void CSegmentView::ShowLinkedColumns(const std::vector<ALN_BSEL_ENTRY>& columns) {
    SetSelectionEntries(columns);
    // Scrolls to the entry that starts furthest left; an empty list only clears the selection.
    const auto leftmost = std::min_element(
        columns.begin(), columns.end(),
        [](const ALN_BSEL_ENTRY& a, const ALN_BSEL_ENTRY& b) { return a.start < b.start; });
    if (leftmost != columns.end())
        Ctrl()->ScrollToShowColumn(leftmost->start);
}

std::optional<CResidueSelection> CSegmentView::SelectionForBroadcast() const {
    return ResiduesSelectedOnRow(Ctrl()->CurrentRow());
}

std::optional<CResidueSelection> CSegmentView::SelectedResidues(const std::string& molecule) const {
    return ResiduesSelectedOnRow(Ctrl()->IndexOfRow(QString::fromStdString(molecule)));
}

// Converts the row's column selection to residue positions, half-open. If column 10 holds residue
// 5 and columns 10 to 20 hold 7 residues, the result is 5 to 12. A range made only of gaps gives
// nothing.
std::optional<CResidueSelection> CSegmentView::ResiduesSelectedOnRow(int index) const {
    const auto* row = dynamic_cast<const CSegmentWnd*>(Ctrl()->RowAt(index));
    if (!row || !row->HasSelection())
        return std::nullopt;
    const CColumnRange range = row->Selection();
    const int first = row->Segments().ColumnToPosition(range.start);
    const int residues = row->Segments().ResiduesInColumns(range.start, range.end);
    if (residues <= 0)
        return std::nullopt;
    return CResidueSelection{row->Name().toStdString(), first, first + residues};
}

bool CSegmentView::ShowReceivedSelection(const CResidueSelection& selection) {
    const int index = Ctrl()->IndexOfRow(QString::fromStdString(selection.molecule));
    const auto* row = dynamic_cast<const CSegmentWnd*>(Ctrl()->RowAt(index));
    // selection.last is exclusive, so an empty or reversed range is refused.
    if (!row || selection.last <= selection.first)
        return false;
    const CSegmentRow& segments = row->Segments();
    const int start = segments.PositionToColumn(selection.first);
    // The end column is the column of the last residue plus one, clamped to the row's column
    // count.
    const int end = segments.PositionToColumn(selection.last - 1) + 1;
    SetSelectionEntries({{selection.molecule, start, std::min(end, row->ColumnCount())}});
    Ctrl()->SetCurrentRow(index);
    Ctrl()->ScrollToShowColumn(start);
    return true;
}

void CSegmentView::MirrorSelectionCompleted(const std::vector<ALN_BSEL_ENTRY>& entries,
                                            bool scroll) {
    // The guard restores m_mirroring when the method returns, including the early return.
    const QScopedValueRollback guard(m_mirroring, true);
    SetSelectionEntries(entries);
    if (!scroll || entries.empty())
        return;
    const auto leftmost = std::min_element(
        entries.begin(), entries.end(),
        [](const ALN_BSEL_ENTRY& a, const ALN_BSEL_ENTRY& b) { return a.start < b.start; });
    // Scrolls to five columns before the leftmost entry, so the selection does not start at the
    // very edge.
    Ctrl()->ScrollToColumn(leftmost->start - 5);
}

void CSegmentView::MirrorSelectionCleared() {
    const QScopedValueRollback guard(m_mirroring, true);
    Ctrl()->ClearSelection();
}

void CSegmentView::MirrorRowRange(const std::string& row, int start, int end) {
    const QScopedValueRollback guard(m_mirroring, true);
    Ctrl()->SetRowSelection(Ctrl()->IndexOfRow(QString::fromStdString(row)), {start, end});
}

void CSegmentView::MirrorRowMoved(const std::string& row, int index) {
    const QScopedValueRollback guard(m_mirroring, true);
    const int from = Ctrl()->IndexOfRow(QString::fromStdString(row));
    const int to = Ctrl()->FirstMiddleIndex() + index;
    // A downward move passes one past the target: moving row 3 to index 6 calls MoveRow(3, 7). An
    // upward move passes the target as is.
    Ctrl()->MoveRow(from, to > from ? to + 1 : to);
}

void CSegmentView::MirrorCurrentRow(const std::string& row) {
    const QScopedValueRollback guard(m_mirroring, true);
    const int index = Ctrl()->IndexOfRow(QString::fromStdString(row));
    if (index < 0)
        return;
    // Leaves only the mirrored row selected in this view.
    for (int i = 0; i < Ctrl()->RowCount(); ++i)
        Ctrl()->SetRowSelected(i, i == index);
    Ctrl()->SetCurrentRow(index);
}

QMenu* CSegmentView::CreateContextMenu(QWidget* parent) const {
    return CreateCommandMenu(ContextMenuIds(), parent);
}

void CSegmentView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    // The menu deletes itself when it closes; popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
