/*
 * Lays out and paints the outline's visible rows, one fixed-height line each, for the text area
 * and for printing, and reports widths and link hits in pixels. SetFont derives the line height
 * and the indent per level from the bold font, and empties the table-column cache that
 * TableColumns fills lazily, one entry per table. PaintRow draws a single row. PaintRange and the
 * print methods treat each pixel as a column, so ColumnCount is the widest row's width and column
 * ranges are pixel spans.
 */
#include "TextRows.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "text/Anchors.h"
#include "text/LinkTargets.h"

namespace {

// The folder box is 9 pixels square; table cells are spaced 16 pixels apart.
constexpr int kBoxSize = 9;
constexpr int kCellGap = 16;
const QColor kLinkColour(0, 0, 238);
const QColor kSelectedColour(204, 228, 252);
const QColor kMatchColour(255, 230, 90);

// The text as drawn, with anchor markup removed.
QString Shown(const CTextPar& paragraph) {
    return QString::fromStdString(ParseAnchors(paragraph.text).text);
}

// Any kind other than plain lines and table rows is drawn bold.
bool IsHeading(const CTextPar& paragraph) {
    return paragraph.kind != CTextPar::kLine && paragraph.kind != CTextPar::kTableRow;
}

}  // namespace

// Metrics must exist before any row is measured, so a default font is set until the owner calls
// SetFont.
CTextRows::CTextRows(const CTextOutline& outline) : m_outline(outline) {
    SetFont(QFont());
}

void CTextRows::SetFont(const QFont& font) {
    m_font = font;
    m_bold = font;
    m_bold.setBold(true);
    const QFontMetrics metrics(m_bold);
    // Both values come from the bold font so headings fit. Example: an M 10 pixels wide gives an
    // indent of max(15, 15) = 15, 12 pixels give 18, and 8 pixels still give 15.
    m_lineHeight = metrics.height() + 2;
    m_indent = std::max(kBoxSize + 6, metrics.horizontalAdvance(QLatin1Char('M')) * 3 / 2);
    // Cached widths were measured with the old font.
    m_tableColumns.clear();
}

QFont CTextRows::FontOf(const CTextPar& paragraph) const {
    return IsHeading(paragraph) ? m_bold : m_font;
}

int CTextRows::TextLeft(int row) const {
    // One indent per level, plus one for the folder box column; with indent 15, level 0 text
    // starts at 15 and level 2 text at 45.
    return (m_outline.Row(row).level + 1) * m_indent;
}

QRect CTextRows::FolderBox(int row) const {
    // An empty rect marks a row without a box, which PaintRow checks for.
    if (!m_outline.Row(row).paragraph->IsFolder())
        return {};
    // The box is centred in its level's indent cell, relative to the row's origin; with indent 15
    // and line height 17, level 1 gives x 18 and y 4.
    return {m_outline.Row(row).level * m_indent + (m_indent - kBoxSize) / 2,
            (m_lineHeight - kBoxSize) / 2, kBoxSize, kBoxSize};
}

const std::vector<int>& CTextRows::TableColumns(int row) const {
    const COutlineRow& at = m_outline.Row(row);
    // One cache entry per table under one parent, so all of that table's rows share the same
    // columns.
    const auto key = qMakePair(at.parent, at.paragraph->table);
    auto found = m_tableColumns.find(key);
    if (found != m_tableColumns.end())
        return *found;
    std::vector<int> widths;
    const QFontMetrics metrics(m_bold);
    // A row without a parent has no siblings and gets the single edge 0.
    for (const CTextPar& sibling : at.parent ? at.parent->children : std::vector<CTextPar>{}) {
        // Only rows of the same table count, and each is measured in bold so the heading row fits
        // too.
        if (sibling.kind != CTextPar::kTableRow || sibling.table != at.paragraph->table)
            continue;
        const QStringList cells = QString::fromStdString(sibling.text).split(QLatin1Char('\t'));
        widths.resize(std::max<std::size_t>(widths.size(), cells.size()), 0);
        for (qsizetype i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(cells[i]));
    }
    std::vector<int> edges = {0};
    // The edges are cumulative: widths 40 and 60 give edges 0, 56 and 132, the last being the
    // table's full width.
    for (const int width : widths)
        edges.push_back(edges.back() + width + kCellGap);
    return *m_tableColumns.insert(key, std::move(edges));
}

