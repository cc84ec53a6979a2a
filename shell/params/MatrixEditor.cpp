/*
 * Edits a private copy of a score matrix. The grid model reads and writes m_matrix directly, while
 * m_loaded keeps the matrix as loaded for comparison. Each user edit of the order field is
 * compared with the current alphabet. Refused or unconfirmed changes put the old text back, and
 * accepted ones rebuild the matrix and reload the grid. Every accepted change goes through
 * SetModified, which restores the loaded statistics while their inputs are unchanged and clears
 * them otherwise.
 */
#include "MatrixEditor.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "ColumnStatistics.h"
#include "MatrixGridCtrl.h"
#include "RecBar.h"
#include "TcxMsgBox.h"
#include "params/MatrixOrder.h"

// The grid holds a reference to m_matrix; m_matrix is declared before m_grid, so it is already
// constructed when that reference is taken.
CMatrixEditor::CMatrixEditor(QWidget* parent)
    : QWidget(parent),
      m_name(new QLineEdit(this)),
      m_order(new COrderEdit(this)),
      m_grid(new CMatrixGridCtrl(m_matrix, this)),
      m_recBar(new CRecBar(this)) {
    m_name->setObjectName(QStringLiteral("matrixName"));
    m_order->setObjectName(QStringLiteral("matrixOrder"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name:"), m_name);
    fields->addRow(QStringLiteral("Order:"), m_order);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fields);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_recBar);
    m_recBar->Attach(m_grid);

    // textEdited fires only for user typing, not for setText, so LoadMatrix, RestoreOrder and
    // DeleteResidue do not re-enter these handlers.
    connect(m_name, &QLineEdit::textEdited, this, &CMatrixEditor::SetModified);
    connect(m_order, &QLineEdit::textEdited, this, &CMatrixEditor::OnOrderEdited);
    connect(&m_grid->Model(), &CMatrixModel::cellEdited, this, &CMatrixEditor::SetModified);
    connect(m_grid, &CMatrixGridCtrl::deleteRequested, this, &CMatrixEditor::DeleteResidue);
}

void CMatrixEditor::LoadMatrix(const CScoreMatrix& matrix) {
    // The grid reloads only after m_matrix is replaced, and the flag is cleared last, so loading
    // never counts as a change.
    m_matrix = matrix;
    m_loaded = matrix;
    m_name->setText(QString::fromStdString(matrix.Name()));
    m_order->setText(QString::fromLatin1(matrix.Alphabet()));
    m_grid->Model().Reload();
    m_modified = false;
}

void CMatrixEditor::StoreMatrix(CScoreMatrix& matrix) const {
    matrix = m_matrix;
    matrix.SetName(m_name->text().toStdString());
}

void CMatrixEditor::SetModified() {
    m_modified = true;
    // Constants of other scores would judge blocks wrongly: none is better than stale ones.
    if (SameStatisticsInputs(m_matrix, m_loaded))
        m_matrix.Statistics() = m_loaded.Statistics();
    else
        m_matrix.Statistics().Clear();
    emit modified();
}

bool CMatrixEditor::StatisticsDropped() const {
    // Reports a drop only if there was something to drop: a matrix loaded without statistics never
    // counts.
    return m_matrix.Statistics().IsEmpty() && !m_loaded.Statistics().IsEmpty();
}

void CMatrixEditor::RestoreOrder(int cursor) {
    // The caret goes back to where the edit began: behind the letters it added, before
    // those it removed.
    const int shift =
        static_cast<int>(m_matrix.Alphabet().size()) - static_cast<int>(m_order->text().size());
    m_order->setText(QString::fromLatin1(m_matrix.Alphabet()));
    m_order->setCursorPosition(
        std::clamp(cursor + shift, 0, static_cast<int>(m_order->text().size())));
}

void CMatrixEditor::OnOrderEdited(const QString& text) {
    // The caret is read before any message box or setText can move it.
    const int cursor = m_order->cursorPosition();
    const std::string letters = text.toStdString();
    const CMatrixOrderChange change = CompareOrder(m_matrix.Alphabet(), letters);
    if (change.refusal != CMatrixOrderChange::kAccepted) {
        CTcxMsgBox::Show(this, QString::fromStdString(OrderRefusalMessage(change.refusal)),
                         MB_OK | MB_ICONEXCLAMATION);
        RestoreOrder(cursor);
        return;
    }
    // No is the default button, and any answer other than Yes puts the old letters back.
    if (!change.removed.empty() &&
        CTcxMsgBox::Show(this, QString::fromStdString(DeleteResiduesQuestion(change.removed)),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                         QStringLiteral("Delete residue(s)")) != IDYES) {
        RestoreOrder(cursor);
        return;
    }
    // The grid is reloaded before SetModified, so the statistics comparison and the page's note
    // see the reordered matrix.
    m_matrix = ReorderedMatrix(m_matrix, letters);
    m_grid->Model().Reload();
    SetModified();
    // Focus and caret return to the field after any confirmation box took them.
    m_order->setFocus();
    m_order->setCursorPosition(cursor);
}

void CMatrixEditor::DeleteResidue(int index) {
    // An index outside the alphabet is ignored silently.
    if (index < 0 || index >= m_matrix.Size()) {
        return;
    }
    const std::string letter(1, m_matrix.Alphabet()[index]);
    if (CTcxMsgBox::Show(this, QString::fromStdString(DeleteResiduesQuestion(letter)),
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                         QStringLiteral("Delete residue")) != IDYES) {
        return;
    }
    m_matrix.DeleteLetters(static_cast<std::size_t>(index), letter);
    // The order text is rebuilt from the shortened alphabet, so field and grid agree.
    m_order->setText(QString::fromLatin1(m_matrix.Alphabet()));
    m_grid->Model().Reload();
    SetModified();
}
