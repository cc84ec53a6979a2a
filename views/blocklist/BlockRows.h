#pragma once
// The rows of the block list without any widget: what each column shows of a block, how rows
// compare for sorting, which rows a filter lets through. Everything here is plain data so that
// the list, printing and tests share it.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class CSimBlock;
class CSimBlockSet;
class CSignificanceEvaluator;

// Columns of the list, in order.
enum BlockListColumn : int {
    kColourColumn = 0,
    kNameColumn,
    kSequencesColumn,
    kLengthColumn,
    kMpScoreColumn,
    kSpScoreColumn,
    kSignificanceColumn,
    kOffsetColumn,
    kBlockListColumnCount
};

struct CBlockListColumnInfo {
    const char* header;       // list header
    const char* exportTitle;  // heading when printed
    int exportWidth;          // printed width in tenths of a millimetre
    int alignment;            // Qt::Alignment of the column's text
};
const CBlockListColumnInfo& BlockListColumnInfo(int column);

// The values one row shows, taken from its block when the rows are built or refreshed.
struct CBlockRow {
    const CSimBlock* block = nullptr;
    std::uint32_t colour = 0;
    int sequences = 0;
    int length = 0;
    double mpScore = 0;
    int spScore = 0;
    int significance = 1;  // SignificanceState
    int offset = 0;        // 0-based lowest start of the current layout
    bool marked = false;
};

CBlockRow MakeBlockRow(const CSimBlock& block, const CSignificanceEvaluator& significance);

// A column's text: "%d", "%.1f", "%ld", "yes"/"no"/"n/a", the offset 1-based; the colour
// column has none.
QString BlockRowText(const CBlockRow& row, int column);

// The order of two rows for the signed sort key (|key| - 1 is the column): -1 when a's value is
// greater, +1 when smaller, 0 when equal, negated for a negative key. So a positive key puts
// larger values (and later names) first.
int CompareBlockRows(const CBlockRow& a, const CBlockRow& b, int key);
// The key after a click on `column`'s header: the same column flips the direction, another
// column sorts larger values first.
int NextSortKey(int key, int column);
inline constexpr int kInitialSortKey = 3;

// What the filter line narrows the rows to.
struct CBlockListFilter {
    std::string member;  // part of an included member's molecule name (case-insensitive)
    int minSequences = 0;
    bool significantOnly = false;
    bool IsEmpty() const { return member.empty() && minSequences <= 0 && !significantOnly; }
};

// Which molecule entries of the set have a name containing the filter's member text.
std::vector<bool> EntriesMatching(const CSimBlockSet& set, const std::string& member);
// Whether a row passes; `entries` is EntriesMatching of the same member text.
bool RowPassesFilter(const CBlockRow& row, const CBlockListFilter& filter,
                     const std::vector<bool>& entries);
