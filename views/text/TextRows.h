#pragma once
// The molecule browser's rows as they are drawn: one line each, indented by level, folders with
// an open/closed box, group titles in bold, links underlined, table rows in columns that fit
// the widest cell of their table. The same routine paints the screen and printed pages (the
// rows are offered to the shared print path as a strip one pixel per column wide, so a long
// line goes on in the next stretch instead of being cut).

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <vector>

#include "rows/PrintableRows.h"
#include "text/TextOutline.h"

class QPainter;

// How one row is to be drawn besides its text.
struct CTextRowState {
    bool selected = false;  // the row's molecule is selected
    bool focused = false;
    int matchBegin = -1;  // a Find match in the shown text, [begin, begin + length)
    int matchLength = 0;
};

class CTextRows : public IPrintableRows {
  public:
    explicit CTextRows(const CTextOutline& outline);

    void SetFont(const QFont& font);
    int LineHeight() const { return m_lineHeight; }
    int Indent() const { return m_indent; }
    // The left edge of the text of `row`, after its indentation and folder box.
    int TextLeft(int row) const;
    // The folder box of `row` (empty for rows that are not folders).
    QRect FolderBox(int row) const;
    // The width the row's text needs from x = 0.
    int RowWidth(int row) const;
    // The link under x in `row`, as an index into its anchors; -1 when none.
    int AnchorAt(int row, int x) const;
    // Forget measured tables: the outline changed.
    void Invalidate() { m_tableColumns.clear(); }

    // Draws `row` in the band of height LineHeight() whose top left corner is `origin`; a
    // selected row is filled `width` pixels wide (or as wide as its text).
    void PaintRow(QPainter& painter, QPoint origin, int width, int row, const CTextRowState& state,
                  bool printing) const;

    // IPrintableRows: columns are pixels of the widest row.
    int ColumnCount() const override;
    int PrintRowCount() const override;
    int PrintRowHeight(int row, const CRowPrintOptions& options) const override;
    int LeftWidth(const CRowPrintOptions& options) const override;
    double ColumnWidth(const CRowPrintOptions& options) const override;
    QSize ContentSize(int firstColumn, int endColumn, int firstRow, int endRow,
                      const CRowPrintOptions& options) const override;
    void PaintRange(QPainter& painter, QPoint origin, int firstColumn, int endColumn, int firstRow,
                    int endRow, const CRowPrintOptions& options) const override;

  private:
    // The left edges of the cells of the table `row` belongs to, relative to the text left.
    const std::vector<int>& TableColumns(int row) const;
    QFont FontOf(const CTextPar& paragraph) const;

    const CTextOutline& m_outline;
    QFont m_font;
    QFont m_bold;
    int m_lineHeight = 16;
    int m_indent = 16;
    // Cell edges per table, keyed by the paragraph that holds the table's rows and its number.
    mutable QHash<QPair<const CTextPar*, int>, std::vector<int>> m_tableColumns;
};
