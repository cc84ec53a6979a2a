#pragma once
// A scrolling grid over a table model: a header row and column, fixed cell sizes, keyboard
// navigation, in-place editing through CGridEdit, and copying the selected cells as plain
// text and as a Rich Text table.

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QTableView>
#include <string>

class QMenu;
class QMimeData;

// The in-place editor of a cell: a line edit whose Undo (Ctrl+Z, its context menu) takes back
// what was typed since it opened.
class CGridEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit CGridEdit(QWidget* parent) : QLineEdit(parent) {
        setObjectName(QStringLiteral("GridEdit"));
    }
};

class CGridEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

class CGridCtrl : public QTableView {
    Q_OBJECT
  public:
    explicit CGridCtrl(QWidget* parent = nullptr);

    // The selected cells within their bounding rectangle, rows of texts (unselected cells of
    // the rectangle are empty).
    QList<QStringList> SelectedTexts() const;
    // The selection as tab-separated lines.
    QString CopyText() const;
    // The selection as a Rich Text table with the cells' widths.
    std::string CopyRtf() const;
    // Both, as the clipboard gets them.
    QMimeData* CopyMimeData() const;
    // Puts the selection on the clipboard.
    void Copy();

    // The popup menu of the grid ("Grid PopUp": "&Copy").
    QMenu* PopupMenu() const { return m_popup; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QMenu* m_popup;
};
