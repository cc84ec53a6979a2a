/*
 * Builds the parameters page from a project record and writes the values back. Each field starts
 * as the record's value in text. Validate checks the fields in a fixed order and stops at the
 * first one it refuses. Apply parses the texts again with the same checks and dereferences the
 * results, so it relies on Validate having accepted those same texts.
 */
#include "BlockParamsPage.h"

#include <QFormLayout>
#include <charconv>

#include "QuilterParams.h"
#include "TcxMsgBox.h"
#include "params/FieldChecks.h"

namespace {

// Shows a refusal and puts the user back into the field.
bool Refuse(QLineEdit* field, const std::string& message) {
    // The caller returns this false directly, so a refusal ends Validate at the first bad field.
    CTcxMsgBox::Show(field, QString::fromStdString(message), MB_OK | MB_ICONEXCLAMATION);
    field->setFocus();
    // Selecting the whole refused text lets the next keystroke replace it instead of appending to
    // it.
    field->selectAll();
    return false;
}

}  // namespace

// std::to_chars with no precision writes the shortest text that parses back to the same double, so
// 0.1 gives "0.1". It writes no terminator, so the length comes from result.ptr.
QString CBlockParamsPage::NumberText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

// The expectation limit goes through NumberText rather than QString::number, whose default six
// significant digits could round the value and change it on the next Apply.
CBlockParamsPage::CBlockParamsPage(const CQuilterParams& params, QWidget* parent)
    : QWidget(parent),
      m_cutoff(new QLineEdit(QString::number(params.Cutoff()), this)),
      m_minSequences(new QLineEdit(QString::number(params.MinSequences()), this)),
      m_expectation(new QLineEdit(NumberText(params.ExpectationLimit()), this)) {
    // The object names let the fields be looked up by name.
    m_cutoff->setObjectName(QStringLiteral("cutoff"));
    m_minSequences->setObjectName(QStringLiteral("minSequences"));
    m_expectation->setObjectName(QStringLiteral("expectation"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Pairwise score cutoff:"), m_cutoff);
    form->addRow(QStringLiteral("Min. sequences per block:"), m_minSequences);
    form->addRow(QStringLiteral("Expectation value limit:"), m_expectation);
}

// The checks run cutoff, then minimum sequences, then expectation limit, so at most one message is
// shown per call.
bool CBlockParamsPage::Validate() {
    const CFieldCheck<std::int32_t> cutoff =
        CheckIntegerField(m_cutoff->text().toStdString(), kMinCutoff);
    if (!cutoff.value) {
        return Refuse(m_cutoff, cutoff.message);
    }
    const CFieldCheck<std::int32_t> minimum =
        CheckIntegerField(m_minSequences->text().toStdString(), kMinMinSequences);
    if (!minimum.value) {
        return Refuse(m_minSequences, minimum.message);
    }
    const CFieldCheck<double> limit = CheckExpectationField(m_expectation->text().toStdString());
    if (!limit.value) {
        return Refuse(m_expectation, limit.message);
    }
    return true;
}

// Each field is parsed again rather than cached from Validate, so the texts must not change in
// between.
void CBlockParamsPage::Apply(CQuilterParams& params) const {
    params.SetCutoff(*CheckIntegerField(m_cutoff->text().toStdString(), kMinCutoff).value);
    params.SetMinSequences(
        *CheckIntegerField(m_minSequences->text().toStdString(), kMinMinSequences).value);
    params.SetExpectationLimit(*CheckExpectationField(m_expectation->text().toStdString()).value);
}

// The new text is not checked here; it is checked like typed text at the next Validate.
void CBlockParamsPage::SetCutoff(int cutoff) {
    m_cutoff->setText(QString::number(cutoff));
}
