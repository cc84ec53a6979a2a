/*
 * Provides a table view with fixed-size cells and bold, centred headers whose selection can be
 * copied. SelectedTexts reduces any selection to its bounding rectangle of texts. CopyText renders
 * that rectangle as tab-separated lines and CopyRtf as an RTF table, and Copy puts both on the
 * clipboard. Ctrl+C and the popup menu's Copy both end in Copy. Cells are edited in place through
 * CGridEditDelegate, which creates a CGridEdit.
 */
#include "GridCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

#include "CommandIds.h"
#include "RichClipboard.h"
#include "text/RtfWriter.h"

namespace {

// Cells hold short numbers: fixed sizes keep a large grid as cheap as its visible part.
constexpr int kCellWidth = 38;
// Also used as the vertical header's minimum width, so the header of an empty grid keeps a square
// corner.
constexpr int kCellHeight = 22;
// RTF gives font sizes in half points: 20 is 10 pt.
constexpr int kRtfFontHalfPoints = 20;

}  // namespace

QWidget* CGridEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    auto* editor = new CGridEdit(parent);
    // The editor takes the model's alignment, so a right-aligned number stays where it was while
    // it is typed over; with no alignment set, the value is 0.
    editor->setAlignment(Qt::Alignment::fromInt(index.data(Qt::TextAlignmentRole).toInt()));
    editor->setFrame(false);
    return editor;
}

CGridCtrl::CGridCtrl(QWidget* parent) : QTableView(parent), m_popup(new QMenu(this)) {
    setObjectName(QStringLiteral("GridCtrl"));
    setItemDelegate(new CGridEditDelegate(this));
    // AnyKeyPressed starts editing on any typed character, so typing over a cell needs no double
    // click.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Fixed sections keep the constant sizes below; the user cannot drag them.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setHighlightSections(true);
        // The style hint lets Qt substitute a sans serif face where the named family is not
        // installed.
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        header->setFont(font);
    }
    horizontalHeader()->setDefaultSectionSize(kCellWidth);
    verticalHeader()->setDefaultSectionSize(kCellHeight);
    verticalHeader()->setMinimumWidth(kCellHeight);

    m_popup->setTitle(QStringLiteral("Grid PopUp"));
    QAction* copy = m_popup->addAction(QStringLiteral("&Copy"), this, &CGridCtrl::Copy);
    // The action carries the command id as data, so code that walks the menu can recognise it.
    copy->setData(static_cast<int>(ID_EDIT_COPY));
    // Shown in the menu; the grid's own key handling does the copying.
    copy->setShortcut(QKeySequence::Copy);
    // WidgetShortcut limits the shortcut to the widget holding the action, the menu, so Ctrl+C in
    // the grid reaches keyPressEvent and not this action.
    copy->setShortcutContext(Qt::WidgetShortcut);
}

// Cells are placed relative to the bounding rectangle of all selected indexes. For example,
// selecting (1,2) and (3,4) gives 3 rows of 3 texts, filled at [0][0] and [2][2] and empty
// elsewhere. With no selection model or no selection, the result is empty.
QList<QStringList> CGridCtrl::SelectedTexts() const {
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty()) {
        return {};
    }
    int top = selected.front().row(), bottom = top;
    int left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QList<QStringList> rows(bottom - top + 1, QStringList(right - left + 1, QString()));
    for (const QModelIndex& index : selected) {
        rows[index.row() - top][index.column() - left] = index.data().toString();
    }
    return rows;
}

QString CGridCtrl::CopyText() const {
    QString text;
    for (const QStringList& row : SelectedTexts()) {
        // Every row, the last included, ends with a newline.
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// SelectedTexts does not return the left column, so it is found again here. The cell edges
// accumulate the column widths: two columns of 38 px give right edges at 38 and 76 px, converted
// to twips at the screen's logical DPI.
std::string CGridCtrl::CopyRtf() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const QList<QStringList> rows = SelectedTexts();
    if (rows.isEmpty()) {
        return {};
    }
    int left = selected.front().column();
    for (const QModelIndex& index : selected) {
        left = std::min(left, index.column());
    }
    std::vector<RtfCell> cells;
    int edge = 0;
    for (int column = left; column < left + rows.front().size(); ++column) {
        edge += columnWidth(column);
        cells.push_back({TwipsOfPixels(edge, logicalDpiX()), true});
    }
    CRtfWriter rtf;
    rtf.AddFont(font().family().toStdString(), RtfFontFamily::modern);
    // \f0 selects the one font just added and \fs sets its size in half points.
    rtf.Raw("\\f0\\fs" + std::to_string(kRtfFontHalfPoints) + "\n");
    for (const QStringList& row : rows) {
        std::vector<std::string> texts;
        for (const QString& text : row) {
            texts.push_back(text.toStdString());
        }
        rtf.TableRow(cells, texts);
    }
    // The table is followed by a plain paragraph, given eight twip positions 360 apart.
    rtf.PlainParagraph({360, 720, 1080, 1440, 1800, 2160, 2520, 2880});
    return rtf.Document();
}

QMimeData* CGridCtrl::CopyMimeData() const {
    // The clipboard takes ownership of the returned object in Copy.
    return TextAndRtfMimeData(CopyText(), QByteArray::fromStdString(CopyRtf()));
}

void CGridCtrl::Copy() {
    // An empty selection leaves the clipboard as it was rather than clearing it.
    if (!SelectedTexts().isEmpty()) {
        QApplication::clipboard()->setMimeData(CopyMimeData());
    }
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    // The copy key is consumed here, so the base view never sees it.
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // The popup opens without blocking, at the mouse position.
    m_popup->popup(event->globalPos());
}
