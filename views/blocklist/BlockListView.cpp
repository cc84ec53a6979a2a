/*
 * Implements the block list pane: a filter line above a table of CBlockListModel rows. It keeps
 * two selections: the table's single chosen row, and marks set by clicking or dragging in the
 * colour column, with an anchor row for ranges. Changes to either are queued through AddPending
 * and shown in one posted ShowPendingChanges call, which updates the alignment and schematic row
 * panes. Rebuilds and filter changes renumber the rows, so they reset the anchor, the drag state
 * and the queue. The pane also deletes, edits and copies blocks through its commands and context
 * menu.
 */
#include "blocklist/BlockListView.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "BlockProject.h"
#include "CameraDlg.h"
#include "CommandIds.h"
#include "RichClipboard.h"
#include "blockedit/BlockEditDlg.h"
#include "blocklist/BlockListCopy.h"
#include "blocklist/BlockListDelegate.h"
#include "rows/SegmentView.h"

namespace {

// Column widths never go below these, so an empty list still shows its headers.
constexpr int kColourColumnWidth = 18;
// This margin is added to each measured header title, on top of the room kept for the sort arrow.
constexpr int kHeaderMargin = 14;

}  // namespace

CBlockListView::CBlockListView(QWidget* parent) : CPaneView(kListPane, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(CreateFilterLine());

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("BlockTable"));
    m_table->setModel(&m_model);
    m_table->setItemDelegate(new CBlockListDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Blocks are never edited in place: a double-click opens the edit dialog through EditBlockAt
    // instead.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    m_table->verticalHeader()->hide();
    // Rows of one height: the view then never measures 70,000 rows.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is at least 16 pixels high, or the font height plus 2 if that is larger.
    m_table->verticalHeader()->setDefaultSectionSize(
        std::max(16, m_table->fontMetrics().height() + 2));
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The indicator stays hidden until a header is clicked, because Rebuild leaves the rows in
    // block-set order.
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    // The viewport filter intercepts presses, moves, releases and double-clicks, for marking and
    // editing.
    m_table->viewport()->installEventFilter(this);
    layout->addWidget(m_table, 1);
    setFocusProxy(m_table);

    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CBlockListView::SortByColumn);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBlockListView::OnSelectionChanged);
    connect(&m_model, &CBlockListModel::shownCountChanged, this,
            &CBlockListView::shownCountChanged);
    // Sizing with an empty model still gives every column at least its header width.
    SizeColumnsToContent();
    // The default editor runs the edit dialog modally and reports whether it was accepted.
    // EditBlockAt calls it only once a project is known.
    m_editor = [this](CSimBlock& block) {
        CBlockEditDlg dialog(block, *Project(), this);
        return dialog.exec() == QDialog::Accepted;
    };
}

CBlockListView::~CBlockListView() = default;

QHBoxLayout* CBlockListView::CreateFilterLine() {
    auto* line = new QHBoxLayout;
    line->setObjectName(QStringLiteral("FilterLine"));
    line->setContentsMargins(2, 2, 2, 0);
    m_memberFilter = new QLineEdit(this);
    m_memberFilter->setObjectName(QStringLiteral("MemberFilter"));
    m_memberFilter->setPlaceholderText(QStringLiteral("member name"));
    m_memberFilter->setClearButtonEnabled(true);
    m_memberFilter->setToolTip(QStringLiteral("Show the blocks with a member of this name"));
    m_minSequencesFilter = new QSpinBox(this);
    m_minSequencesFilter->setObjectName(QStringLiteral("MinSequencesFilter"));
    // At 0 the box shows its special-value text instead of the prefix.
    m_minSequencesFilter->setRange(0, 4096);
    m_minSequencesFilter->setPrefix(QStringLiteral("m \u2265 "));
    m_minSequencesFilter->setSpecialValueText(QStringLiteral("any m"));
    m_minSequencesFilter->setToolTip(
        QStringLiteral("Show the blocks of at least this many sequences"));
    m_significantFilter = new QCheckBox(QStringLiteral("significant"), this);
    m_significantFilter->setObjectName(QStringLiteral("SignificantFilter"));
    m_significantFilter->setToolTip(QStringLiteral("Show the significant blocks only"));
    line->addWidget(m_memberFilter, 1);
    line->addWidget(m_minSequencesFilter);
    line->addWidget(m_significantFilter);
    connect(m_memberFilter, &QLineEdit::textChanged, this, &CBlockListView::ReadFilterLine);
    // Each of the three widgets re-reads the whole line, so the filter always holds all three
    // values together.
    connect(m_minSequencesFilter, &QSpinBox::valueChanged, this, &CBlockListView::ReadFilterLine);
    connect(m_significantFilter, &QCheckBox::toggled, this, &CBlockListView::ReadFilterLine);
    return line;
}

