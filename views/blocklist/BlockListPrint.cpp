/*
 * Sizes and paints the list model's shown rows for printing, as a table whose width is the sum of
 * the printed column widths. Print row 0 is the heading, and print row r shows model row r − 1.
 * ContentSize and PaintRange clamp the requested rows the same way and both use PrintRowHeight, so
 * the measured height always matches the painted height. Column widths come from each column's
 * export width in tenths of a millimetre, converted through kMmPerPixel.
 */
#include "blocklist/BlockListPrint.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "StoredColour.h"
#include "blocklist/BlockListModel.h"
#include "print/PrintLayout.h"

namespace {

constexpr QColor kHeadingBackground(0xC0, 0xC0, 0xC0);

// "MS Sans Serif" of 3.4 mm.
QFont PrintFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    // Adding 0.5 before the cast rounds the height to the nearest pixel instead of truncating it.
    font.setPixelSize(static_cast<int>(3.4 / kMmPerPixel + 0.5));
    return font;
}

}  // namespace

int CBlockListPrintRows::RowHeight() {
    // The 4 extra pixels leave room around the text. The heading row takes 3/2 of this value.
    return QFontMetrics(PrintFont()).height() + 4;
}

int CBlockListPrintRows::ColumnPixels(int column) {
    // Dividing by 10 turns tenths of a millimetre into millimetres, and dividing by kMmPerPixel
    // turns those into pixels. The 0.5 rounds the result, so an exportWidth of 250 is 25 mm before
    // conversion.
    return static_cast<int>(BlockListColumnInfo(column).exportWidth / 10.0 / kMmPerPixel + 0.5);
}

int CBlockListPrintRows::ColumnCount() const {
    // An empty list reports no column at all, so nothing is placed or printed.
    return m_model.ShownCount() > 0 ? 1 : 0;
}

int CBlockListPrintRows::PrintRowCount() const {
    // The extra row is the heading, which exists only when at least one row is shown.
    return m_model.ShownCount() > 0 ? m_model.ShownCount() + 1 : 0;
}

int CBlockListPrintRows::PrintRowHeight(int row, const CRowPrintOptions&) const {
    // This is integer arithmetic: a row height of 17 gives a heading of 51 / 2 = 25 pixels.
    return row == 0 ? RowHeight() * 3 / 2 : RowHeight();
}

int CBlockListPrintRows::LeftWidth(const CRowPrintOptions&) const {
    int width = 0;
    // The loop starts at kNameColumn, the same range PaintRange uses, so any column before it is
    // neither measured nor printed.
    for (int column = kNameColumn; column < kBlockListColumnCount; ++column)
        width += ColumnPixels(column);
    return width;
}

double CBlockListPrintRows::ColumnWidth(const CRowPrintOptions&) const {
    return 1;
}

QSize CBlockListPrintRows::ContentSize(int, int, int firstRow, int endRow,
                                       const CRowPrintOptions& options) const {
    int height = 0;
    // Clamping to [0, PrintRowCount()) means an out-of-range request adds no height.
    for (int row = std::max(firstRow, 0); row < std::min(endRow, PrintRowCount()); ++row)
        height += PrintRowHeight(row, options);
    // The extra pixel is the one-pixel column from ColumnWidth.
    return {LeftWidth(options) + 1, height};
}

void CBlockListPrintRows::PaintRange(QPainter& painter, QPoint origin, int, int, int firstRow,
                                     int endRow, const CRowPrintOptions& options) const {
    // Saving and restoring the painter hands the font and pen back to the caller unchanged.
    painter.save();
    painter.setFont(PrintFont());
    painter.setPen(Qt::black);
    int y = origin.y();
    for (int row = std::max(firstRow, 0); row < std::min(endRow, PrintRowCount()); ++row) {
        const int height = PrintRowHeight(row, options);
        int x = origin.x();
        for (int column = kNameColumn; column < kBlockListColumnCount; ++column) {
            const int width = ColumnPixels(column);
            QRect cell(x, y, width, height);
            x += width;
            if (row == 0) {
                painter.fillRect(cell, kHeadingBackground);
                painter.drawText(cell, Qt::AlignCenter,
                                 QString::fromLatin1(BlockListColumnInfo(column).exportTitle));
                continue;
            }
            const CBlockRow& entry = *m_model.RowAt(row - 1);
            // Data cells are inset by 2 pixels on each side. Heading cells are not, because they
            // were handled above.
            cell.adjust(2, 0, -2, 0);
            if (column == kNameColumn) {
                // The disc takes 70% of the row height and is centred vertically: with a height of
                // 17 it is 11 pixels wide, starting 3 pixels down.
                const int diameter = height * 7 / 10;
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(StoredColour(entry.colour, Qt::white));
                painter.drawEllipse(cell.left(), y + (height - diameter) / 2, diameter, diameter);
                painter.restore();
                cell.setLeft(cell.left() + diameter + 3);
            }
            const int alignment = BlockListColumnInfo(column).alignment;
            // The name column is always left-aligned. Any other column is right-aligned only if
            // its info asks for it, and centred otherwise.
            const Qt::Alignment horizontal = column == kNameColumn        ? Qt::AlignLeft
                                             : alignment & Qt::AlignRight ? Qt::AlignRight
                                                                          : Qt::AlignHCenter;
            painter.drawText(cell, horizontal | Qt::AlignVCenter, BlockRowText(entry, column));
        }
        y += height;
    }
    painter.restore();
}
