/*
 * Converts the stored page setup to millimetres, divides a page into header, body and footer
 * bands, and plans how the columns and rows fill the pages. PlanPrint fixes the stretch width and
 * splits the rows into runs with SplitRows. PiecesOfPage then maps a page number back onto the
 * columns, rows and vertical offset that page prints.
 */
#include "print/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace {

// Rounding of millimetre sums must not lose a column or a row that fits exactly.
constexpr double kSlackMm = 1e-6;

// Example: a metric 1500 is 15 mm, and 1000 thousandths of an inch is 25.4 mm.
double StoredToMm(int value, bool metric) {
    return metric ? value / 100.0 : value * 25.4 / 1000.0;
}

// How many lengths of `step` fit in `room`, at least `minimum`.
int CountFitting(double room, double step, int minimum) {
    if (step <= 0) {
        return minimum;
    }
    return std::max(minimum, static_cast<int>(std::floor((room + kSlackMm) / step)));
}

// The rows of one stretch split into runs that each fit `height`; a row taller than the
// height gets a run of its own. Every run after the first leaves room for the first
// `repeated` rows above it.
std::vector<std::pair<int, int>> SplitRows(const std::vector<double>& heights, double height,
                                           int repeated) {
    const int count = static_cast<int>(heights.size());
    const double repeatedHeight =
        std::accumulate(heights.begin(), heights.begin() + std::clamp(repeated, 0, count), 0.0);
    std::vector<std::pair<int, int>> runs;
    int first = 0;
    double used = 0;
    for (int row = 0; row < count; ++row) {
        if (row > first && used + heights[row] > height + kSlackMm) {
            runs.emplace_back(first, row);
            first = row;
            used = repeatedHeight;
        }
        used += heights[row];
    }
    runs.emplace_back(first, static_cast<int>(heights.size()));
    return runs;
}

}  // namespace

// A paper size is set only when both of its dimensions are positive.
CPrintSetup PrintSetupFromStored(int marginLeft, int marginRight, int marginTop, int marginBottom,
                                 bool metric, const QString& header, const QString& footer,
                                 int paperWidth, int paperHeight) {
    CPrintSetup setup;
    setup.margins = {StoredToMm(marginLeft, metric), StoredToMm(marginRight, metric),
                     StoredToMm(marginTop, metric), StoredToMm(marginBottom, metric)};
    setup.header = header;
    setup.footer = footer;
    if (paperWidth > 0 && paperHeight > 0) {
        setup.paper = QSizeF(StoredToMm(paperWidth, metric), StoredToMm(paperHeight, metric));
    }
    return setup;
}

// Example: a 210 x 297 page with 20 mm margins, a header and a footer gives a body at y 30, 170
// wide and 237 high, with the footer at y 267. Negative margins also give nothing.
std::optional<CPageBands> PageBands(QSizeF page, const CPrintSetup& setup) {
    const CPrintMargins& m = setup.margins;
    CPageBands bands;
    CRectMm& body = bands.body;
    body = {m.left, m.top, page.width() - m.left - m.right, page.height() - m.top - m.bottom};
    if (!setup.header.isEmpty()) {
        bands.header = CRectMm{body.x, body.y, body.width, kHeaderBandMm};
        body.y += kHeaderBandMm;
        body.height -= kHeaderBandMm;
    }
    if (!setup.footer.isEmpty()) {
        body.height -= kFooterBandMm;
        bands.footer = CRectMm{body.x, body.y + body.height, body.width, kFooterBandMm};
    }
    if (body.width <= 0 || body.height <= 0 || m.left < 0 || m.right < 0 || m.top < 0 ||
        m.bottom < 0) {
        return std::nullopt;
    }
    return bands;
}

double FittedColumnWidth(double bodyWidth, double leftWidth, int columnCount) {
    // Names wider than the page still leave a millimetre for the columns.
    return columnCount > 0 ? std::max(bodyWidth - leftWidth, 1.0) / columnCount : 0;
}

// Without columns, rows or body room, the plan has no pages. Example: 100 columns of 2 mm beside
// 40 mm of names in a 180 mm body give 70 columns per stretch and 2 stretches. Stretches 70 mm
// high in a 250 mm body then fit 3 to a page, the gap counted after each, so everything prints on
// 1 page.
CPrintPlan PlanPrint(const CRowsMetrics& rows, double bodyWidth, double bodyHeight) {
    CPrintPlan plan;
    plan.columnWidth = rows.columnWidth;
    plan.columnCount = rows.columnCount;
    if (rows.columnCount <= 0 || rows.rowHeights.empty() || bodyWidth <= 0 || bodyHeight <= 0) {
        return plan;
    }
    plan.columnsPerStretch =
        std::min(rows.columnCount, CountFitting(bodyWidth - rows.leftWidth, rows.columnWidth, 1));
    plan.stretchCount = (rows.columnCount + plan.columnsPerStretch - 1) / plan.columnsPerStretch;
    plan.stretchHeight = std::accumulate(rows.rowHeights.begin(), rows.rowHeights.end(), 0.0);
    plan.rowRuns = SplitRows(rows.rowHeights, bodyHeight, rows.repeatedRows);
    if (plan.rowRuns.size() > 1) {
        plan.stretchesPerPage = 1;
        plan.pageCount = plan.stretchCount * static_cast<int>(plan.rowRuns.size());
    } else {
        plan.stretchesPerPage = CountFitting(bodyHeight, plan.stretchHeight + kStretchGapMm, 1);
        plan.pageCount = (plan.stretchCount + plan.stretchesPerPage - 1) / plan.stretchesPerPage;
    }
    return plan;
}

// With several runs, pages go run by run through each stretch: with 3 runs, page 4 prints run 1 of
// stretch 1 at y 0. A page out of range gives no pieces.
std::vector<CPrintPiece> CPrintPlan::PiecesOfPage(int page) const {
    std::vector<CPrintPiece> pieces;
    if (page < 0 || page >= pageCount) {
        return pieces;
    }
    auto columnsOf = [this](int stretch, CPrintPiece& piece) {
        piece.firstColumn = stretch * columnsPerStretch;
        piece.endColumn = std::min(columnCount, piece.firstColumn + columnsPerStretch);
    };
    const int runs = static_cast<int>(rowRuns.size());
    if (runs > 1) {
        CPrintPiece piece;
        columnsOf(page / runs, piece);
        std::tie(piece.firstRow, piece.endRow) = rowRuns[page % runs];
        pieces.push_back(piece);
        return pieces;
    }
    const int first = page * stretchesPerPage;
    const int end = std::min(stretchCount, first + stretchesPerPage);
    for (int stretch = first; stretch < end; ++stretch) {
        CPrintPiece piece;
        columnsOf(stretch, piece);
        std::tie(piece.firstRow, piece.endRow) = rowRuns.front();
        piece.y = (stretch - first) * (stretchHeight + kStretchGapMm);
        pieces.push_back(piece);
    }
    return pieces;
}
