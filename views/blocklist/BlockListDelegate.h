#pragma once
// Draws the block list's rows: the colour column as an ellipse in the block's colour with a
// dot when the row is marked, "yes" and "no" as the significant and not-significant icons,
// every other text on one line, shortened with "..." to fit its cell.

#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

// Where the colour ellipse goes in a row: from the row's left edge to the colour column's right
// edge, never wider than the row is high, inset by one pixel.
QRect ColourEllipseBox(const QRect& cell);
// The mark dot over the ellipse box's centre, 5 x 5 pixels.
QRect MarkDotBox(const QRect& ellipseBox);
// The 10 x 10 icon centred in a cell.
QRect SignificanceIconBox(const QRect& cell);
// The text cut from its end, with "..." appended, until it fits `width` (measured with the
// "..." included); the whole text when it fits.
QString ShortenToWidth(const QString& text, int width,
                       const std::function<int(const QString&)>& measure);
// Draws the significant (true) or not-significant icon in `box`.
void PaintSignificanceIcon(QPainter& painter, const QRect& box, bool significant);

class CBlockListDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Margin left free beside a cell's text.
    static constexpr int kTextMargin = 6;
};
