#pragma once
// "Score matrix": the matrix editor over a working copy of the project's matrix, with buttons
// to load a matrix text file, save the matrix as one, clear it and compute its statistics.

#include <QWidget>
#include <functional>

#include "ScoreMatrix.h"

class CBlockParamsPage;
class CMatrixEditor;
class QLabel;
class QPushButton;

class CMatrixPage : public QWidget {
    Q_OBJECT
  public:
    // Chooses a matrix file to open (`save` false) or to write, proposing `proposed`; an empty
    // result means the user cancelled. Tests replace the file dialogs with it.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& proposed)>;
    static void SetFileChooser(FileChooser chooser);

    CMatrixPage(const CScoreMatrix& matrix, CBlockParamsPage& paramsPage,
                QWidget* parent = nullptr);

    // The page is shown: the editor is loaded with the working matrix the first time.
    void Activate();
    // The page is left for another: the editor's content becomes the working matrix, and a
    // matrix that changed gives the Parameters page its default cutoff.
    void Deactivate();
    // On OK: the editor's content must make a valid matrix, else the page says why.
    bool Validate();
    // The working matrix becomes the project's.
    void Apply(CScoreMatrix& matrix) const { matrix = m_working; }

    // "&Select matrix...", "&Save matrix..." and "Clear matrix".
    void SelectMatrix();
    bool SaveMatrix();
    void ClearMatrix();
    // "S&tatistics...": computes lambda and K for 2..16 sequences into the working matrix,
    // with a progress dialog that can cancel. False when cancelled or impossible.
    bool ComputeStatistics();

    // The line under the buttons on the statistics of `matrix` (rich text: it links to the
    // computation when there are none); `dropped` when an edit of the scores dropped them.
    static QString StatisticsNote(const CScoreMatrix& matrix, bool dropped);
    QLabel* StatisticsLabel() const { return m_statisticsNote; }

    const CScoreMatrix& Working() const { return m_working; }
    CMatrixEditor* Editor() const { return m_editor; }

  private:
    // Offers to save an edited matrix before it is replaced.
    void OfferToSave();
    // The working matrix into the editor, as a fresh start.
    void Reload();
    // The new matrix's default cutoff goes to the Parameters page when it has one.
    void PassCutoff();
    QString ChooseFile(bool save, const QString& proposed);
    // The statistics note for what the editor holds now.
    void UpdateStatisticsNote();

    CScoreMatrix m_working;
    // The working matrix when the page was last entered.
    CScoreMatrix m_atEntry;
    CBlockParamsPage& m_paramsPage;
    CMatrixEditor* m_editor;
    QLabel* m_statisticsNote;
    bool m_loaded = false;
};
