/*
 * Builds the two row kinds the block edit dialog stacks: a selectable text row per member,
 * carrying the member's index as owner data, and a row in the top group that paints the block's
 * original columns as a coloured bar.
 */
#include "blockedit/BlockEditRows.h"

#include <QPainter>
#include <QPalette>

#include "StoredColour.h"

CBlockEditWnd::CBlockEditWnd(QString name, std::string text, int member)
    : CTextWnd(std::move(name), std::move(text), static_cast<std::uint32_t>(member)) {
    SetSelectable(true);
}

COrigBlockWnd::COrigBlockWnd(CColumnRange columns, std::uint32_t colour)
    : CScrollWnd(QStringLiteral("original")), m_columns(columns), m_colour(colour) {
    SetGroup(RowGroup::kTop);
    SetRowHeight(kHeight);
}

// The range's end is exclusive, so the bar stops at the left edge of the end column. It is centred
// vertically: with kHeight 10 and kBarHeight 6 it sits 2 pixels below `top`.
QRectF COrigBlockWnd::BarRect(const CColumnAxis& axis, int top, CColumnRange columns) {
    const double left = ColumnLeft(axis, columns.start);
    const double right = ColumnLeft(axis, columns.end);
    return {left, static_cast<double>(top + (kHeight - kBarHeight) / 2), right - left,
            static_cast<double>(kBarHeight)};
}

void COrigBlockWnd::PaintCells(QPainter& painter, const CRowPaintContext& context) const {
    if (m_columns.IsEmpty())
        return;
    // StoredColour gets the palette's Window colour, or white when the paint context carries no
    // palette.
    const QColor window = context.palette ? context.palette->color(QPalette::Window) : Qt::white;
    painter.fillRect(BarRect(context.axis, context.top, m_columns), StoredColour(m_colour, window));
}
