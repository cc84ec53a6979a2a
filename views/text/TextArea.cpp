/*
 * Paints the visible rows of a folder outline and turns mouse and key input into focus, selection
 * and folder changes. The view holds references to the outline, which supplies rows, molecules and
 * folders, and to a row painter that draws and measures each row. The selection is one flag per
 * molecule, not per row. After the outline changes its rows, RowsChanged must be called so the
 * flag vector, the scroll ranges and the focus follow. Clicks and keys go through Choose for
 * selection and ToggleFolder for folders.
 */
#include "TextArea.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "text/Anchors.h"

CTextArea::CTextArea(CTextOutline& outline, CTextRows& rows, QWidget* parent)
    : QAbstractScrollArea(parent), m_outline(outline), m_rows(rows) {
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking makes mouseMoveEvent arrive with no button held, so the cursor can change
    // over links.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(colours);
}

void CTextArea::RowsChanged() {
    // Resizing keeps the flags of molecules still in range, and new molecules start unselected.
    // Row indices may have shifted, so the measured width is reset and the Find match is dropped.
    m_selected.resize(static_cast<std::size_t>(m_outline.MoleculeCount()), 0);
    m_rows.Invalidate();
    m_widest = 0;
    m_matchRow = -1;
    // With no rows this yields -1. A focus of -1 with rows present becomes 0.
    m_focusRow = std::min(m_focusRow, m_outline.RowCount() - 1);
    if (m_focusRow < 0 && m_outline.RowCount() > 0)
        m_focusRow = 0;
    UpdateScrollRanges();
    viewport()->update();
}

void CTextArea::UpdateScrollRanges() {
    // The vertical scroll value counts rows, not pixels. For example, a height of 100 with a line
    // height of 16 gives 6 rows per page, so 20 rows give the range 0..14. The horizontal value is
    // in pixels, up to the widest measured row.
    const int perPage = std::max(1, viewport()->height() / m_rows.LineHeight());
    verticalScrollBar()->setPageStep(perPage);
    verticalScrollBar()->setRange(0, std::max(0, m_outline.RowCount() - perPage));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(m_rows.Indent());
    horizontalScrollBar()->setRange(0, std::max(0, m_widest - viewport()->width()));
}

int CTextArea::ContentX(int viewportX) const {
    return viewportX + horizontalScrollBar()->value();
}

int CTextArea::FirstVisibleRow() const {
    return verticalScrollBar()->value();
}

int CTextArea::RowAt(int y) const {
    const int row = FirstVisibleRow() + y / m_rows.LineHeight();
    // The y >= 0 test is needed because integer division truncates toward zero, so y = -5 would
    // otherwise map to the first visible row.
    return y >= 0 && row < m_outline.RowCount() ? row : -1;
}

void CTextArea::SetFocusRow(int row) {
    // When there are no rows the clamp bounds are both -1, so the focus stays -1.
    row = std::clamp(row, -1, m_outline.RowCount() - 1);
    if (row < 0 && m_outline.RowCount() > 0)
        row = 0;
    m_focusRow = row;
    if (row >= 0)
        EnsureVisible(row);
    viewport()->update();
}

void CTextArea::EnsureVisible(int row) {
    const int perPage = std::max(1, viewport()->height() / m_rows.LineHeight());
    const int first = FirstVisibleRow();
    // The view scrolls as little as possible. A row above the view goes to the top and a row below
    // goes to the bottom. For example, with 6 rows per page, first row 10 and target row 18, the
    // value becomes 13, showing rows 13..18.
    if (row < first)
        verticalScrollBar()->setValue(row);
    else if (row >= first + perPage)
        verticalScrollBar()->setValue(row - perPage + 1);
}

bool CTextArea::IsSelected(int molecule) const {
    return molecule >= 0 && molecule < static_cast<int>(m_selected.size()) && m_selected[molecule];
}

std::vector<int> CTextArea::SelectedMolecules() const {
    std::vector<int> molecules;
    for (std::size_t m = 0; m < m_selected.size(); ++m) {
        if (m_selected[m])
            molecules.push_back(static_cast<int>(m));
    }
    return molecules;
}