void CBlockListView::ReadFilterLine() {
    // Trimming means spaces around a typed name do not take part in filtering.
    SetFilter({m_memberFilter->text().trimmed().toStdString(), m_minSequencesFilter->value(),
               m_significantFilter->isChecked()});
}

void CBlockListView::SetFilter(const CBlockListFilter& filter) {
    // The filter renumbers the shown rows, so a kept anchor would point at a different block.
    m_anchorRow = -1;
    m_model.SetFilter(filter);
}

void CBlockListView::SizeColumnsToContent() {
    const QFontMetrics text(m_table->font());
    const QFontMetrics header(m_table->horizontalHeader()->font());
    // Room for the sort arrow beside a title, whichever column is sorted.
    const int arrow = m_table->style()->pixelMetric(QStyle::PM_HeaderMarkSize) +
                      m_table->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2;
    m_table->setColumnWidth(kColourColumn, kColourColumnWidth);
    for (int column = kNameColumn; column < kBlockListColumnCount; ++column) {
        const int title =
            header.horizontalAdvance(QString::fromLatin1(BlockListColumnInfo(column).header)) +
            kHeaderMargin + arrow;
        // The significance column gets a fixed content width instead of a measured text width.
        const int content = column == kSignificanceColumn
                                ? 10 + CBlockListDelegate::kTextMargin
                                : text.horizontalAdvance(m_model.WidestText(column)) +
                                      CBlockListDelegate::kTextMargin + 2;
        // A column takes the wider of its title and its content: a title of 60 and content of 45
        // give 60.
        m_table->setColumnWidth(column, std::max(title, content));
    }
}

void CBlockListView::ResetContents() {
    // Queued changes carry row numbers of the old rows, so they are dropped before the list is
    // emptied.
    m_pending.clear();
    m_model.Rebuild(nullptr);
    m_anchorRow = -1;
}

void CBlockListView::OnUpdate(CPaneView*, int hint) {
    // A kHintLinks update leaves the list as it is. Every other hint rebuilds it from the project.
    if (hint == kHintLinks)
        return;
    Rebuild();
}

void CBlockListView::Rebuild() {
    // Rebuilding reassigns every row number, so the anchor, the drag and any queued changes would
    // refer to the wrong blocks.
    m_anchorRow = -1;
    m_dragMarking = false;
    m_pending.clear();
    m_model.Rebuild(Project());
    // The rows are in block-set order again, whatever the key.
    m_table->horizontalHeader()->setSortIndicatorShown(false);
    SizeColumnsToContent();
}

void CBlockListView::RefreshBlockRow(const CSimBlock& block) {
    m_model.RefreshBlock(block);
}

void CBlockListView::SortByColumn(int column) {
    // The focused and anchor blocks are captured before sorting, because sorting moves their rows.
    const CSimBlock* focused = FocusedBlock();
    // The anchor stays with its block.
    const CSimBlock* anchor = m_model.BlockAt(m_anchorRow);
    m_model.SortByKey(NextSortKey(m_model.SortKey(), column));
    // If the anchor's block is no longer shown, RowOfBlock gives -1 and range marking stops until
    // a new anchor is set.
    m_anchorRow = anchor ? m_model.RowOfBlock(anchor->Identifier()) : -1;
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(
        column, m_model.SortKey() > 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
    const int row = focused ? m_model.RowOfBlock(focused->Identifier()) : -1;
    // The table scrolls only when the focused block is still among the shown rows.
    if (row >= 0)
        m_table->scrollTo(m_model.index(row, 0), QAbstractItemView::EnsureVisible);
}

const CSimBlock* CBlockListView::FocusedBlock() const {
    return m_model.BlockAt(m_table->currentIndex().row());
}

const CSimBlock* CBlockListView::FirstSelectedBlock() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model.BlockAt(rows.front().row());
}

// Marking.

