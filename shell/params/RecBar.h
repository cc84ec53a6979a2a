#pragma once
// A record bar under a grid: first, previous, next and last buttons, the position of the
// current record as "%d/%d", and a scroll bar over the records. Records are the rows of the
// view it is attached to.

#include <QWidget>

class QAbstractItemView;
class QLabel;
class QScrollBar;
class QToolButton;

class CRecBar : public QWidget {
    Q_OBJECT
  public:
    enum Button { kFirst, kPrevious, kNext, kLast };

    explicit CRecBar(QWidget* parent = nullptr);
    // Follows the view's current row and moves it; call again after the view's model changed.
    void Attach(QAbstractItemView* view);

    QString PositionText() const;
    QToolButton* ButtonAt(Button button) const { return m_buttons[button]; }
    QScrollBar* ScrollBar() const { return m_scroll; }

  private:
    void GoTo(int row);
    void Refresh();
    int Count() const;
    int Current() const;

    QAbstractItemView* m_view = nullptr;
    QToolButton* m_buttons[4];
    QLabel* m_position;
    QScrollBar* m_scroll;
};
