#pragma once
// A molecule row of the schematic: the molecule as a thin bar over its display columns, its
// linked stretches twice as thick, gaps left empty, and boxes behind it in the colours of the
// blocks chosen on it. The row has no text of its own.

#include <vector>

#include "layout/SchematicGeometry.h"
#include "rows/SegmentWnd.h"

class CSchemWnd : public CSegmentWnd {
  public:
    static constexpr int kRowHeight = 16;

    CSchemWnd(QString name, std::string sequence, const CSegmentColours& colours);

    int RowHeight() const override { return kRowHeight; }
    QString TextInColumns(int, int) const override { return {}; }
    void PaintCells(QPainter& painter, const CRowPaintContext& context) const override;

    // The coloured boxes, worked out again only after the ranges or colours changed.
    const std::vector<CSchemBox>& Boxes() const;

  private:
    void PaintBoxes(QPainter& painter, const CRowPaintContext& context) const;
    void PaintBars(QPainter& painter, const CRowPaintContext& context) const;

    mutable std::vector<CSchemBox> m_boxes;
    mutable int m_boxesVersion = -1;
};
