/*
 * Shows a score matrix in a grid through a model that reads the editor's matrix by reference.
 * Sizes, cells and headers come straight from that matrix, and Reload only announces a reset after
 * the matrix was replaced. setData checks the text, writes the score and its mirror, and signals
 * cellEdited. Refusals travel as refused() to the grid control, which shows them. The control also
 * turns Delete on a fully selected row or column into deleteRequested.
 */
#include "MatrixGridCtrl.h"

#include <QKeyEvent>

#include "ScoreMatrix.h"
#include "TcxMsgBox.h"
#include "params/FieldChecks.h"

int CMatrixModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_matrix.Size();
}

int CMatrixModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_matrix.Size();
}

QVariant CMatrixModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Display and edit text are the same, so the editor opens on the number shown.
            return QString::number(m_matrix.ScoreAt(index.row(), index.column()));
        case Qt::TextAlignmentRole:
            // This alignment is also what CGridEditDelegate gives the in-place editor.
            return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant CMatrixModel::headerData(int section, Qt::Orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0 || section >= m_matrix.Size()) {
        return {};
    }
    // Both orientations use the same letter, since rows and columns follow one alphabet.
    return QString(QLatin1Char(m_matrix.Alphabet()[section]));
}

Qt::ItemFlags CMatrixModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool CMatrixModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const CFieldCheck<std::int32_t> check = CheckScoreField(value.toString().toStdString());
    if (!check.value) {
        emit refused(QString::fromStdString(check.message));
        return false;
    }
    const int row = index.row();
    const int column = index.column();
    // A value equal to both the cell and its mirror is accepted without signals, so re-entering a
    // number does not mark the matrix modified.
    if (m_matrix.ScoreAt(row, column) == *check.value &&
        m_matrix.ScoreAt(column, row) == *check.value) {
        return true;
    }
    m_matrix.SetScoreAt(row, column, *check.value);
    m_matrix.SetScoreAt(column, row, *check.value);
    emit dataChanged(index, index);
    // On the diagonal the mirror is the same cell, which is then signalled twice.
    const QModelIndex mirror = this->index(column, row);
    emit dataChanged(mirror, mirror);
    emit cellEdited(row, column);
    return true;
}

void CMatrixModel::Reload() {
    // The data already changed before this call; the empty reset makes views drop and re-query
    // every cell and header.
    beginResetModel();
    endResetModel();
}

CMatrixGridCtrl::CMatrixGridCtrl(CScoreMatrix& matrix, QWidget* parent)
    : CGridCtrl(parent), m_model(new CMatrixModel(matrix, this)) {
    setModel(m_model);
    connect(m_model, &CMatrixModel::refused, this, [this](const QString& message) {
        CTcxMsgBox::Show(this, message, MB_OK | MB_ICONEXCLAMATION);
    });
}

void CMatrixGridCtrl::keyPressEvent(QKeyEvent* event) {
    // Outside editing only, so Delete inside an open cell editor still deletes characters. A
    // selected row is checked before a selected column.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            if (selectionModel()->isRowSelected(current.row(), QModelIndex())) {
                emit deleteRequested(current.row());
                return;
            }
            if (selectionModel()->isColumnSelected(current.column(), QModelIndex())) {
                emit deleteRequested(current.column());
                return;
            }
        }
    }
    CGridCtrl::keyPressEvent(event);
}
