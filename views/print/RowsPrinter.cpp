/*
 * Prints a pane's rows onto a paged device through the IPrintableRows interface, in millimetres.
 * Print and PageCount each first call PreparePage, which sets the paper and zero device margins.
 * They then call Plan, which takes the header, footer and body bands from the page setup, measures
 * the rows in millimetres and asks PlanPrint to split them into pages. Print then opens one
 * painter for the whole job and runs PaintPage for each page in range. PaintPage scales the
 * painter to millimetres and draws the bands and the row pieces; each piece switches back to pane
 * pixels before the rows paint themselves. PreparePage must come before Plan, because Plan reads
 * the page size from the device's layout.
 */
#include "print/RowsPrinter.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {

// Header and footer text size, in pane pixels.
constexpr int kBandFontPixels = 12;
// The line under the header, above the band's bottom.
constexpr double kHeaderLineLiftMm = 2.0;

// The origin is 0,0 because EnterPixels has already moved the painter to the band's corner; only
// the size is converted.
QRectF ToPixels(const CRectMm& rect) {
    return {0, 0, rect.width / kMmPerPixel, rect.height / kMmPerPixel};
}

// Moves the painter (in millimetres) to the top left of `x`, `y` and makes its unit a pane pixel.
void EnterPixels(QPainter& painter, double x, double y) {
    // Translating before scaling keeps the offset in millimetres while later drawing is in pane
    // pixels.
    painter.translate(x, y);
    painter.scale(kMmPerPixel, kMmPerPixel);
}

}  // namespace

CRowsPrinter::CRowsPrinter(const IPrintableRows& rows, const CPrintSetup& setup,
                           CPageTextContext context)
    : m_rows(rows), m_setup(setup), m_context(std::move(context)) {}

// Measuring and painting both use these options, so the planned sizes match what is drawn.
CRowPrintOptions CRowsPrinter::Options() {
    CRowPrintOptions options;
    options.printing = true;
    // At printer resolution the font advances by other widths than on the screen.
    options.textPerCharacter = true;
    return options;
}

// Each pixel size from the pane is multiplied by kMmPerPixel, so a row of 16 pixels plans as 16 ×
// kMmPerPixel millimetres.
CRowsMetrics CRowsPrinter::Metrics() const {
    const CRowPrintOptions options = Options();
    CRowsMetrics metrics;
    metrics.leftWidth = m_rows.LeftWidth(options) * kMmPerPixel;
    metrics.columnWidth = m_rows.ColumnWidth(options) * kMmPerPixel;
    metrics.columnCount = m_rows.ColumnCount();
    metrics.repeatedRows = m_rows.RepeatedRows();
    const int rowCount = m_rows.PrintRowCount();
    metrics.rowHeights.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        metrics.rowHeights.push_back(m_rows.PrintRowHeight(row, options) * kMmPerPixel);
    }
    return metrics;
}

bool CRowsPrinter::Plan(QSizeF page, CPrintPlan& plan, CPageBands& bands, QString& error) const {
    // No bands means the setup's margins leave no room on this page size.
    const std::optional<CPageBands> found = PageBands(page, m_setup);
    if (!found) {
        error = QString::fromLatin1(PrintMessages::kNoRoom);
        return false;
    }
    bands = *found;
    CRowsMetrics metrics = Metrics();
    // Rows that stretch get a column width that puts every column across the body width in one
    // stretch.
    if (m_rows.FitsToWidth()) {
        metrics.columnWidth =
            FittedColumnWidth(bands.body.width, metrics.leftWidth, metrics.columnCount);
    }
    plan = PlanPrint(metrics, bands.body.width, bands.body.height);
    if (plan.pageCount == 0) {
        error = QString::fromLatin1(PrintMessages::kNothingToPrint);
        return false;
    }
    return true;
}

void CRowsPrinter::PreparePage(QPagedPaintDevice& device) const {
    // An empty paper name leaves the device's own page size in place.
    if (!m_setup.paper.isEmpty()) {
        device.setPageSize(QPageSize(m_setup.paper, QPageSize::Millimeter));
    }
    // The page setup's margins are the only ones: the painter starts at the paper's corner.
    device.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    // Only a QPrinter has setFullPage; other paged devices skip it.
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setFullPage(true);
    }
}

// Runs the same preparation and planning as Print, so the count matches what Print would produce,
// then drops the plan.
int CRowsPrinter::PageCount(QPagedPaintDevice& device, QString& error) const {
    PreparePage(device);
    CPrintPlan plan;
    CPageBands bands;
    return Plan(device.pageLayout().fullRect(QPageLayout::Millimeter).size(), plan, bands, error)
               ? plan.pageCount
               : 0;
}

