/*
 * A navigation bar that both moves and follows the current row of an attached item view. The four
 * buttons and the scroll bar all go through GoTo, which clamps the row and sets the view's current
 * index. The view's currentChanged and its model's modelReset call Refresh, which rewrites the
 * "row/count" label, enables the buttons and moves the scroll bar. Refresh blocks the scroll bar's
 * signals so that following the view does not feed back into GoTo. Before Attach, Count is 0 and
 * Current is -1, so the label reads "0/0".
 */
#include "RecBar.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

CRecBar::CRecBar(QWidget* parent)
    : QWidget(parent), m_position(new QLabel(this)), m_scroll(new QScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("RecBar"));
    const char* const arrows[4] = {"|<", "<", ">", ">|"};
    const char* const tips[4] = {"First", "Previous", "Next", "Last"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QToolButton(this);
        m_buttons[i]->setText(QString::fromLatin1(arrows[i]));
        m_buttons[i]->setToolTip(QString::fromLatin1(tips[i]));
        m_buttons[i]->setAutoRaise(true);
    }
    layout->addWidget(m_buttons[kFirst]);
    layout->addWidget(m_buttons[kPrevious]);
    layout->addWidget(m_position);
    layout->addWidget(m_buttons[kNext]);
    layout->addWidget(m_buttons[kLast]);
    layout->addWidget(m_scroll, 1);
    // Wide enough for "000/000", so counts of up to three digits do not resize the label.
    m_position->setMinimumWidth(m_position->fontMetrics().horizontalAdvance(QStringLiteral("000/000")));
    m_position->setAlignment(Qt::AlignCenter);
    connect(m_buttons[kFirst], &QToolButton::clicked, this, [this] { GoTo(0); });
    // From row 0 this asks for -1, which GoTo clamps back to 0; with no current row, Next asks for
    // row 0.
    connect(m_buttons[kPrevious], &QToolButton::clicked, this, [this] { GoTo(Current() - 1); });
    connect(m_buttons[kNext], &QToolButton::clicked, this, [this] { GoTo(Current() + 1); });
    connect(m_buttons[kLast], &QToolButton::clicked, this, [this] { GoTo(Count() - 1); });
    connect(m_scroll, &QScrollBar::valueChanged, this, &CRecBar::GoTo);
    Refresh();
}

void CRecBar::Attach(QAbstractItemView* view) {
    // The old view's connections are dropped first, so one bar never refreshes for two views.
    if (m_view) {
        disconnect(m_view->selectionModel(), nullptr, this, nullptr);
        disconnect(m_view->model(), nullptr, this, nullptr);
    }
    m_view = view;
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &CRecBar::Refresh);
    connect(view->model(), &QAbstractItemModel::modelReset, this, &CRecBar::Refresh);
    Refresh();
}

int CRecBar::Count() const {
    return m_view && m_view->model() ? m_view->model()->rowCount() : 0;
}

int CRecBar::Current() const {
    return m_view ? m_view->currentIndex().row() : -1;
}

QString CRecBar::PositionText() const {
    return m_position->text();
}

void CRecBar::GoTo(int row) {
    if (!m_view || Count() == 0) {
        return;
    }
    row = std::clamp(row, 0, Count() - 1);
    // Keeps the column of the current index; a view with no current index reports column -1, taken
    // as 0.
    const int column = std::max(0, m_view->currentIndex().column());
    const QModelIndex index = m_view->model()->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

void CRecBar::Refresh() {
    const int count = Count();
    const int current = Current();
    // Current row 4 of 10 shows "5/10"; no current row shows "0/10".
    m_position->setText(QStringLiteral("%1/%2").arg(current + 1).arg(count));
    // With no current row (-1), First stays enabled so the user can pick row 0, while Previous
    // needs a row above 0.
    m_buttons[kFirst]->setEnabled(count > 0 && current != 0);
    m_buttons[kPrevious]->setEnabled(current > 0);
    m_buttons[kNext]->setEnabled(count > 0 && current < count - 1);
    m_buttons[kLast]->setEnabled(count > 0 && current != count - 1);
    const QSignalBlocker blocker(m_scroll);
    // An empty model still gets the range 0..0, since the maximum is never below 0.
    m_scroll->setRange(0, std::max(0, count - 1));
    m_scroll->setValue(std::max(0, current));
    m_scroll->setEnabled(count > 1);
}
