#include "layout/SchematicGeometry.h"

#include <algorithm>

int SchematicBarHalfHeight(bool linked) {
    return linked ? 4 : 2;
}

namespace {

// A range starting or ending at a column boundary.
struct CBoxEdge {
    int column;
    bool opens;
    bool coloured;
    std::uint32_t colour;  // 24 bits
};

}  // namespace

// Laying colours over one another by OverlayColour, (not x) xor c, gives for n colours the
// exclusive-or of all of them, inverted when n is even, whatever their order: so one sweep over
// the range edges with a running exclusive-or and a count gives every box.
std::vector<CSchemBox> SchematicBoxes(const CSegmentRow& row,
                                      std::span<const CSimColorSegment> segments,
                                      const BlockColourLookup& colourOf) {
    std::vector<CBoxEdge> edges;
    edges.reserve(segments.size() * 2);
    for (const CSimColorSegment& segment : segments) {
        if (segment.Length() <= 0)
            continue;
        const auto [first, last] = segment.Range();
        const int start = row.PositionToColumn(first);
        const int end = row.PositionToColumn(last) + 1;
        if (start < 0 || end <= start)
            continue;
        const std::uint32_t colour = colourOf(segment.BlockIdentifier());
        const bool coloured = colour != kNoColour;
        edges.push_back({start, true, coloured, colour & 0xFFFFFFu});
        edges.push_back({end, false, coloured, colour & 0xFFFFFFu});
    }
    std::sort(edges.begin(), edges.end(),
              [](const CBoxEdge& a, const CBoxEdge& b) { return a.column < b.column; });
    std::vector<CSchemBox> boxes;
    int open = 0;
    int colouredCount = 0;
    std::uint32_t mixed = 0;
    for (std::size_t i = 0; i < edges.size();) {
        const int column = edges[i].column;
        for (; i < edges.size() && edges[i].column == column; ++i) {
            const int step = edges[i].opens ? 1 : -1;
            open += step;
            if (edges[i].coloured) {
                colouredCount += step;
                mixed ^= edges[i].colour;
            }
        }
        if (open == 0 || i == edges.size())
            continue;
        const std::uint32_t colour =
            colouredCount == 0 ? kNoColour : (colouredCount % 2 == 0 ? ~mixed & 0xFFFFFFu : mixed);
        const int end = edges[i].column;
        if (!boxes.empty() && boxes.back().end == column && boxes.back().colour == colour)
            boxes.back().end = end;
        else
            boxes.push_back({column, end, colour});
    }
    return boxes;
}
