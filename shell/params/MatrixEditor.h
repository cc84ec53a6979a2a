#pragma once
// The score matrix editor: the matrix's name, its order (the alphabet, typed as text) and the
// grid of its scores, on its own copy of the matrix. Order edits become insertions, deletions
// and moves of residues that keep the scores of every remaining letter pair.

#include <QLineEdit>
#include <QWidget>

#include "ScoreMatrix.h"

class CMatrixGridCtrl;
class CRecBar;

// The order field: says when the user changed its text.
class COrderEdit : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
};

class CMatrixEditor : public QWidget {
    Q_OBJECT
  public:
    explicit CMatrixEditor(QWidget* parent = nullptr);

    // Copies the matrix in, fills the fields, rebuilds the grid and clears the modified flag.
    void LoadMatrix(const CScoreMatrix& matrix);
    // Writes the name, the alphabet and the scores into `matrix`; its other members (type,
    // frequencies, comment) are those of the matrix loaded, and so are its statistics unless
    // the edits changed a score they depend on (StatisticsDropped).
    void StoreMatrix(CScoreMatrix& matrix) const;
    bool IsModified() const { return m_modified; }
    // The matrix loaded had statistics and the edits changed a score they are computed from, so
    // the copy has none. Edits that only move letters, or change the scores of letters without a
    // background frequency, keep them; changing a score back brings them back.
    bool StatisticsDropped() const;
    void ClearModified() { m_modified = false; }

    // The editor's own copy, as edited so far (its name is set by StoreMatrix).
    const CScoreMatrix& Matrix() const { return m_matrix; }
    QLineEdit* NameEdit() const { return m_name; }
    COrderEdit* OrderEdit() const { return m_order; }
    CMatrixGridCtrl* Grid() const { return m_grid; }
    CRecBar* RecordBar() const { return m_recBar; }

    // Asks, then deletes the residue at `index` with its row and column.
    void DeleteResidue(int index);

  signals:
    void modified();

  private:
    void OnOrderEdited(const QString& text);
    void RestoreOrder(int cursor);
    // Every accepted change: sets the flag, keeps or drops the statistics, tells the page.
    void SetModified();

    CScoreMatrix m_matrix;
    // The matrix as loaded, whose statistics hold as long as the edits keep their inputs.
    CScoreMatrix m_loaded;
    QLineEdit* m_name;
    COrderEdit* m_order;
    CMatrixGridCtrl* m_grid;
    CRecBar* m_recBar;
    bool m_modified = false;
};
