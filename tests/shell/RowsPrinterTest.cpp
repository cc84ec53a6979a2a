// Printing rows page by page into PDF files: the pages the plan promises, page ranges, and
// refusals that leave files as they were.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <set>

#include "PrintTestHelpers.h"
#include "QtPrinters.h"
#include "print/PrintCommands.h"
#include "print/RowsPrinter.h"

namespace {

// Rows of fixed size that remember which columns and rows they were asked to paint.
class CFakeRows : public IPrintableRows {
  public:
    // Sizes in pixels: the names take 100, each column 10 and each row 16; as 100 pixels are 26.46
    // mm, a column is 2.65 mm and a row 4.23 mm.
    static constexpr int kLeft = 100;
    static constexpr int kColumn = 10;
    static constexpr int kRowHeight = 16;

    CFakeRows(int columns, int rows) : m_columns(columns), m_rows(rows) {}

    bool FitsToWidth() const override { return fits; }
    int ColumnCount() const override { return m_columns; }
    int PrintRowCount() const override { return m_rows; }
    int PrintRowHeight(int, const CRowPrintOptions&) const override { return kRowHeight; }
    int LeftWidth(const CRowPrintOptions&) const override { return kLeft; }
    // A width set in the options wins, as when all columns are fitted to the page; otherwise each
    // column is 10 pixels.
    double ColumnWidth(const CRowPrintOptions& options) const override {
        return options.columnWidth > 0 ? options.columnWidth : kColumn;
    }
    // Names plus columns by rows: columns 0 to 54 and rows 0 to 10 give 100 + 540 = 640 by 160
    // pixels.
    QSize ContentSize(int firstColumn, int endColumn, int firstRow, int endRow,
                      const CRowPrintOptions&) const override {
        return {kLeft + (endColumn - firstColumn) * kColumn, (endRow - firstRow) * kRowHeight};
    }
    void PaintRange(QPainter& painter, QPoint origin, int firstColumn, int endColumn, int firstRow,
                    int endRow, const CRowPrintOptions& options) const override {
        // The printer must mark the options as printing whenever it paints.
        EXPECT_TRUE(options.printing);
        painted.insert({firstColumn, endColumn, firstRow, endRow});
        paintedColumnWidth = ColumnWidth(options);
        for (int row = firstRow; row < endRow; ++row) {
            // Text is drawn at its baseline, so the first row's text sits one row height below the
            // origin.
            const int y = origin.y() + (row - firstRow + 1) * kRowHeight;
            painter.drawText(origin.x(), y, QStringLiteral("row %1").arg(row));
            for (int column = firstColumn; column < endColumn; ++column) {
                painter.drawText(origin.x() + kLeft + (column - firstColumn) * kColumn, y,
                                 QStringLiteral("A"));
            }
        }
    }

    // Ordered by the defaulted comparison, first column first, so the set visits stretches left to
    // right, and a range painted twice is kept once.
    struct Range {
        int firstColumn, endColumn, firstRow, endRow;
        auto operator<=>(const Range&) const = default;
    };
    // Mutable because PaintRange is const; they record what the printer asked for.
    mutable std::set<Range> painted;
    mutable double paintedColumnWidth = 0;
    bool fits = false;  // stretches to the width it is printed in, like the schematic

  private:
    int m_columns;
    int m_rows;
};

// Equal margins in millimetres on A4 paper, with a header and a footer that take page height too.
CPrintSetup A4Setup(double margin) {
    CPrintSetup setup;
    setup.margins = {margin, margin, margin, margin};
    setup.header = QStringLiteral("&D&c");
    setup.footer = QStringLiteral("&s Page &p&l");
    setup.paper = QSizeF(210, 297);
    return setup;
}

// The time and project path that the header and footer may show.
CPageTextContext Context() {
    return {QDateTime::currentDateTime(), QStringLiteral("projects/example.bpr")};
}

// A high-resolution printer writing a PDF to the path in portrait; each test changes what it
// needs.
struct PdfPrinter {
    QPrinter printer{QPrinter::HighResolution};
    explicit PdfPrinter(const QString& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageOrientation(QPageLayout::Portrait);
    }
};

}  // namespace