int CTextRows::RowWidth(int row) const {
    const CTextPar& paragraph = *m_outline.Row(row).paragraph;
    if (paragraph.kind == CTextPar::kTableRow)
        return TextLeft(row) + TableColumns(row).back();
    // The width comes from the shown text, not from the raw text with its anchor markup.
    return TextLeft(row) + QFontMetrics(FontOf(paragraph)).horizontalAdvance(Shown(paragraph));
}

int CTextRows::AnchorAt(int row, int x) const {
    const CTextPar& paragraph = *m_outline.Row(row).paragraph;
    // Table rows carry no links.
    if (paragraph.kind == CTextPar::kTableRow)
        return -1;
    const CAnchoredText parsed = ParseAnchors(paragraph.text);
    const QFontMetrics metrics(FontOf(paragraph));
    for (std::size_t i = 0; i < parsed.anchors.size(); ++i) {
        const CAnchor& anchor = parsed.anchors[i];
        // i still counts every anchor, so the returned index refers to the parsed list and not
        // only to the active links.
        if (!IsActiveLink(anchor.href))
            continue;
        // Anchor positions count bytes of UTF-8; the shown text is measured in characters.
        const int left = TextLeft(row) + metrics.horizontalAdvance(QString::fromUtf8(
                                             parsed.text.data(), static_cast<int>(anchor.begin)));
        const int right = left + metrics.horizontalAdvance(QString::fromUtf8(
                                     parsed.text.data() + anchor.begin,
                                     static_cast<int>(anchor.end - anchor.begin)));
        if (x >= left && x < right)
            return static_cast<int>(i);
    }
    return -1;
}

