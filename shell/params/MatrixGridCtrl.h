#pragma once
// The matrix grid: one row and one column per alphabet letter, the letters in the headers and
// the scores in the cells. Editing a cell also sets its mirror cell, so the matrix stays
// symmetric; the Delete key on a whole row or column asks to delete that residue.

#include <QAbstractTableModel>

#include "GridCtrl.h"

class CScoreMatrix;

// The scores of a matrix the editor owns, read straight from it: nothing is copied per cell.
class CMatrixModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit CMatrixModel(CScoreMatrix& matrix, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_matrix(matrix) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes the text of a whole number into the cell and its mirror; anything else is refused
    // (refused() says why) and changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The matrix changed as a whole (loaded, letters inserted or deleted).
    void Reload();

  signals:
    void cellEdited(int row, int column);
    void refused(const QString& message);

  private:
    CScoreMatrix& m_matrix;
};

class CMatrixGridCtrl : public CGridCtrl {
    Q_OBJECT
  public:
    explicit CMatrixGridCtrl(CScoreMatrix& matrix, QWidget* parent = nullptr);
    CMatrixModel& Model() { return *m_model; }

  signals:
    // The user asked to delete the residue at this alphabet index.
    void deleteRequested(int index);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    CMatrixModel* m_model;
};