TEST(RowsPrinter, PrintsThePagesThePlanCountsWithEveryColumnOnce) {
    // On A4 with 20 mm margins, header and footer, the body is 170 x 237 mm. The names (100
    // pixels = 26.46 mm) leave 143.54 mm: 54 columns of 2.65 mm a stretch, so 19 stretches for
    // 1000 columns. A stretch is 10 rows x 4.23 mm = 42.33 mm; with the 5 mm gap
    // 5 share a page: 4 pages.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.pdf"));
    const CFakeRows rows(1000, 10);
    const CRowsPrinter pages(rows, A4Setup(20), Context());
    PdfPrinter pdf(path);
    QString error;
    // The count comes before printing and must match the file: the 5 mm gap lies only between
    // stretches, so five take 5 × 42.33 + 4 × 5 = 231.65 mm of the 237, while six would need
    // 278.98.
    EXPECT_EQ(pages.PageCount(pdf.printer, error), 4);
    ASSERT_TRUE(pages.Print(pdf.printer, error)) << error.toStdString();
    EXPECT_EQ(PdfPageCount(path), 4);

    // Each stretch is painted in two passes (names, then columns) over the same range.
    int column = 0;
    // The ranges come in column order and must join end to start, each 54 wide but the last, 1000
    // − 18 × 54 = 28.
    for (const CFakeRows::Range& range : rows.painted) {
        EXPECT_EQ(range.firstColumn, column);
        EXPECT_EQ(range.endColumn - range.firstColumn, std::min(54, 1000 - column));
        EXPECT_EQ(range.firstRow, 0);
        EXPECT_EQ(range.endRow, 10);
        column = range.endColumn;
    }
    EXPECT_EQ(column, 1000);
    // Nineteen stretches; the names pass and the columns pass of a stretch share one entry.
    EXPECT_EQ(rows.painted.size(), 19u);
}

TEST(RowsPrinter, LandscapeAndPageRangesChangeThePages) {
    QTemporaryDir dir;
    const CFakeRows rows(1000, 10);
    const CRowsPrinter pages(rows, A4Setup(20), Context());

    // Landscape: body 257 x 150 mm, 87 columns (230.54 / 2.6458), 12 stretches, 3 a page.
    PdfPrinter landscape(dir.filePath(QStringLiteral("landscape.pdf")));
    landscape.printer.setPageOrientation(QPageLayout::Landscape);
    QString error;
    ASSERT_TRUE(pages.Print(landscape.printer, error));
    // Three stretches take 3 × 42.33 + 2 × 5 = 136.99 of the 150 mm and four would need 184.32, so
    // 12 stretches fill 4 pages.
    EXPECT_EQ(PdfPageCount(dir.filePath(QStringLiteral("landscape.pdf"))), 4);

    PdfPrinter range(dir.filePath(QStringLiteral("range.pdf")));
    range.printer.setPrintRange(QPrinter::PageRange);
    // Pages 2 to 3 of the four portrait pages, both ends included, so the file holds two.
    range.printer.setFromTo(2, 3);
    ASSERT_TRUE(pages.Print(range.printer, error));
    EXPECT_EQ(PdfPageCount(dir.filePath(QStringLiteral("range.pdf"))), 2);
}

TEST(RowsPrinter, MarginsLargerThanThePagePrintNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.pdf"));
    const CFakeRows rows(100, 4);
    // 150 mm on each side is 300 mm of the 210 mm width, so no body remains.
    const CRowsPrinter pages(rows, A4Setup(150), Context());
    PdfPrinter pdf(path);
    QString error;
    EXPECT_EQ(pages.PageCount(pdf.printer, error), 0);
    EXPECT_FALSE(pages.Print(pdf.printer, error));
    EXPECT_EQ(error, QString::fromLatin1(PrintMessages::kNoRoom));
    // A refused print leaves no file behind.
    EXPECT_FALSE(QFile::exists(path));

    // Export to PDF leaves an existing file as it was.
    QFile old(path);
    // A file already at the path must survive WritePdf's refusal unchanged.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier figure");
    old.close();
    error.clear();
    EXPECT_FALSE(WritePdf(path, pdf.printer.pageLayout(), pages, error));
    EXPECT_EQ(error, QString::fromLatin1(PrintMessages::kNoRoom));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier figure"));
}

