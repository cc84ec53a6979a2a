#pragma once
// "Parameters": the pairwise score cutoff, the minimum sequences per block and the expectation
// value limit of the project, edited as text and checked on leaving the page and on OK.

#include <QLineEdit>
#include <QWidget>

class CQuilterParams;

class CBlockParamsPage : public QWidget {
    Q_OBJECT
  public:
    explicit CBlockParamsPage(const CQuilterParams& params, QWidget* parent = nullptr);

    // Checks the fields in order; the first refused one shows its message and takes the
    // focus. True when all were taken.
    bool Validate();
    // Writes the three values into the record; call after Validate() succeeded.
    void Apply(CQuilterParams& params) const;
    // The cutoff field takes a new value (a new matrix's default cutoff).
    void SetCutoff(int cutoff);

    QLineEdit* CutoffEdit() const { return m_cutoff; }
    QLineEdit* MinSequencesEdit() const { return m_minSequences; }
    QLineEdit* ExpectationEdit() const { return m_expectation; }

    // The shortest text that reads back as exactly this number.
    static QString NumberText(double value);

  private:
    QLineEdit* m_cutoff;
    QLineEdit* m_minSequences;
    QLineEdit* m_expectation;
};
