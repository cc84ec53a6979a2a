#pragma once
// The block list's table: one row per block of the project's block set, the rows sorted by the
// signed sort key and narrowed by the filter. Rows keep the values of their block (worked out
// once, so sorting and filtering never touch the blocks' arrays again) and their mark.

#include <QAbstractTableModel>
#include <set>
#include <unordered_map>
#include <vector>

#include "blocklist/BlockRows.h"

class CBlockProject;

class CBlockListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Roles beyond Qt's: the stored colour value (uint), the mark (bool).
    enum Role { kColourRole = Qt::UserRole + 1, kMarkedRole };

    explicit CBlockListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Every block of the project in block-set order (the sort key stays, the rows are not
    // sorted by it); marks are dropped. A null project empties the list.
    void Rebuild(const CBlockProject* project);
    // Sorts every row (shown or filtered out) by `key`, ties keeping their order.
    void SortByKey(int key);
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int key) { m_sortKey = key; }
    void SetFilter(const CBlockListFilter& filter);
    const CBlockListFilter& Filter() const { return m_filter; }

    int ShownCount() const { return static_cast<int>(m_shown.size()); }
    int TotalCount() const { return static_cast<int>(m_rows.size()); }
    const CBlockRow* RowAt(int row) const;
    const CSimBlock* BlockAt(int row) const;
    // The shown row of the block with that identifier, or -1.
    int RowOfBlock(int identifier) const;

    bool IsMarked(int row) const;
    // Returns whether the mark changed.
    bool SetMarked(int row, bool marked);
    // The shown rows that are marked, in row order.
    const std::set<int>& MarkedRows() const { return m_markedShown; }
    // Identifiers of the marked blocks, shown or not.
    std::vector<int> MarkedBlocks() const;
    // Marks the rows of these blocks (those still present).
    void MarkBlocks(const std::vector<int>& identifiers);

    // Takes the block's values again (after it was edited).
    void RefreshBlock(const CSimBlock& block);

    // The text of `column` with the most characters, for sizing the column to its content.
    QString WidestText(int column) const;

  signals:
    // The shown rows changed (filter, rebuild).
    void shownCountChanged(int shown, int total);

  private:
    void ApplyFilter();

    const CBlockProject* m_project = nullptr;
    std::vector<CBlockRow> m_rows;    // block-set order
    std::vector<int> m_sorted;        // every row, in sort order
    std::vector<int> m_shown;         // the rows that pass the filter, in sort order
    std::vector<int> m_shownIndexOf;  // row -> shown index, or -1
    std::set<int> m_markedShown;      // shown indices of the marked rows
    std::unordered_map<int, int> m_rowOfIdentifier;
    int m_sortKey = kInitialSortKey;
    CBlockListFilter m_filter;
};
