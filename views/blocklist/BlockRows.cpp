/*
 * Turns a block into the values of one list row, gives each column's text, orders two rows by a
 * signed sort key and tests rows against the filter line. MakeBlockRow reads every value from the
 * block's current layout once. BlockRowText and CompareBlockRows work on that stored copy, so they
 * see a block's change only after its row is made again. Filtering takes two steps:
 * EntriesMatching marks the matching molecule entries once for a filter text, and RowPassesFilter
 * looks up each row's included members in that vector.
 */
#include "blocklist/BlockRows.h"

#include <algorithm>
#include <cctype>

#include "BlockSignificance.h"
#include "SimBlockSet.h"

namespace {

constexpr int kLeft = 0x1;    // Qt::AlignLeft
constexpr int kRight = 0x2;   // Qt::AlignRight
constexpr int kCentre = 0x4;  // Qt::AlignHCenter

// One entry per BlockListColumn in enum order, since BlockListColumnInfo indexes this array by
// column number.
const CBlockListColumnInfo kColumns[kBlockListColumnCount] = {
    {"", "", 0, kLeft},  // printed together with the name
    {"name", "Block", 200, kLeft},
    {"m", "Seqs in block", 250, kRight},
    {"len", "Length", 200, kRight},
    {"MP-score", "MP-score", 200, kRight},
    {"SP-score", "SP-score", 200, kRight},
    {"Signif.", "Significant", 250, kCentre},
    {"Offset", "Offset", 150, kRight},
};

// A reversed three-way comparison: -1 when a is greater, 1 when a is smaller.
template <class T>
int Descending(const T& a, const T& b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}

// Casting each char through unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// An out-of-range column is clamped: -1 reads the colour column's entry and 99 reads the offset
// column's.
const CBlockListColumnInfo& BlockListColumnInfo(int column) {
    return kColumns[std::clamp(column, 0, kBlockListColumnCount - 1)];
}

// The row's mark is left false here.
CBlockRow MakeBlockRow(const CSimBlock& block, const CSignificanceEvaluator& significance) {
    CBlockRow row;
    row.block = &block;
    row.colour = block.Colour();
    row.sequences = block.SequenceCount(CSimBlock::kCurrent);
    row.length = block.Width(CSimBlock::kCurrent);
    row.mpScore = block.MeanPairScore(CSimBlock::kCurrent);
    row.spScore = block.Score(CSimBlock::kCurrent);
    row.significance = significance.Evaluate(block, CSimBlock::kCurrent).state;
    row.offset = block.LowestStart(CSimBlock::kCurrent);
    return row;
}

// A row without a block shows nothing in any column, and the colour column falls to the default
// case. Example: an offset of 0 shows "1", and an MP-score of 12.34 shows "12.3".
QString BlockRowText(const CBlockRow& row, int column) {
    if (!row.block)
        return {};
    switch (column) {
        case kNameColumn:
            return QString::fromStdString(row.block->Name());
        case kSequencesColumn:
            return QString::number(row.sequences);
        case kLengthColumn:
            return QString::number(row.length);
        case kMpScoreColumn:
            return QString::asprintf("%.1f", row.mpScore);
        case kSpScoreColumn:
            return QString::number(row.spScore);
        case kSignificanceColumn:
            return row.significance == kSignificant      ? QStringLiteral("yes")
                   : row.significance == kNotSignificant ? QStringLiteral("no")
                                                         : QStringLiteral("n/a");
        case kOffsetColumn:
            return QString::number(row.offset + 1);
        default:
            return {};
    }
}

// Example: key 3 compares column 2, the sequences; a with 10 and b with 5 gives -1, and key -3
// gives +1. Names compare byte by byte, so case matters, and marked rows rank above unmarked ones
// for a positive key. A null block or key 0 makes any two rows equal.
int CompareBlockRows(const CBlockRow& a, const CBlockRow& b, int key) {
    if (!a.block || !b.block || key == 0)
        return 0;
    int result = 0;
    switch (std::abs(key) - 1) {
        case kColourColumn:
            result = Descending<double>(a.marked, b.marked);
            break;
        case kNameColumn: {
            const int names = a.block->Name().compare(b.block->Name());
            result = names > 0 ? -1 : (names < 0 ? 1 : 0);
            break;
        }
        case kSequencesColumn:
            result = Descending<double>(a.sequences, b.sequences);
            break;
        case kLengthColumn:
            result = Descending<double>(a.length, b.length);
            break;
        case kMpScoreColumn:
            result = Descending<double>(a.mpScore, b.mpScore);
            break;
        case kSpScoreColumn:
            result = Descending<double>(a.spScore, b.spScore);
            break;
        case kSignificanceColumn:
            result = Descending<double>(a.significance, b.significance);
            break;
        case kOffsetColumn:
            result = Descending<double>(a.offset, b.offset);
            break;
        default:
            break;
    }
    return key < 0 ? -result : result;
}

// Key 3 with a click on column 2 gives -3, and a second click gives 3; a click on column 4 gives
// 5.
int NextSortKey(int key, int column) {
    const int k = column + 1;
    return std::abs(key) == k ? -key : k;
}

// The vector is indexed like the set's molecules. Matching is a substring test after lowering both
// sides, so an empty text marks every entry.
std::vector<bool> EntriesMatching(const CSimBlockSet& set, const std::string& member) {
    const std::string wanted = Lower(member);
    std::vector<bool> matching(set.MoleculeCount());
    for (int i = 0; i < set.MoleculeCount(); ++i)
        matching[i] = Lower(set.MoleculeAt(i)->Name()).find(wanted) != std::string::npos;
    return matching;
}

// A block under the minimum count, or one that is not significant when significantOnly is set,
// fails before its members are looked at. Excluded members and entries outside the vector never
// match.
bool RowPassesFilter(const CBlockRow& row, const CBlockListFilter& filter,
                     const std::vector<bool>& entries) {
    if (!row.block || row.sequences < filter.minSequences ||
        (filter.significantOnly && row.significance != kSignificant)) {
        return false;
    }
    if (filter.member.empty())
        return true;
    const CSimBlock& block = *row.block;
    for (int i = 0; i < block.MemberCount(); ++i) {
        const int entry = block.Member(i);
        if (block.IsIncluded(i) && entry >= 0 && entry < static_cast<int>(entries.size()) &&
            entries[entry]) {
            return true;
        }
    }
    return false;
}
