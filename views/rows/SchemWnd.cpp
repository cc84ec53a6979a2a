/*
 * Paints a schematic molecule row in two layers: first the coloured boxes behind the row, then the
 * molecule's bars over its segments. The boxes are built from the row's segments and colour
 * segments and kept until the colour version changes. Both layers find their first item with a
 * binary search on the first painted column and stop at the end of the painted range. PaintCells
 * saves and restores the painter around both layers.
 */
#include "rows/SchemWnd.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "StoredColour.h"

CSchemWnd::CSchemWnd(QString name, std::string sequence, const CSegmentColours& colours)
    : CSegmentWnd(std::move(name), std::move(sequence), colours) {}

const std::vector<CSchemBox>& CSchemWnd::Boxes() const {
    // m_boxesVersion starts at -1, so the first call always builds the boxes; later calls rebuild
    // them only after ColourVersion changes.
    if (m_boxesVersion != ColourVersion()) {
        m_boxes = SchematicBoxes(Segments(), ColourSegments(), Colours().blockColour);
        m_boxesVersion = ColourVersion();
    }
    return m_boxes;
}

void CSchemWnd::PaintCells(QPainter& painter, const CRowPaintContext& context) const {
    // A zero scale or an empty column range draws nothing.
    if (context.axis.scale <= 0 || context.firstColumn >= context.endColumn)
        return;
    painter.save();
    PaintBoxes(painter, context);
    PaintBars(painter, context);
    painter.restore();
}

void CSchemWnd::PaintBoxes(QPainter& painter, const CRowPaintContext& context) const {
    const std::vector<CSchemBox>& boxes = Boxes();
    // Boxes are in column order: start at the first one that reaches the painted columns.
    auto box = std::upper_bound(boxes.begin(), boxes.end(), context.firstColumn,
                                [](int column, const CSchemBox& b) { return column < b.end; });
    for (; box != boxes.end() && box->start < context.endColumn; ++box) {
        // Boxes are clipped to the painted columns, so a box starting before the range is drawn
        // from the range's left edge.
        const double left = ColumnLeft(context.axis, std::max(box->start, context.firstColumn));
        const double right = ColumnLeft(context.axis, std::min(box->end, context.endColumn));
        painter.fillRect(QRectF(left, context.top, right - left, context.height),
                         StoredColour(box->colour, Qt::white));
    }
}

void CSchemWnd::PaintBars(QPainter& painter, const CRowPaintContext& context) const {
    // Prints in black; on screen it uses the palette's text colour, or black when there is no
    // palette.
    const QColor ink = context.printing || !context.palette
                           ? QColor(Qt::black)
                           : context.palette->color(QPalette::Text);
    const double middle = context.top + context.height / 2.0;
    const std::vector<CSeqSegment>& segments = Segments().Segments();
    auto segment =
        std::upper_bound(segments.begin(), segments.end(), context.firstColumn,
                         [](int column, const CSeqSegment& s) { return column < s.EndColumn(); });
    for (; segment != segments.end() && segment->column < context.endColumn; ++segment) {
        // Gaps and segments without length draw no bar.
        if (segment->IsGap() || segment->length <= 0)
            continue;
        const bool linked = segment->kind == kLinkedSegment;
        // The bar's half height depends on whether the segment is linked.
        const double half = SchematicBarHalfHeight(linked);
        // One pixel past the last column, so that touching stretches join.
        const double left = ColumnLeft(context.axis, segment->column);
        const double right = ColumnLeft(context.axis, segment->EndColumn()) + 1;
        painter.fillRect(QRectF(left, middle - half, right - left, 2 * half), ink);
    }
}
