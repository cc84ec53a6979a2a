/*
 * Paints the block list's cells from the model's roles. Every cell gets the highlight or base
 * background. The colour column gets an ellipse in kColourRole's colour, with a dot when
 * kMarkedRole is set; cells reading "yes" or "no" get an icon; other cells get their text, cut to
 * fit. The box helpers and ShortenToWidth use no widget state, and sizeHint reserves the same
 * kTextMargin that paint leaves beside the text.
 */
#include "blocklist/BlockListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "StoredColour.h"
#include "blocklist/BlockListModel.h"

namespace {

constexpr int kIconSize = 10;
// The mark dot: palette-relative black.
constexpr std::uint32_t kMarkerColour = 0x02000000;

}  // namespace

QRect ColourEllipseBox(const QRect& cell) {
    // Example: an 18 x 16 cell gives a 16 x 16 square, then a 14 x 14 box at (left + 1, top + 1).
    const int width = std::min(cell.width(), cell.height());
    return QRect(cell.left(), cell.top(), width, cell.height()).adjusted(1, 1, -1, -1);
}

QRect MarkDotBox(const QRect& ellipseBox) {
    const QPoint centre(ellipseBox.left() + ellipseBox.width() / 2,
                        ellipseBox.top() + ellipseBox.height() / 2);
    // QRect's two-point form includes both corners, so the centre plus and minus 2 spans 5 pixels
    // each way.
    return QRect(QPoint(centre.x() - 2, centre.y() - 2), QPoint(centre.x() + 2, centre.y() + 2));
}

QRect SignificanceIconBox(const QRect& cell) {
    // Example: in an 18 x 16 cell the icon starts 4 pixels right of the cell's left edge and 3
    // pixels down.
    return QRect(cell.left() + (cell.width() - kIconSize) / 2,
                 cell.top() + (cell.height() - kIconSize) / 2, kIconSize, kIconSize);
}

QString ShortenToWidth(const QString& text, int width,
                       const std::function<int(const QString&)>& measure) {
    if (measure(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The longest prefix that fits with the dots: widths grow with the prefix.
    qsizetype low = 0;
    // The whole text is already known not to fit, so at most size - 1 characters are kept. `low`
    // may end at 0, which gives just the dots. The search relies on widths growing with the
    // prefix.
    qsizetype high = text.size() - 1;
    while (low < high) {
        // Rounding the middle up makes progress when high is low + 1; a rounded-down middle would
        // test low again forever.
        const qsizetype middle = (low + high + 1) / 2;
        if (measure(text.left(middle) + dots) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low) + dots;
}

void PaintSignificanceIcon(QPainter& painter, const QRect& box, bool significant) {
    // Saved and restored so the antialiasing, pen and brush set here do not carry over into the
    // caller's painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(significant ? QColor(0x1E, 0x9E, 0x3A) : QColor(0xC8, 0x28, 0x28));
    painter.drawEllipse(QRectF(box));
    QPen mark(Qt::white, 1.6);
    mark.setCapStyle(Qt::RoundCap);
    painter.setPen(mark);
    // The 2.5 pixel inset keeps the 1.6 wide round-capped strokes clear of the circle's edge.
    const QRectF inner = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
    if (significant) {
        // A tick.
        QPainterPath tick;
        tick.moveTo(inner.left(), inner.center().y());
        tick.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
        tick.lineTo(inner.right(), inner.top());
        painter.drawPath(tick);
    } else {
        // A bar.
        painter.drawLine(QPointF(inner.left(), inner.center().y()),
                         QPointF(inner.right(), inner.center().y()));
    }
    painter.restore();
}

void CBlockListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QRect cell = option.rect;
    const QPalette& palette = option.palette;
    const bool highlighted = option.state & QStyle::State_Selected;
    // The whole cell is filled first, so nothing drawn there earlier shows through. The text
    // colour follows the same selected state.
    painter->fillRect(cell, palette.color(highlighted ? QPalette::Highlight : QPalette::Base));
    const QColor textColour =
        palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    if (index.column() == kColourColumn) {
        const QRect box = ColourEllipseBox(cell);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(StoredColour(index.data(CBlockListModel::kColourRole).toUInt(),
                                       palette.color(QPalette::Window)));
        painter->drawEllipse(box);
        if (index.data(CBlockListModel::kMarkedRole).toBool()) {
            // The mark dot's colour is passed black as the second argument, where the ellipse was
            // given the palette's Window colour.
            painter->setBrush(StoredColour(kMarkerColour, Qt::black));
            painter->drawEllipse(MarkDotBox(box));
        }
        painter->restore();
    } else {
        const QString text = index.data(Qt::DisplayRole).toString();
        // The test is on the display text, not the column, so any cell whose text is exactly "yes"
        // or "no" gets the icon.
        if (text == QLatin1String("yes") || text == QLatin1String("no")) {
            PaintSignificanceIcon(*painter, SignificanceIconBox(cell),
                                  text == QLatin1String("yes"));
        } else {
            const QFontMetrics metrics(option.font);
            // Half the margin goes on each side, so the text box is kTextMargin narrower than the
            // cell, matching what sizeHint adds.
            const QRect textBox = cell.adjusted(kTextMargin / 2, 0, -kTextMargin / 2, 0);
            const QString shown = ShortenToWidth(
                text, textBox.width(),
                [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
            painter->setPen(textColour);
            painter->setFont(option.font);
            painter->drawText(
                textBox,
                Qt::TextSingleLine | index.data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                shown);
        }
    }
    // The focus frame is drawn only when the focused cell is the colour column, and it covers just
    // that cell.
    if ((option.state & QStyle::State_HasFocus) && index.column() == kColourColumn) {
        QStyleOptionFocusRect focus;
        focus.rect = cell;
        focus.palette = palette;
        focus.state = QStyle::State_None;
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
}

QSize CBlockListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const QFontMetrics metrics(option.font);
    // Rows are at least 16 pixels high, otherwise the font height plus 2. The colour column asks
    // for 18 pixels of width; other cells ask for their full text width plus the margin.
    const int height = std::max(16, metrics.height() + 2);
    if (index.column() == kColourColumn)
        return {18, height};
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + kTextMargin,
            height};
}
