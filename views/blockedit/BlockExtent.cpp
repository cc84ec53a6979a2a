/*
 * Converts between a block's stored starts and the dialog's shared column axis. A frame records
 * every member's start at build time; PlaceBlock writes a chosen range back as starts and width,
 * and the other two helpers take the block's data onto the frame's columns.
 */
#include "blockedit/BlockExtent.h"

#include <algorithm>

#include "SimBlock.h"

CBlockEditFrame BlockEditFrameOf(const CSimBlock& block) {
    CBlockEditFrame frame;
    frame.reference = block.HighestStart(CSimBlock::kCurrent);
    for (int i = 0; i < block.MemberCount(); ++i)
        frame.starts.push_back(block.Start(CSimBlock::kCurrent, i));
    return frame;
}

void PlaceBlock(CSimBlock& block, const CBlockEditFrame& frame, CColumnRange range) {
    // Example: reference 40, starts {40, 25}, range {42, 50}. The shift of 2 gives starts {42, 27}
    // and width 8; member 1's text begins at column 15, so its start 27 lands on column 42.
    const int shift = range.start - frame.reference;
    for (int i = 0; i < block.MemberCount(); ++i)
        block.SetCurrentStart(i, frame.starts[i] + shift);
    block.SetCurrentWidth(range.end - range.start);
}

CColumnRange ClipToIncludedSequences(const CSimBlock& block, const CBlockEditFrame& frame,
                                     const std::vector<int>& lengths, CColumnRange range) {
    for (int i = 0; i < block.MemberCount(); ++i) {
        // Excluded members set no bound, so with none included the range comes back as given
        // unless it was already empty.
        if (!block.IsIncluded(i))
            continue;
        range.start = std::max(range.start, frame.TextStart(i));
        // Example: range {10, 60} with member texts at [0, 50) and [15, 80) clips to {15, 50}.
        range.end = std::min(range.end, frame.TextStart(i) + lengths[i]);
    }
    return range.IsEmpty() ? CColumnRange{} : range;
}

CColumnRange OriginalColumns(const CSimBlock& block, const CBlockEditFrame& frame) {
    // The member with the largest original start stands for all: the others keep their
    // distances to it.
    int member = -1;
    for (int i = 0; i < block.MemberCount(); ++i) {
        // The strict comparison keeps the first member on ties; with no members the result is an
        // empty range.
        if (member < 0 ||
            block.Start(CSimBlock::kOriginal, i) > block.Start(CSimBlock::kOriginal, member)) {
            member = i;
        }
    }
    if (member < 0)
        return {};
    const int start = frame.TextStart(member) + block.Start(CSimBlock::kOriginal, member);
    return {start, start + block.Width(CSimBlock::kOriginal)};
}
