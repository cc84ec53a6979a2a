#pragma once
// "Blocks' colors": the palette that blocks take their colours from, built by double clicks
// from the program's 216-colour cube.

#include <QWidget>

class CColorListBox;
class CQuilterParams;

class CBlockColorPage : public QWidget {
    Q_OBJECT
  public:
    explicit CBlockColorPage(const CQuilterParams& params, QWidget* parent = nullptr);

    // The block colours, in list order, become the project's palette.
    void Apply(CQuilterParams& params) const;

    CColorListBox* BlockColours() const { return m_blocks; }
    CColorListBox* AvailableColours() const { return m_available; }

  private:
    CColorListBox* m_blocks;
    CColorListBox* m_available;
};
