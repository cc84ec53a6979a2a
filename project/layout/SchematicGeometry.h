#pragma once
// What the schematic draws of one molecule row, in display columns: a thin bar for each plain
// stretch, a thick one for each linked stretch (gaps stay empty), and boxes behind them in the
// colours of the blocks chosen on the row, where overlapping boxes combine their colours.

#include <cstdint>
#include <span>
#include <vector>

#include "layout/ColourRules.h"
#include "layout/SegmentRow.h"

// A box over columns [start, end) in a 24-bit colour value (red in the low byte), or white
// where only uncoloured ranges lie (kNoColour).
struct CSchemBox {
    int start = 0;
    int end = 0;
    std::uint32_t colour = kNoColour;
    bool operator==(const CSchemBox&) const = default;
};

// The boxes of the coloured ranges of a row: each range covers the columns from its first
// residue to its last, gaps between them included. Where ranges overlap the box is split and
// its colour is the colour rule of the alignment (the first colour, then each further one laid
// over it by OverlayColour); ranges without a colour leave white. Boxes are in column order and
// do not overlap.
std::vector<CSchemBox> SchematicBoxes(const CSegmentRow& row,
                                      std::span<const CSimColorSegment> segments,
                                      const BlockColourLookup& colourOf);

// The half height in pixels of a bar on the screen: 2 for plain stretches, 4 for linked ones.
int SchematicBarHalfHeight(bool linked);