bool CRowsPrinter::Print(QPagedPaintDevice& device, QString& error) const {
    PreparePage(device);
    CPrintPlan plan;
    CPageBands bands;
    if (!Plan(device.pageLayout().fullRect(QPageLayout::Millimeter).size(), plan, bands, error)) {
        return false;
    }
    // By default every planned page is printed.
    int first = 0;
    int last = plan.pageCount - 1;
    auto* printer = dynamic_cast<QPrinter*>(&device);
    // fromPage 0 means the printer has no range set. Page numbers are 1-based; with 5 planned
    // pages and a range of 2 to 9, first is 1 and last is clamp(8, 1, 4) = 4, so pages 2 to 5
    // print. A range starting past the end prints only the last page.
    if (printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = std::min(printer->fromPage() - 1, last);
        last = std::clamp(printer->toPage() - 1, first, last);
    }
    QPainter painter;
    // The message names the output file when the printer writes to one, and otherwise reports the
    // printer.
    if (!painter.begin(&device)) {
        const QString file = printer ? printer->outputFileName() : QString();
        error = file.isEmpty() ? QString::fromLatin1(PrintMessages::kPrinterNotOpened)
                               : QString::fromLatin1(PrintMessages::kFileNotWritten).arg(file);
        return false;
    }
    for (int page = first; page <= last; ++page) {
        // begin already opened the first page, so a new page is started only between pages.
        if (page > first) {
            device.newPage();
        }
        PaintPage(painter, plan, bands, page);
    }
    // A failure while finishing the job is reported through the return value, without an error
    // text.
    return painter.end();
}

void CRowsPrinter::PaintPage(QPainter& painter, const CPrintPlan& plan, const CPageBands& bands,
                             int page) const {
    painter.save();
    const QPaintDevice* device = painter.device();
    // Dividing dots per inch by 25.4 makes one painter unit a millimetre; at 300 dpi that is about
    // 11.8 device units per millimetre.
    painter.scale(device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4);
    if (bands.header) {
        // Only the header draws the line below its text.
        PaintBand(painter, *bands.header, m_setup.header, page, plan.pageCount, true);
    }
    if (bands.footer) {
        PaintBand(painter, *bands.footer, m_setup.footer, page, plan.pageCount, false);
    }
    for (const CPrintPiece& piece : plan.PiecesOfPage(page)) {
        // The plan's column width is in millimetres; PaintPiece and the rows take it in pane
        // pixels.
        PaintPiece(painter, bands.body, piece, plan.columnWidth / kMmPerPixel);
    }
    painter.restore();
}

void CRowsPrinter::PaintPiece(QPainter& painter, const CRectMm& body, const CPrintPiece& piece,
                              double columnWidth) const {
    painter.save();
    // piece.y places this piece within the body, below any earlier pieces on the same page.
    EnterPixels(painter, body.x, body.y + piece.y);
    CRowPrintOptions options = Options();
    if (m_rows.FitsToWidth())
        options.columnWidth = columnWidth;
    // A part of the rows after the first page goes below the repeated rows.
    const int repeated = m_rows.RepeatedRows();
    int top = 0;
    // A piece that starts inside the repeated rows already contains them. A later piece, for
    // example rows 40 to 80 with one repeated ruler row, gets the ruler drawn first at the top.
    if (repeated > 0 && piece.firstRow >= repeated) {
        m_rows.PaintRange(painter, QPoint(0, 0), piece.firstColumn, piece.endColumn, 0, repeated,
                          options);
        // The real rows begin below the repeated rows, at the height those rows take over the same
        // columns with the same options.
        top = m_rows.ContentSize(piece.firstColumn, piece.endColumn, 0, repeated, options).height();
    }
    m_rows.PaintRange(painter, QPoint(0, top), piece.firstColumn, piece.endColumn, piece.firstRow,
                      piece.endRow, options);
    painter.restore();
}

void CRowsPrinter::PaintBand(QPainter& painter, const CRectMm& band, const QString& codes, int page,
                             int pageCount, bool lineBelow) const {
    // The copy keeps m_context unchanged between pages; page numbers in the text are 1-based.
    CPageTextContext context = m_context;
    context.page = page + 1;
    context.pageCount = pageCount;
    const CPageTextParts parts = ExpandHeaderFooter(codes, context);
    painter.save();
    EnterPixels(painter, band.x, band.y);
    QRectF area = ToPixels(band);
    if (lineBelow) {
        // Lifting the bottom moves both the line and the vertical centre of the text above the
        // band's bottom edge.
        area.setBottom(area.bottom() - kHeaderLineLiftMm / kMmPerPixel);
        // A pen of width 0 is cosmetic, so the line stays thin at any scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(QPointF(0, area.bottom()), QPointF(area.right(), area.bottom()));
    }
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kBandFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // All three parts share the same area and differ only in horizontal alignment.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, parts.left);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, parts.centre);
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, parts.right);
    painter.restore();
}