void CTextArea::SetSelectedMolecules(const std::vector<int>& molecules) {
    // The flags are rebuilt from scratch, so out-of-range and duplicate indices have no effect.
    // The signal is sent only on a real change.
    std::vector<char> selected(m_selected.size(), 0);
    for (const int m : molecules) {
        if (m >= 0 && m < static_cast<int>(selected.size()))
            selected[m] = 1;
    }
    if (selected == m_selected)
        return;
    m_selected = std::move(selected);
    viewport()->update();
    emit selectionChanged();
}

void CTextArea::SelectAll() {
    std::vector<int> all(m_selected.size());
    for (std::size_t m = 0; m < all.size(); ++m)
        all[m] = static_cast<int>(m);
    SetSelectedMolecules(all);
}

void CTextArea::SetMatch(int row, int begin, int length) {
    m_matchRow = row;
    m_matchBegin = begin;
    m_matchLength = length;
    viewport()->update();
}

void CTextArea::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int lineHeight = m_rows.LineHeight();
    // x is the negative scroll offset. The width adds the offset back, so each row is painted out
    // to the viewport's right edge.
    const int x = -horizontalScrollBar()->value();
    const int width = viewport()->width() - x;
    const int end =
        std::min(m_outline.RowCount(), FirstVisibleRow() + viewport()->height() / lineHeight + 1);
    int widest = m_widest;
    for (int row = FirstVisibleRow(); row < end; ++row) {
        CTextRowState state;
        state.selected = IsSelected(m_outline.Row(row).molecule);
        state.focused = row == m_focusRow && hasFocus();
        if (row == m_matchRow) {
            state.matchBegin = m_matchBegin;
            state.matchLength = m_matchLength;
        }
        m_rows.PaintRow(painter, QPoint(x, (row - FirstVisibleRow()) * lineHeight), width, row,
                        state, false);
        // m_widest only grows and covers only rows painted so far. The horizontal range widens as
        // wider rows scroll into view.
        widest = std::max(widest, m_rows.RowWidth(row));
    }
    if (widest != m_widest) {
        m_widest = widest;
        UpdateScrollRanges();
    }
}

void CTextArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void CTextArea::ToggleFolder(int row) {
    // Toggle has already changed the outline and returns the row to focus. EnsureVisible runs
    // again after RowsChanged because the scroll bar clamps setValue to its range, and the range
    // is updated only there.
    SetFocusRow(m_outline.Toggle(row));
    RowsChanged();
    EnsureVisible(m_focusRow);
    emit foldersChanged();
}

void CTextArea::Choose(int row, Qt::KeyboardModifiers modifiers) {
    const int molecule = m_outline.Row(row).molecule;
    // Shift replaces the selection with the span of molecule indices between the anchor and the
    // clicked molecule, and it leaves the anchor unchanged. For example, anchor 2 and a click on
    // molecule 5 give {2,3,4,5}.
    if (modifiers & Qt::ShiftModifier && m_anchorMolecule >= 0) {
        std::vector<int> range;
        for (int m = std::min(m_anchorMolecule, molecule);
             m <= std::max(m_anchorMolecule, molecule); ++m)
            range.push_back(m);
        SetSelectedMolecules(range);
        return;
    }
    m_anchorMolecule = molecule;
    if (modifiers & Qt::ControlModifier) {
        std::vector<int> selected = SelectedMolecules();
        const auto at = std::find(selected.begin(), selected.end(), molecule);
        if (at == selected.end())
            selected.push_back(molecule);
        else
            selected.erase(at);
        SetSelectedMolecules(selected);
    } else {
        SetSelectedMolecules({molecule});
    }
}

QString CTextArea::HrefAt(const QPoint& viewportPos, QString* title) const {
    const int row = RowAt(viewportPos.y());
    if (row < 0)
        return {};
    const int anchor = m_rows.AnchorAt(row, ContentX(viewportPos.x()));
    if (anchor < 0)
        return {};
    // The row painter reports only an anchor index, so the paragraph text is parsed again to
    // recover the href. The title falls back to the href when it is empty.
    const CAnchoredText parsed = ParseAnchors(m_outline.Row(row).paragraph->text);
    const CAnchor& link = parsed.anchors[anchor];
    if (title)
        *title = QString::fromStdString(link.title.empty() ? link.href : link.title);
    return QString::fromStdString(link.href);
}