bool CBlockListView::eventFilter(QObject* watched, QEvent* event) {
    // Only the table's viewport is handled here. Events for anything else go to the base class.
    if (watched != m_table->viewport())
        return CPaneView::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // colourEnd is the right edge of the colour column in viewport coordinates, so a left
            // press anywhere to the left of it starts marking.
            const int colourEnd = m_table->columnViewportPosition(kColourColumn) +
                                  m_table->columnWidth(kColourColumn);
            if (mouse->button() == Qt::LeftButton && mouse->position().x() < colourEnd)
                return PressOnColourColumn(mouse);
            break;
        }
        case QEvent::MouseMove:
            if (m_dragMarking) {
                DragMarkTo(static_cast<QMouseEvent*>(event)->position().toPoint());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Only the left button's release ends a drag. Other releases pass through.
            if (m_dragMarking && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_dragMarking = false;
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int row = m_table->rowAt(mouse->position().toPoint().y());
            if (mouse->button() == Qt::LeftButton && row >= 0) {
                // The row is made current first, so FocusedBlock and the command state refer to it
                // while the dialog is open.
                m_table->setCurrentIndex(m_model.index(row, kNameColumn));
                EditBlockAt(row);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return CPaneView::eventFilter(watched, event);
}

bool CBlockListView::PressOnColourColumn(QMouseEvent* event) {
    // Focus is given by hand because the swallowed press never reaches the table.
    m_table->setFocus(Qt::MouseFocusReason);
    const int row = m_table->rowAt(event->position().toPoint().y());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl toggles one row and makes it the anchor. A press below the last row toggles nothing and
    // clears the anchor.
    if (modifiers & Qt::ControlModifier) {
        if (row >= 0)
            SetMark(row, !m_model.IsMarked(row));
        m_anchorRow = row;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchorRow >= 0) {
        ApplyShiftRule(row);
    } else {
        // The marks are copied first, because SetMark changes the set being walked.
        const std::vector<int> marked(m_model.MarkedRows().begin(), m_model.MarkedRows().end());
        for (int other : marked) {
            if (other != row)
                SetMark(other, false);
        }
        if (row >= 0)
            SetMark(row, true);
        m_anchorRow = row;
        // A plain press leaves only this row marked and starts a drag: MouseMove calls DragMarkTo
        // until the left button is released.
        m_dragMarking = true;
    }
    return true;
}

void CBlockListView::DragMarkTo(QPoint position) {
    QScrollBar* scroll = m_table->verticalScrollBar();
    const int step = m_table->verticalHeader()->defaultSectionSize();
    int y = position.y();
    // Dragging above or below the viewport scrolls by one item or one row height, depending on the
    // scroll mode, then treats the edge row as the target.
    if (y < 0) {
        scroll->setValue(
            scroll->value() -
            (m_table->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : step));
        y = 0;
    } else if (y >= m_table->viewport()->height()) {
        scroll->setValue(
            scroll->value() +
            (m_table->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : step));
        y = m_table->viewport()->height() - 1;
    }
    int row = m_table->rowAt(y);
    // Below the last row: the last row.
    if (row < 0 && m_model.ShownCount() > 0 && y >= 0)
        row = m_model.ShownCount() - 1;
    ApplyShiftRule(row);
}

// Leaves exactly the rows from the anchor to row marked. For example, with anchor 5, row 2 and
// marks {1, 3, 8}, rows 1 and 8 are unmarked, rows 2, 4 and 5 are marked, and row 3 stays marked.
void CBlockListView::ApplyShiftRule(int row) {
    if (m_anchorRow < 0 || row < 0)
        return;
    const int low = std::min(m_anchorRow, row);
    const int high = std::max(m_anchorRow, row);
    const std::set<int>& marked = m_model.MarkedRows();
    // The set is ordered, so the marks before low and after high are found from its bounds.
    std::vector<int> outside(marked.begin(), marked.lower_bound(low));
    outside.insert(outside.end(), marked.upper_bound(high), marked.end());
    for (int other : outside)
        SetMark(other, false);
    for (int inside = low; inside <= high; ++inside) {
        if (!m_model.IsMarked(inside))
            SetMark(inside, true);
    }
}

void CBlockListView::SetMark(int row, bool marked) {
    if (m_model.SetMarked(row, marked))
        AddPending({row, marked ? kSelectedState : 0u, 0u, 1});
}

// Showing the chosen and marked blocks in the row panes.

void CBlockListView::OnSelectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    // Rows are selected whole, so each row has one index per column. Keeping only column 0 counts
    // each row once.
    auto rowsOf = [](const QItemSelection& selection) {
        std::vector<int> rows;
        for (const QModelIndex& index : selection.indexes()) {
            if (index.column() == 0)
                rows.push_back(index.row());
        }
        return rows;
    };
    // Deselections are queued before selections, so the panes drop the old block before showing
    // the new one.
    for (int row : rowsOf(deselected))
        AddPending({row, 0u, kSelectedState, 0});
    for (int row : rowsOf(selected))
        AddPending({row, kSelectedState, 0u, 0});
    emit commandStateChanged();
}

void CBlockListView::AddPending(const CPendingChange& change) {
    m_pending.push_back(change);
    // The flag keeps a batch of changes from one event turn to a single posted call and a single
    // repaint.
    if (!m_cleanupPosted) {
        m_cleanupPosted = true;
        QMetaObject::invokeMethod(this, &CBlockListView::ShowPendingChanges, Qt::QueuedConnection);
    }
}

std::vector<CSegmentView*> CBlockListView::RowPanes() const {
    std::vector<CSegmentView*> panes;
    for (int number : {kAlnPane, kSchemPane}) {
        // RowPanes always returns two entries, alignment then schematic, which may be null.
        // ShowPendingChanges relies on this order.
        CPaneView* pane = m_paneLookup ? m_paneLookup(number) : nullptr;
        panes.push_back(dynamic_cast<CSegmentView*>(pane));
    }
    return panes;
}

void CBlockListView::ShowPendingChanges() {
    // The flag is cleared first, so changes added while this runs post a new call.
    m_cleanupPosted = false;
    if (m_pending.empty())
        return;
    std::vector<CPendingChange> pending;
    // Swapping moves the batch into a local vector, so AddPending calls made during the loop fill
    // a fresh queue.
    pending.swap(m_pending);
    const std::vector<CSegmentView*> panes = RowPanes();
    CSegmentView* alignment = panes[0];
    CSegmentView* schematic = panes[1];
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const CPendingChange& change = pending[i];
        const CSimBlock* block = m_model.BlockAt(change.item);
        if (!block)
            continue;
        // Origin 1 means a mark change, and origin 0 means a change to the table's selection.
        const bool add = change.origin == 1;
        if (change.newState & kSelectedState) {
            if (alignment)
                alignment->ShowBlockSelected(*block, add, i + 1 == pending.size());
            if (schematic)
                schematic->ShowBlockSelected(*block, add, false);
        } else if (add) {
            for (CSegmentView* pane : panes) {
                if (pane)
                    pane->RemoveBlockSelection(block->Identifier());
            }
        }
    }
    for (CSegmentView* pane : panes) {
        if (pane)
            pane->Ctrl()->viewport()->repaint();
    }
    emit commandStateChanged();
}

