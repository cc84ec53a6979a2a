#pragma once
// The rows of the block edit dialog: one text row per member of the block, its sequence shifted
// so that the block's starts meet in one column, and a thin row above them that shows where the
// block stood as found.

#include "layout/RowGeometry.h"
#include "rows/TextWnd.h"

// A member's row; its owner data is the member's index in the block.
class CBlockEditWnd : public CTextWnd {
  public:
    CBlockEditWnd(QString name, std::string text, int member);
    int Member() const { return static_cast<int>(OwnerData()); }
};

// The original extent: a bar 6 pixels high in the chosen block colour.
class COrigBlockWnd : public CScrollWnd {
  public:
    static constexpr int kHeight = 10;
    static constexpr int kBarHeight = 6;

    explicit COrigBlockWnd(CColumnRange columns, std::uint32_t colour);
    void SetColour(std::uint32_t colour) { m_colour = colour; }
    std::uint32_t Colour() const { return m_colour; }
    CColumnRange Columns() const { return m_columns; }
    bool ShowsName() const override { return false; }
    bool IsPrintable() const override { return false; }
    int ColumnCount() const override { return m_columns.end; }
    void PaintCells(QPainter& painter, const CRowPaintContext& context) const override;

    // The bar's rectangle for a row at `top` on `axis`.
    static QRectF BarRect(const CColumnAxis& axis, int top, CColumnRange columns);

  private:
    CColumnRange m_columns;
    std::uint32_t m_colour;
};
