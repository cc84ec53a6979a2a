/*
 * Presents the project's blocks as a flat table. Rebuild makes one CBlockRow per block in m_rows,
 * in block-set order; everything else is index lists over it. m_sorted orders all rows by the last
 * sort, m_shown holds the rows that pass the filter in that order, m_shownIndexOf maps a row to
 * its shown position or -1, and m_markedShown holds the shown positions of marked rows. Marks live
 * in the rows, so they survive sorting and filtering.
 */
#include "blocklist/BlockListModel.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "BlockProject.h"
#include "BlockSignificance.h"

CBlockListModel::CBlockListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CBlockListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ShownCount();
}

int CBlockListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kBlockListColumnCount;
}

QVariant CBlockListModel::data(const QModelIndex& index, int role) const {
    // RowAt returns null for any row outside the shown range, which also covers an invalid index's
    // row of -1.
    const CBlockRow* row = RowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= kBlockListColumnCount)
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return BlockRowText(*row, index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::Alignment(BlockListColumnInfo(index.column()).alignment) | Qt::AlignVCenter);
        case kColourRole:
            return QVariant::fromValue(row->colour);
        case kMarkedRole:
            return row->marked;
        default:
            return {};
    }
}

QVariant CBlockListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kBlockListColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(BlockListColumnInfo(section).header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(BlockListColumnInfo(section).alignment) |
                                   Qt::AlignVCenter);
    return {};
}

