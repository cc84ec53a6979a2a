#pragma once
// The "Edit Block" dialog: the block's members as rows of the row control with the block as a
// column selection whose edges the user drags (or moves with Ctrl or Shift and the arrow keys),
// members left out or taken back in by a click on their names, the scores of the block as found
// and as edited, a name and a colour. All edits go to a copy; OK stores it into the block when it
// differs, otherwise the dialog ends as cancelled.

#include <QDialog>
#include <cstdint>
#include <vector>

#include "SimBlock.h"
#include "blockedit/BlockExtent.h"

class CBlockProject;
class CTilxCtrl;
class COrigBlockWnd;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CBlockEditDlg : public QDialog {
    Q_OBJECT
  public:
    // The values shown for the block as found (line 0) and as edited (line 1).
    enum ValueColumn { kValueM, kValueLength, kValueMp, kValueSp, kValueSignificant, kValueCount };

    CBlockEditDlg(CSimBlock& block, const CBlockProject& project, QWidget* parent = nullptr);
    ~CBlockEditDlg() override;

    const CSimBlock& WorkingCopy() const { return m_copy; }
    CTilxCtrl* RowCtrl() const { return m_ctrl; }
    QPushButton* RestoreButton() const { return m_restore; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* ColourBox() const { return m_colourBox; }
    QString ValueText(int line, int column) const;
    // The column selection the block now has.
    CColumnRange Range() const { return m_lastRange; }
    const COrigBlockWnd* OriginalRow() const { return m_originalRow; }

    // What the row control's gestures come to: a new column range (an empty one is refused and
    // the last range stays), and a member row's include mark.
    void SetRange(CColumnRange range);
    void SetIncluded(int row, bool included);
    // Back to the block as found: starts, length, score, every member included.
    void Restore();

    // The colours offered: the block's own colour first when the table lacks it, so opening and
    // confirming never changes it unasked.
    static std::vector<std::uint32_t> ColourTable(const CBlockProject& project,
                                                  std::uint32_t blockColour);

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildRows();
    void ApplyRangeToRows(CColumnRange range);
    void Recompute();
    void ShowValues();
    void FillColourBox();
    bool MoveEdge(int key, Qt::KeyboardModifiers modifiers);

    CSimBlock& m_block;
    const CBlockProject& m_project;
    CSimBlock m_copy;
    CBlockEditFrame m_frame;
    std::vector<int> m_lengths;  // sequence length of every member
    CColumnRange m_lastRange;
    bool m_building = false;
    CTilxCtrl* m_ctrl = nullptr;
    COrigBlockWnd* m_originalRow = nullptr;
    QPushButton* m_restore = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_colourBox = nullptr;
    QLabel* m_values[2][kValueCount] = {};
};