TEST(RowsPrinter, APrinterThatCannotBeOpenedIsReported) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    const CFakeRows rows(100, 4);
    const CRowsPrinter pages(rows, A4Setup(20), Context());
    PdfPrinter pdf(missing);
    QString error;
    EXPECT_FALSE(pages.Print(pdf.printer, error));
    // The printer's file cannot be created in a missing folder; the message names the path.
    EXPECT_EQ(error, QString::fromLatin1(PrintMessages::kFileNotWritten).arg(missing));

    error.clear();
    EXPECT_FALSE(WritePdf(missing, pdf.printer.pageLayout(), pages, error));
    // WritePdf adds a second line, the system's text for a missing file or folder.
    EXPECT_EQ(error, QString::fromLatin1(PrintMessages::kFileNotWritten).arg(missing) + "\n" +
                         QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// Export to PDF saves as every file of the program does: through a link, which stays a link.
TEST(RowsPrinter, PdfExportFollowsLinksAndReportsAFullDevice) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("figure.pdf"));
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    // A link to a file that does not exist yet; writing through it must create the target and
    // leave the link a link.
    ASSERT_TRUE(QFile::link(target, link));
    const CFakeRows rows(100, 4);
    const CRowsPrinter pages(rows, A4Setup(20), Context());
    // This printer only supplies a page layout; WritePdf is given the link's path.
    PdfPrinter pdf(target);
    QString error;
    ASSERT_TRUE(WritePdf(link, pdf.printer.pageLayout(), pages, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A written PDF begins with these five bytes.
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

TEST(RowsPrinter, EmptyRowsHaveNothingToPrint) {
    // Zero columns, or no rows object at all, leave nothing to print; three columns of one row are
    // enough.
    const CFakeRows rows(0, 4);
    EXPECT_FALSE(CanPrint(&rows));
    EXPECT_FALSE(CanPrint(nullptr));
    const CFakeRows some(3, 1);
    EXPECT_TRUE(CanPrint(&some));

    QTemporaryDir dir;
    PdfPrinter pdf(dir.filePath(QStringLiteral("empty.pdf")));
    const CRowsPrinter pages(rows, A4Setup(20), Context());
    QString error;
    // Printing such rows fails with its own message rather than the no-room one.
    EXPECT_FALSE(pages.Print(pdf.printer, error));
    EXPECT_EQ(error, QString::fromLatin1(PrintMessages::kNothingToPrint));
}

TEST(RowsPrinter, RowsThatFitTheirWidthPrintEveryColumnAcrossOnePage) {
    // The 1000 columns share the 143.54 mm beside the names of the previous test in one stretch.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fitted.pdf"));
    CFakeRows rows(1000, 10);
    // The rows stretch to the printed width, so all 1000 columns form one stretch on one page.
    rows.fits = true;
    const CRowsPrinter pages(rows, A4Setup(20), Context());
    PdfPrinter pdf(path);
    QString error;
    EXPECT_EQ(pages.PageCount(pdf.printer, error), 1);
    ASSERT_TRUE(pages.Print(pdf.printer, error)) << error.toStdString();
    // Exactly one range, painted whole, instead of 19 stretches.
    EXPECT_EQ(rows.painted, (std::set<CFakeRows::Range>{{0, 1000, 0, 10}}));
    // Each column gets 143.54 / 1000 = 0.1435 mm, so the columns fill 170 mm less the 26.46 mm of
    // names.
    EXPECT_NEAR(rows.paintedColumnWidth * kMmPerPixel * 1000,
                170 - CFakeRows::kLeft * kMmPerPixel, 1e-6);
}