void CBlockListModel::Rebuild(const CBlockProject* project) {
    beginResetModel();
    m_project = project;
    m_rows.clear();
    // m_rowOfIdentifier maps a block's identifier to its index in m_rows, which is the same as its
    // index in the block set.
    m_rowOfIdentifier.clear();
    if (project) {
        const CSimBlockSet& set = project->BlockSet();
        const CSignificanceEvaluator significance(set, project->Params().Matrix(),
                                                  project->Params().ExpectationLimit());
        m_rows.reserve(set.BlockCount());
        m_rowOfIdentifier.reserve(set.BlockCount());
        for (int i = 0; i < set.BlockCount(); ++i) {
            m_rows.push_back(MakeBlockRow(*set.BlockAt(i), significance));
            m_rowOfIdentifier.emplace(set.BlockAt(i)->Identifier(), i);
        }
    }
    // The order restarts in block-set order; m_sortKey is not applied here.
    m_sorted.resize(m_rows.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    ApplyFilter();
    endResetModel();
    emit shownCountChanged(ShownCount(), TotalCount());
}

void CBlockListModel::SortByKey(int key) {
    m_sortKey = key;
    // Views hold persistent indexes that must move to their rows' new positions between these two
    // signals. Each index is first turned into its m_rows index, which sorting does not change.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> blocksBefore;
    for (const QModelIndex& index : before)
        blocksBefore.push_back(index.isValid() ? m_shown[index.row()] : -1);
    // The sort is stable, so rows equal under this key keep the order of the previous sort.
    // Sorting by length after sorting by name leaves equal lengths in name order.
    std::ranges::stable_sort(m_sorted, [this, key](int a, int b) {
        return CompareBlockRows(m_rows[a], m_rows[b], key) < 0;
    });
    ApplyFilter();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // A row that is no longer shown maps to an invalid index.
        const int shown = blocksBefore[i] < 0 ? -1 : m_shownIndexOf[blocksBefore[i]];
        after.push_back(shown < 0 ? QModelIndex() : index(shown, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CBlockListModel::SetFilter(const CBlockListFilter& filter) {
    // The shown set can change anywhere, so the model resets rather than reporting moved rows.
    beginResetModel();
    m_filter = filter;
    ApplyFilter();
    endResetModel();
    emit shownCountChanged(ShownCount(), TotalCount());
}

void CBlockListModel::ApplyFilter() {
    m_shown.clear();
    m_shownIndexOf.assign(m_rows.size(), -1);
    if (m_filter.IsEmpty()) {
        m_shown = m_sorted;
    } else {
        // Member matches are computed only when a member filter is set and a project is present;
        // otherwise RowPassesFilter gets an empty vector.
        const std::vector<bool> entries =
            m_project && !m_filter.member.empty()
                ? EntriesMatching(m_project->BlockSet(), m_filter.member)
                : std::vector<bool>();
        for (int row : m_sorted) {
            if (RowPassesFilter(m_rows[row], m_filter, entries))
                m_shown.push_back(row);
        }
    }
    m_markedShown.clear();
    // The inverse map and the marked set are rebuilt from scratch in one pass. m_markedShown holds
    // shown positions, not m_rows indexes, so it must be rebuilt whenever m_shown changes.
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        m_shownIndexOf[m_shown[i]] = static_cast<int>(i);
        if (m_rows[m_shown[i]].marked)
            m_markedShown.insert(static_cast<int>(i));
    }
}

const CBlockRow* CBlockListModel::RowAt(int row) const {
    return row >= 0 && row < ShownCount() ? &m_rows[m_shown[row]] : nullptr;
}

const CSimBlock* CBlockListModel::BlockAt(int row) const {
    const CBlockRow* entry = RowAt(row);
    return entry ? entry->block : nullptr;
}

int CBlockListModel::RowOfBlock(int identifier) const {
    auto it = m_rowOfIdentifier.find(identifier);
    // Returns -1 both for an unknown identifier and for a block the filter hides.
    return it == m_rowOfIdentifier.end() ? -1 : m_shownIndexOf[it->second];
}

bool CBlockListModel::IsMarked(int row) const {
    const CBlockRow* entry = RowAt(row);
    return entry && entry->marked;
}

bool CBlockListModel::SetMarked(int row, bool marked) {
    // Returns false when the row is out of range or already in that state, so no signal is sent
    // for a no-op.
    if (!RowAt(row) || m_rows[m_shown[row]].marked == marked)
        return false;
    m_rows[m_shown[row]].marked = marked;
    if (marked)
        m_markedShown.insert(row);
    else
        m_markedShown.erase(row);
    // Only the colour column shows the mark, so only that cell and role are reported.
    emit dataChanged(index(row, kColourColumn), index(row, kColourColumn), {kMarkedRole});
    return true;
}

std::vector<int> CBlockListModel::MarkedBlocks() const {
    std::vector<int> identifiers;
    // Walks m_sorted rather than m_shown, so marked blocks the filter hides are included, in sort
    // order.
    for (int row : m_sorted) {
        if (m_rows[row].marked)
            identifiers.push_back(m_rows[row].block->Identifier());
    }
    return identifiers;
}

void CBlockListModel::MarkBlocks(const std::vector<int>& identifiers) {
    // Only sets marks, never clears them; unknown identifiers are skipped and duplicates change
    // nothing. A hidden row gets the mark but stays out of m_markedShown until a later ApplyFilter
    // shows it.
    for (int identifier : identifiers) {
        auto it = m_rowOfIdentifier.find(identifier);
        if (it == m_rowOfIdentifier.end())
            continue;
        m_rows[it->second].marked = true;
        if (m_shownIndexOf[it->second] >= 0)
            m_markedShown.insert(m_shownIndexOf[it->second]);
    }
    // The marked rows can be anywhere, so the whole colour column is reported.
    if (ShownCount() > 0)
        emit dataChanged(index(0, kColourColumn), index(ShownCount() - 1, kColourColumn),
                         {kMarkedRole});
}

void CBlockListModel::RefreshBlock(const CSimBlock& block) {
    auto it = m_rowOfIdentifier.find(block.Identifier());
    if (it == m_rowOfIdentifier.end() || !m_project)
        return;
    const CSignificanceEvaluator significance(m_project->BlockSet(), m_project->Params().Matrix(),
                                              m_project->Params().ExpectationLimit());
    CBlockRow& row = m_rows[it->second];
    // The new row is built from the block, so the old mark is saved first and put back.
    const bool marked = row.marked;
    row = MakeBlockRow(block, significance);
    row.marked = marked;
    // The row keeps its place in m_sorted and m_shown, since nothing is sorted or filtered again
    // here; a hidden row sends no signal.
    const int shown = m_shownIndexOf[it->second];
    if (shown >= 0)
        emit dataChanged(index(shown, 0), index(shown, kBlockListColumnCount - 1));
}

QString CBlockListModel::WidestText(int column) const {
    if (m_rows.empty())
        return {};
    // Digits are equally wide, so the widest number is the one with the most characters.
    const auto widest =
        std::ranges::max_element(m_rows, [column](const CBlockRow& a, const CBlockRow& b) {
            switch (column) {
                case kNameColumn:
                    return a.block->Name().size() < b.block->Name().size();
                case kSequencesColumn:
                    return a.sequences < b.sequences;
                case kLengthColumn:
                    return a.length < b.length;
                case kMpScoreColumn:
                    return std::abs(a.mpScore) < std::abs(b.mpScore);
                case kSpScoreColumn:
                    return std::abs(a.spScore) < std::abs(b.spScore);
                case kOffsetColumn:
                    return a.offset < b.offset;
                // Other columns compare as equal, so max_element returns the first row.
                default:
                    return false;
            }
        });
    // The significance column gets a fixed sample text instead of a row's text.
    return column == kSignificanceColumn ? QStringLiteral("n/a") : BlockRowText(*widest, column);
}
