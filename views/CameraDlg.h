#pragma once
// The "Camera" dialog of the panes that copy text: all of it or the selection, and, where the
// pane can also write a file, to the clipboard or to a file.

#include <QDialog>
#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;

class CCameraDlg : public QDialog {
    Q_OBJECT
  public:
    // "&Selection" is enabled only when the pane has a selection and is checked when it is also
    // wanted; otherwise "&All" is checked. Without `clipboardWanted` the dialog copies to the
    // clipboard and shows no destination.
    CCameraDlg(bool hasSelection, bool selectionWanted, std::optional<bool> clipboardWanted,
               QWidget* parent = nullptr);
    bool SelectionChosen() const;
    bool ClipboardChosen() const;

    QRadioButton* AllButton() const { return m_all; }
    QRadioButton* SelectionButton() const { return m_selection; }
    QRadioButton* ClipboardButton() const { return m_clipboard; }  // null without a destination
    QRadioButton* FileButton() const { return m_file; }
    QPushButton* CopyButton() const { return m_copy; }

  private:
    // The "Copy To" group with its two choices.
    QGroupBox* DestinationGroup(bool clipboardWanted);
    // The button says where the copy goes: "Copy" to the clipboard, "Copy To..." to a file.
    void UpdateCopyText();

    QRadioButton* m_all;
    QRadioButton* m_selection;
    QRadioButton* m_clipboard = nullptr;
    QRadioButton* m_file = nullptr;
    QPushButton* m_copy = nullptr;
};
