#pragma once
// The scrolling surface of the molecule browser: paints the visible rows of the outline, moves
// the focus, selects molecules (plain, Ctrl and Shift clicks and keys), opens and closes
// folders, follows links and scrolls. Rows are one line each, so only the rows in view are
// drawn and hit-testing is a division.

#include <QAbstractScrollArea>
#include <vector>

#include "TextRows.h"

class CTextArea : public QAbstractScrollArea {
    Q_OBJECT
  public:
    CTextArea(CTextOutline& outline, CTextRows& rows, QWidget* parent = nullptr);

    // The outline changed its rows: scroll ranges, the focus and the selection size follow.
    void RowsChanged();

    int FocusRow() const { return m_focusRow; }
    // Moves the focus (clamped; -1 when there are no rows) and scrolls it into view.
    void SetFocusRow(int row);
    void EnsureVisible(int row);
    // The row at a viewport y, or -1.
    int RowAt(int y) const;
    int FirstVisibleRow() const;

    bool IsSelected(int molecule) const;
    std::vector<int> SelectedMolecules() const;
    // Replaces the selection; sends selectionChanged when it changed.
    void SetSelectedMolecules(const std::vector<int>& molecules);
    void SelectAll();

    // Marks a Find match in `row`'s shown text; a row of -1 clears it.
    void SetMatch(int row, int begin, int length);

  signals:
    void selectionChanged();
    void foldersChanged();
    void linkActivated(const QString& href);
    void contextMenuRequested(const QPoint& globalPos, int row);
    // F3 (forward) or Shift+F3 (back).
    void findAgainRequested(bool forward);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void UpdateScrollRanges();
    // Opens or closes the folder at `row`; the focus stays on it.
    void ToggleFolder(int row);
    // A click or key on `row`: plain selects its molecule alone, Ctrl toggles it, Shift selects
    // the molecules from the anchor's to its.
    void Choose(int row, Qt::KeyboardModifiers modifiers);
    int ContentX(int viewportX) const;
    QString HrefAt(const QPoint& viewportPos, QString* title = nullptr) const;

    CTextOutline& m_outline;
    CTextRows& m_rows;
    int m_focusRow = -1;
    int m_anchorMolecule = -1;
    std::vector<char> m_selected;  // per molecule
    int m_matchRow = -1;
    int m_matchBegin = 0;
    int m_matchLength = 0;
    int m_widest = 0;  // the widest row measured so far
};