void CTextRows::PaintRow(QPainter& painter, QPoint origin, int width, int row,
                         const CTextRowState& state, bool printing) const {
    const CTextPar& paragraph = *m_outline.Row(row).paragraph;
    // The band reaches at least the given width, so a selected row is highlighted across the view
    // even when its text is shorter.
    const QRect band(origin, QSize(std::max(width, RowWidth(row)), m_lineHeight));
    if (state.selected && !printing)
        painter.fillRect(band, kSelectedColour);
    painter.setPen(Qt::black);
    if (const QRect box = FolderBox(row); !box.isEmpty()) {
        const QRect at = box.translated(origin);
        painter.setPen(Qt::darkGray);
        painter.drawRect(at.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        // A minus is always drawn; a vertical stroke over it turns it into a plus for a closed
        // folder.
        const int middle = at.top() + kBoxSize / 2;
        painter.drawLine(at.left() + 2, middle, at.right() - 2, middle);
        if (!m_outline.IsOpen(row)) {
            const int centre = at.left() + kBoxSize / 2;
            painter.drawLine(centre, at.top() + 2, centre, at.bottom() - 2);
        }
    }
    const int left = origin.x() + TextLeft(row);
    const QRect textBand(left, origin.y(), band.right() - left, m_lineHeight);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(FontOf(paragraph));
    if (paragraph.kind == CTextPar::kTableRow) {
        const std::vector<int>& edges = TableColumns(row);
        const QStringList cells = QString::fromStdString(paragraph.text).split(QLatin1Char('\t'));
        // The first row of its table under the parent is the heading and is drawn bold, unless its
        // text is empty.
        const bool heading =
            !paragraph.text.empty() &&
            &paragraph ==
                &*std::find_if(m_outline.Row(row).parent->children.begin(),
                               m_outline.Row(row).parent->children.end(),
                               [&](const CTextPar& p) { return p.table == paragraph.table; });
        painter.setFont(heading ? m_bold : m_font);
        // Cells beyond the measured edges are not drawn.
        for (qsizetype i = 0; i < cells.size() && i + 1 < static_cast<qsizetype>(edges.size()); ++i)
            painter.drawText(textBand.adjusted(edges[i], 0, 0, 0), flags, cells[i]);
    } else {
        const CAnchoredText parsed = ParseAnchors(paragraph.text);
        const QString text = QString::fromStdString(parsed.text);
        const QFontMetrics metrics(painter.font());
        // The find highlight goes under the text and never into print; matchBegin and matchLength
        // count characters of the shown text.
        if (state.matchBegin >= 0 && !printing) {
            const int x = metrics.horizontalAdvance(text.left(state.matchBegin));
            const int w = metrics.horizontalAdvance(text.mid(state.matchBegin, state.matchLength));
            painter.fillRect(QRect(left + x, origin.y() + 1, w, m_lineHeight - 2), kMatchColour);
        }
        painter.drawText(textBand, flags, text);
        // Links drawn again over their text, underlined in the link colour; a link that leads
        // nowhere stays plain text.
        QFont linkFont = painter.font();
        linkFont.setUnderline(true);
        for (const CAnchor& anchor : parsed.anchors) {
            if (!IsActiveLink(anchor.href))
                continue;
            const QString before =
                QString::fromUtf8(parsed.text.data(), static_cast<int>(anchor.begin));
            const QString link = QString::fromUtf8(parsed.text.data() + anchor.begin,
                                                   static_cast<int>(anchor.end - anchor.begin));
            const int x = left + metrics.horizontalAdvance(before);
            const int w = metrics.horizontalAdvance(link);
            const QRect linkBand(x, origin.y(), w, m_lineHeight);
            // The white fill covers the plain text drawn beneath the link; on a selected row the
            // highlight is kept instead.
            if (!state.selected || printing)
                painter.fillRect(linkBand, Qt::white);
            painter.setPen(kLinkColour);
            painter.setFont(linkFont);
            painter.drawText(linkBand, flags, link);
            // The font and pen are restored after each link, so the next link's offsets are
            // measured and drawn from the plain state.
            painter.setFont(FontOf(paragraph));
            painter.setPen(Qt::black);
        }
    }
    // The dotted focus frame spans only the text, reaching 2 pixels beyond each end.
    if (state.focused && !printing) {
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRect(left - 2, origin.y(), RowWidth(row) - TextLeft(row) + 4, m_lineHeight - 1));
    }
}

int CTextRows::ColumnCount() const {
    int widest = 0;
    for (int row = 0; row < m_outline.RowCount(); ++row)
        widest = std::max(widest, RowWidth(row));
    return widest;
}

int CTextRows::PrintRowCount() const {
    return m_outline.RowCount();
}

int CTextRows::PrintRowHeight(int, const CRowPrintOptions&) const {
    return m_lineHeight;
}

int CTextRows::LeftWidth(const CRowPrintOptions&) const {
    return 0;
}

double CTextRows::ColumnWidth(const CRowPrintOptions&) const {
    return 1.0;
}

QSize CTextRows::ContentSize(int firstColumn, int endColumn, int firstRow, int endRow,
                             const CRowPrintOptions&) const {
    // Ends past the content are clipped; for example, with a widest row of 500, columns 400 to 800
    // give a width of 100.
    endColumn = std::min(endColumn, ColumnCount());
    endRow = std::min(endRow, PrintRowCount());
    return {std::max(0, endColumn - firstColumn), std::max(0, endRow - firstRow) * m_lineHeight};
}

void CTextRows::PaintRange(QPainter& painter, QPoint origin, int firstColumn, int endColumn,
                           int firstRow, int endRow, const CRowPrintOptions& options) const {
    const QSize size = ContentSize(firstColumn, endColumn, firstRow, endRow, options);
    painter.save();
    painter.setClipRect(QRect(origin, size));
    // The shift puts pixel column firstColumn at origin.x; rows are placed counting from firstRow.
    painter.translate(origin.x() - firstColumn, origin.y());
    for (int row = std::max(0, firstRow); row < std::min(endRow, PrintRowCount()); ++row)
        PaintRow(painter, QPoint(0, (row - firstRow) * m_lineHeight), 0, row, {}, options.printing);
    painter.restore();
}
