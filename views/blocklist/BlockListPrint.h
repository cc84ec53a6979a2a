#pragma once
// The block list as the shared print path sees it: a table that sits entirely in the "left"
// area of a page, so stretches never cut it; a heading row of 1.5 rows' height with a light
// grey background and the printed titles, repeated on every page, then one row per shown
// block, the first column holding a disc of the block's colour before its name.

#include "rows/PrintableRows.h"

class CBlockListModel;

class CBlockListPrintRows : public IPrintableRows {
  public:
    explicit CBlockListPrintRows(const CBlockListModel& model) : m_model(model) {}

    // One column of one pixel beside the table: the print path needs a column to place.
    int ColumnCount() const override;
    int PrintRowCount() const override;
    int PrintRowHeight(int row, const CRowPrintOptions& options) const override;
    // The heading starts every page.
    int RepeatedRows() const override { return 1; }
    int LeftWidth(const CRowPrintOptions& options) const override;
    double ColumnWidth(const CRowPrintOptions& options) const override;
    QSize ContentSize(int firstColumn, int endColumn, int firstRow, int endRow,
                      const CRowPrintOptions& options) const override;
    void PaintRange(QPainter& painter, QPoint origin, int firstColumn, int endColumn, int firstRow,
                    int endRow, const CRowPrintOptions& options) const override;

    // Printed row height in pixels (the heading is 1.5 times as high).
    static int RowHeight();
    // A printed column's width in pixels, from its width in tenths of a millimetre.
    static int ColumnPixels(int column);

  private:
    const CBlockListModel& m_model;
};