void CBlockListView::ClearChosenBlocks() {
    m_table->clearSelection();
}

void CBlockListView::ClearRowPaneSelections() {
    for (CSegmentView* pane : RowPanes()) {
        if (pane)
            pane->ClearBlockSelection();
    }
}

void CBlockListView::RefreshRowPanes() {
    for (CSegmentView* pane : RowPanes()) {
        if (pane)
            pane->OnUpdate(this, kHintBlocks);
    }
}

void CBlockListView::ReshowChoices() {
    // Every mark and the table's selected row are queued again as added, so panes that lost their
    // selection show it again.
    for (int row : m_model.MarkedRows())
        AddPending({row, kSelectedState, 0u, 1});
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        AddPending({index.row(), kSelectedState, 0u, 0});
}

// Deleting and editing.

bool CBlockListView::DeleteSelectedBlocks() {
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (selected.isEmpty() || !Project())
        return false;
    // Without a prompt callback, or if the user answers no, nothing is deleted.
    if (!m_prompt || !m_prompt(QString::fromLatin1(kDeleteQuestion), true))
        return false;
    std::vector<int> rows;
    for (const QModelIndex& index : selected)
        rows.push_back(index.row());
    // Rows are removed from the highest down, and the model is rebuilt only after all removals.
    std::ranges::sort(rows);
    CSimBlockSet& set = Project()->BlockSet();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Pane selections are cleared before each removal, so no pane keeps a selection for the
        // removed block.
        ClearRowPaneSelections();
        set.RemoveBlock(m_model.BlockAt(*row));
    }
    Rebuild();
    RefreshRowPanes();
    if (Document())
        Document()->SetModifiedFlag(true);
    emit commandStateChanged();
    return true;
}

