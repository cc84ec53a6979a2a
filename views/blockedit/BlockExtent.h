#pragma once
// Where a block stands in the rows of the block edit dialog, without any widget. The dialog
// lays every included member's sequence out so that the block's starts meet in one reference
// column; an edit then moves every member by the same amount, so the starts keep their
// distances from each other (those of the block as found).

#include <cstdint>
#include <vector>

#include "layout/RowGeometry.h"

class CSimBlock;

// The rows of one build of the dialog: the reference column and each member's start then.
struct CBlockEditFrame {
    int reference = 0;
    std::vector<int> starts;  // current starts of all members when the rows were built

    // The column where member `index`'s sequence begins.
    int TextStart(int index) const { return reference - starts[index]; }
};

// The reference column is the highest current start of the included members.
CBlockEditFrame BlockEditFrameOf(const CSimBlock& block);

// Gives the block the columns [range.start, range.end): its length and, for every member, the
// start that puts it at range.start on that member's row.
void PlaceBlock(CSimBlock& block, const CBlockEditFrame& frame, CColumnRange range);

// The columns of `range` that lie inside the sequences of all included members (`lengths` by
// member index); empty when none do.
CColumnRange ClipToIncludedSequences(const CSimBlock& block, const CBlockEditFrame& frame,
                                     const std::vector<int>& lengths, CColumnRange range);

// The columns where the block stood as found, in the rows of `frame`.
CColumnRange OriginalColumns(const CSimBlock& block, const CBlockEditFrame& frame);