void CTextArea::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int row = RowAt(at.y());
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        // The folder box is in row coordinates. It is moved into the viewport and grown by 3
        // pixels on each side so the hit area is easier to reach.
        const QRect box = m_rows.FolderBox(row).translated(
            -horizontalScrollBar()->value(), (row - FirstVisibleRow()) * m_rows.LineHeight());
        if (box.adjusted(-3, -3, 3, 3).contains(at)) {
            ToggleFolder(row);
            return;
        }
        const QString href = HrefAt(at);
        if (!href.isEmpty()) {
            emit linkActivated(href);
            return;
        }
    }
    SetFocusRow(row);
    // A non-left click on a molecule that is already selected leaves the selection alone, so a
    // context menu acts on it. Otherwise the molecule is chosen, with modifiers applied only to
    // left clicks.
    if (event->button() == Qt::LeftButton || !IsSelected(m_outline.Row(row).molecule))
        Choose(row, event->button() == Qt::LeftButton ? event->modifiers() : Qt::NoModifier);
}

void CTextArea::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint().y());
    if (row >= 0 && event->button() == Qt::LeftButton && m_outline.Row(row).paragraph->IsFolder())
        ToggleFolder(row);
}

void CTextArea::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(HrefAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor
                                                                        : Qt::PointingHandCursor);
}

bool CTextArea::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString title;
        if (!HrefAt(help->pos(), &title).isEmpty())
            QToolTip::showText(help->globalPos(), title, viewport());
        else
            QToolTip::hideText();
        // Returning true stops the base class from handling the tooltip event as well.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CTextArea::keyPressEvent(QKeyEvent* event) {
    // F3 asks for the next match and Shift+F3 for the previous one, but only when there are rows.
    if (event->key() == Qt::Key_F3 && m_outline.RowCount() > 0) {
        emit findAgainRequested(!(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (m_outline.RowCount() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // A focus of -1 is treated as row 0.
    const int row = std::max(0, m_focusRow);
    const int perPage = std::max(1, viewport()->height() / m_rows.LineHeight());
    int target = row;
    switch (event->key()) {
        case Qt::Key_Up:
            target = row - 1;
            break;
        case Qt::Key_Down:
            target = row + 1;
            break;
        case Qt::Key_PageUp:
            target = row - perPage;
            break;
        case Qt::Key_PageDown:
            target = row + perPage;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = m_outline.RowCount() - 1;
            break;
        case Qt::Key_Left:
            // Left closes an open folder. Otherwise it moves to the parent row, or stays put at a
            // root row.
            if (m_outline.IsOpen(row)) {
                ToggleFolder(row);
                return;
            }
            target = m_outline.ParentRow(row) >= 0 ? m_outline.ParentRow(row) : row;
            break;
        case Qt::Key_Right:
            if (m_outline.Row(row).paragraph->IsFolder() && !m_outline.IsOpen(row)) {
                ToggleFolder(row);
                return;
            }
            target = row + 1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_outline.Row(row).paragraph->IsFolder())
                ToggleFolder(row);
            return;
        case Qt::Key_Space:
            // Space always toggles, because Ctrl is added to the modifiers.
            Choose(row, event->modifiers() | Qt::ControlModifier);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    // The clamp keeps Up on row 0 and PageDown past the end on the last row. A plain move then
    // selects the target alone, while Shift extends from the anchor.
    target = std::clamp(target, 0, m_outline.RowCount() - 1);
    SetFocusRow(target);
    // The selection follows the focus unless Ctrl moves the focus alone.
    if (!(event->modifiers() & Qt::ControlModifier))
        Choose(target, event->modifiers() & Qt::ShiftModifier);
}

void CTextArea::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard uses the focus row. A mouse menu outside the rows reports
    // -1.
    const int row =
        event->reason() == QContextMenuEvent::Mouse ? RowAt(event->pos().y()) : m_focusRow;
    emit contextMenuRequested(event->globalPos(), row);
}