bool CBlockListView::RemoveBlocksOfMolecule(const std::string& name) {
    CBlockProject* project = Project();
    if (!project)
        return false;
    CSimBlockSet& set = project->BlockSet();
    // The break adds each block at most once, even when several of its members have the name.
    std::vector<const CSimBlock*> doomed;
    for (int b = 0; b < set.BlockCount(); ++b) {
        const CSimBlock& block = *set.BlockAt(b);
        for (int i = 0; i < block.MemberCount(); ++i) {
            const CSxMolEntry* entry = set.MoleculeAt(block.Member(i));
            if (entry && entry->Name() == name) {
                doomed.push_back(&block);
                break;
            }
        }
    }
    if (doomed.empty())
        return false;
    // Rebuild drops all marks, so they are saved by block identifier and restored afterwards for
    // the blocks that remain.
    const std::vector<int> marked = m_model.MarkedBlocks();
    ClearRowPaneSelections();
    for (const CSimBlock* block : doomed)
        set.RemoveBlock(block);
    Rebuild();
    m_model.MarkBlocks(marked);
    ReshowChoices();
    return true;
}

bool CBlockListView::EditBlockAt(int row) {
    const CSimBlock* shown = m_model.BlockAt(row);
    CBlockProject* project = Project();
    if (!shown || !project || !m_editor)
        return false;
    // The model hands out const blocks, so the editable block is looked up by identifier in the
    // project's set.
    CSimBlock* block = project->BlockSet().FindBlock(shown->Identifier());
    for (int i = 0; block && i < block->MemberCount(); ++i) {
        // Every member must have its molecule in the project. Otherwise the user is told the name,
        // which is empty if the set has no entry, and no edit happens.
        if (!project->BlockMoleculeAt(block->Member(i))) {
            const CSxMolEntry* entry = project->BlockSet().MoleculeAt(block->Member(i));
            if (m_prompt) {
                m_prompt(QString::fromLatin1(kMissingMolecule)
                             .arg(entry ? QString::fromStdString(entry->Name()) : QString()),
                         false);
            }
            return false;
        }
    }
    // A rejected edit leaves the row, the panes and the modified flag untouched.
    if (!block || !m_editor(*block))
        return false;
    RefreshBlockRow(*block);
    RefreshRowPanes();
    ReshowChoices();
    if (Document())
        Document()->SetModifiedFlag(true);
    return true;
}

void CBlockListView::CopyRows(bool selectionOnly) const {
    std::vector<const CBlockRow*> rows;
    if (selectionOnly) {
        QModelIndexList selected = m_table->selectionModel()->selectedRows();
        // The selected rows are sorted so the clipboard follows the list's order.
        std::ranges::sort(selected, {}, &QModelIndex::row);
        for (const QModelIndex& index : selected)
            rows.push_back(m_model.RowAt(index.row()));
    } else {
        for (int row = 0; row < m_model.ShownCount(); ++row)
            rows.push_back(m_model.RowAt(row));
    }
    PutOnClipboard(BlockListPlainText(rows), BlockListRtf(rows));
}

// Commands.

bool CBlockListView::UpdateCommand(int id, CCommandState& state) {
    switch (id) {
        case ID_DELETE_BLOCK:
            state.enabled = m_table->selectionModel()->hasSelection();
            return true;
        case ID_EDIT_BLOCK:
            // Editing needs an editor callback, at least one row and a focused block.
            state.enabled = m_editor && m_model.TotalCount() > 0 && FocusedBlock();
            return true;
        case ID_EDIT_CAMERA:
            state.enabled = m_model.ShownCount() > 0;
            return true;
        default:
            return CPaneView::UpdateCommand(id, state);
    }
}

void CBlockListView::RunCommand(int id) {
    switch (id) {
        case ID_DELETE_BLOCK:
            DeleteSelectedBlocks();
            return;
        case ID_EDIT_BLOCK:
            EditBlockAt(m_table->currentIndex().row());
            return;
        case ID_EDIT_CAMERA: {
            const bool selected = m_table->selectionModel()->hasSelection();
            // The dialog gets the selection flag twice and reports which choice was made. Either
            // the selection or every shown row is copied.
            CCameraDlg dialog(selected, selected, std::nullopt, this);
            if (dialog.exec() == QDialog::Accepted)
                CopyRows(dialog.SelectionChosen());
            return;
        }
        default:
            CPaneView::RunCommand(id);
    }
}

const std::vector<int>& CBlockListView::ContextMenuCommands() {
    static const std::vector<int> commands = {ID_EDIT_BLOCK, ID_DELETE_BLOCK, 0,
                                              ID_FILE_PRINT_PREVIEW, ID_EDIT_CAMERA};
    return commands;
}

QMenu* CBlockListView::CreateContextMenu(QWidget* parent) const {
    QMenu* menu = CreateCommandMenu(ContextMenuCommands(), parent);
    menu->setTitle(QStringLiteral("List"));
    return menu;
}

void CBlockListView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    // The menu deletes itself once closed, and popup returns without waiting for a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
