#pragma once
// The "Camera" dialog of the block list: copy all rows or the selected ones.

#include <QDialog>

class QRadioButton;

class CCameraListDlg : public QDialog {
    Q_OBJECT
  public:
    // "&Selection" is checked when the list has a selection; otherwise it is disabled and
    // "&All" is checked.
    CCameraListDlg(bool hasSelection, QWidget* parent = nullptr);
    bool SelectionChosen() const;
    QRadioButton* AllButton() const { return m_all; }
    QRadioButton* SelectionButton() const { return m_selection; }

  private:
    QRadioButton* m_all;
    QRadioButton* m_selection;
};
