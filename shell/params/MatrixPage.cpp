/*
 * Runs the matrix page. m_working is the page's matrix; it is loaded into the editor on the first
 * Activate. m_atEntry is the matrix as it was when the page was entered. When the editor is
 * loaded, every action that reads the matrix first stores the editor back into m_working, so file,
 * statistics and validation steps see the current edits. Leaving the page changed, or selecting a
 * file, passes the matrix's default cutoff to the parameters page. A note above the editor tells
 * whether statistics exist.
 */
#include "MatrixPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "BlockParamsPage.h"
#include "ColumnStatistics.h"
#include "MatrixEditor.h"
#include "SimBlockParameters.h"
#include "TcxMsgBox.h"
#include "params/FieldChecks.h"

namespace {

const char kMatrixFilter[] = "Text files(*.txt)";

// A function-local static: one chooser shared by every page, created on first use.
CMatrixPage::FileChooser& Chooser() {
    static CMatrixPage::FileChooser chooser;
    return chooser;
}

// The folder "matrices" beside the program.
QString MatrixFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("matrices"));
}

}  // namespace

void CMatrixPage::SetFileChooser(FileChooser chooser) {
    // An empty chooser makes ChooseFile fall back to the file dialogs.
    Chooser() = std::move(chooser);
}

// Both copies start as the given matrix; the editor stays empty until Reload fills it.
CMatrixPage::CMatrixPage(const CScoreMatrix& matrix, CBlockParamsPage& paramsPage, QWidget* parent)
    : QWidget(parent),
      m_working(matrix),
      m_atEntry(matrix),
      m_paramsPage(paramsPage),
      m_editor(new CMatrixEditor(this)),
      m_statisticsNote(new QLabel(this)) {
    auto* select = new QPushButton(QStringLiteral("&Select matrix..."), this);
    auto* save = new QPushButton(QStringLiteral("&Save matrix..."), this);
    auto* clear = new QPushButton(QStringLiteral("Clear matrix"), this);
    auto* statistics = new QPushButton(QStringLiteral("S&tatistics..."), this);
    statistics->setToolTip(
        QStringLiteral("Compute the significance constants lambda and K of this matrix for "
                       "blocks of 2 to 16 sequences"));
    select->setObjectName(QStringLiteral("selectMatrix"));
    statistics->setObjectName(QStringLiteral("matrixStatistics"));
    save->setObjectName(QStringLiteral("saveMatrix"));
    clear->setObjectName(QStringLiteral("clearMatrix"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(save);
    buttons->addWidget(clear);
    buttons->addWidget(statistics);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    m_statisticsNote->setObjectName(QStringLiteral("statisticsNote"));
    m_statisticsNote->setTextFormat(Qt::RichText);
    layout->addWidget(m_statisticsNote);
    layout->addWidget(m_editor, 1);
    // The note's link and the button both compute statistics; the href text is not looked at.
    connect(m_statisticsNote, &QLabel::linkActivated, this, &CMatrixPage::ComputeStatistics);
    connect(m_editor, &CMatrixEditor::modified, this, &CMatrixPage::UpdateStatisticsNote);
    connect(select, &QPushButton::clicked, this, &CMatrixPage::SelectMatrix);
    connect(save, &QPushButton::clicked, this, &CMatrixPage::SaveMatrix);
    connect(clear, &QPushButton::clicked, this, &CMatrixPage::ClearMatrix);
    connect(statistics, &QPushButton::clicked, this, &CMatrixPage::ComputeStatistics);
    // Before the first load the note describes m_working.
    UpdateStatisticsNote();
}

// Reports the range of sequence counts over the table's entries: entries for 2 through 16 give
// "blocks of 2 to 16 sequences".
QString CMatrixPage::StatisticsNote(const CScoreMatrix& matrix, bool dropped) {
    const CStatTable& table = matrix.Statistics();
    if (!table.IsEmpty()) {
        int fewest = table.Entries().front()->sequences;
        int most = fewest;
        for (const auto& entry : table.Entries()) {
            fewest = std::min(fewest, static_cast<int>(entry->sequences));
            most = std::max(most, static_cast<int>(entry->sequences));
        }
        return QStringLiteral(
                   "Statistics for blocks of %1 to %2 sequences: blocks are judged "
                   "by P.")
            .arg(fewest)
            .arg(most);
    }
    // The link is offered only when there are no statistics to show.
    const QString link = QStringLiteral(" <a href=\"statistics\">Compute them now</a>");
    if (dropped)
        return QStringLiteral(
                   "The scores changed: the statistics no longer hold and were "
                   "dropped, so P is n/a.") +
               link;
    return QStringLiteral("No statistics: P is n/a.") + link;
}

void CMatrixPage::UpdateStatisticsNote() {
    // Until loaded, the editor holds nothing, so m_working is the matrix to describe.
    const CScoreMatrix& shown = m_loaded ? m_editor->Matrix() : m_working;
    m_statisticsNote->setText(StatisticsNote(shown, m_loaded && m_editor->StatisticsDropped()));
}

void CMatrixPage::Activate() {
    // The load happens once; later activations keep the edits already in the editor.
    if (!m_loaded) {
        Reload();
    }
    // The snapshot on entry is what Deactivate compares with.
    m_atEntry = m_working;
}

void CMatrixPage::Deactivate() {
    if (!m_loaded) {
        return;
    }
    m_editor->StoreMatrix(m_working);
    // Only a changed matrix passes its cutoff on, so a cutoff typed on the parameters page
    // survives visits that change nothing.
    if (!m_working.Equals(m_atEntry)) {
        PassCutoff();
    }
}

bool CMatrixPage::Validate() {
    if (m_loaded) {
        m_editor->StoreMatrix(m_working);
    }
    // MatrixProblem names the reason, shown under the common invalid-matrix message.
    if (const std::optional<std::string> problem = MatrixProblem(m_working)) {
        CTcxMsgBox::Show(this,
                         QString::fromLatin1(kInvalidMatrixMessage) + QLatin1Char('\n') +
                             QString::fromStdString(*problem),
                         MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CMatrixPage::PassCutoff() {
    const std::optional<int> cutoff = m_working.DefaultCutoff();
    // A default below kMinCutoff is not passed, since the parameters page would refuse it.
    if (cutoff && *cutoff >= kMinCutoff) {
        m_paramsPage.SetCutoff(*cutoff);
    }
}

QString CMatrixPage::ChooseFile(bool save, const QString& proposed) {
    if (Chooser()) {
        // An empty path from the chooser means cancelled, as with the dialogs.
        return Chooser()(this, save, proposed);
    }
    const QString folder = MatrixFolder();
    if (save) {
        // The proposed name is placed in the matrices folder next to the program.
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save Matrix"),
                                            QDir(folder).filePath(proposed),
                                            QString::fromLatin1(kMatrixFilter));
    }
    return QFileDialog::getOpenFileName(this, QStringLiteral("Load Matrix"), folder,
                                        QString::fromLatin1(kMatrixFilter));
}

void CMatrixPage::Reload() {
    // Reloading the editor also clears its modified flag and makes this matrix the baseline for
    // its statistics.
    m_editor->LoadMatrix(m_working);
    m_loaded = true;
    UpdateStatisticsNote();
}

void CMatrixPage::OfferToSave() {
    // The editor is stored first so the question names the matrix as currently edited.
    if (!m_editor->IsModified()) {
        return;
    }
    m_editor->StoreMatrix(m_working);
    const QString question =
        QStringLiteral("Matrix '%1' has been modified! Do you want to save it?")
            .arg(QString::fromStdString(m_working.Name()));
    if (CTcxMsgBox::Show(this, question, MB_YESNO | MB_ICONQUESTION,
                         QStringLiteral("Save matrix")) == IDYES) {
        // A save that is refused or cancelled does not stop the caller's action.
        SaveMatrix();
    }
}

void CMatrixPage::SelectMatrix() {
    OfferToSave();
    const QString path = ChooseFile(false, QString());
    if (path.isEmpty()) {
        return;
    }
    // Edits are stored first because the copy below starts from m_working.
    if (m_loaded) {
        m_editor->StoreMatrix(m_working);
    }
    CScoreMatrix loaded = m_working;
    // The file is read into a copy, so a failed read leaves m_working and the editor untouched.
    if (!loaded.ReadTextFile(path.toStdString())) {
        CTcxMsgBox::Show(this,
                         QStringLiteral("'%1' is not a score matrix file:\n%2")
                             .arg(path, QString::fromStdString(loaded.LastError())),
                         MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_working = loaded;
    Reload();
    // A newly selected matrix always offers its default cutoff.
    PassCutoff();
}

bool CMatrixPage::SaveMatrix() {
    if (m_loaded) {
        m_editor->StoreMatrix(m_working);
    }
    // An invalid matrix is refused before the user is asked for a path.
    if (!Validate()) {
        return false;
    }
    const QString path =
        ChooseFile(true, QString::fromStdString(m_working.Name()) + QStringLiteral(".txt"));
    if (path.isEmpty()) {
        return false;
    }
    if (!m_working.WriteTextFile(path.toStdString())) {
        CTcxMsgBox::Show(this,
                         QStringLiteral("Error saving matrix '%1'\n%2")
                             .arg(path, QString::fromStdString(m_working.LastError())),
                         MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // After a successful write the saved matrix becomes the unmodified baseline.
    Reload();
    return true;
}

void CMatrixPage::ClearMatrix() {
    OfferToSave();
    // The offer to save comes before clearing, since the edits are lost afterwards.
    m_working.Clear();
    Reload();
}

bool CMatrixPage::ComputeStatistics() {
    if (m_loaded) {
        m_editor->StoreMatrix(m_working);
    }
    if (!Validate()) {
        return false;
    }
    constexpr int kSteps = 1000;
    // The computation reports progress as a fraction from 0 to 1, scaled to 1000 steps: 0.25 shows
    // as 250.
    QProgressDialog progress(QStringLiteral("Computing the statistics of matrix '%1'...")
                                 .arg(QString::fromStdString(m_working.Name())),
                             QStringLiteral("Cancel"), 0, kSteps, this);
    progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the dialog at once instead of after Qt's default delay.
    progress.setMinimumDuration(0);
    // The statistics are computed into a copy, so cancelling or failing leaves m_working
    // unchanged.
    CScoreMatrix computed = m_working;
    const CColumnStatisticsResult result = AddColumnStatistics(computed, [&](double done) {
        progress.setValue(static_cast<int>(done * kSteps));
        // Processing events lets the Cancel click be seen; returning false asks the computation to
        // stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.reset();
    // A cancel ends silently, with no message.
    if (result.cancelled) {
        return false;
    }
    if (result.constants.empty()) {
        CTcxMsgBox::Show(this,
                         QStringLiteral("Matrix '%1' has no statistics:\n%2")
                             .arg(QString::fromStdString(m_working.Name()),
                                  QString::fromStdString(result.error)),
                         MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_working = computed;
    // The reload makes the computed statistics the editor's baseline, so the note reports them.
    Reload();
    return true;
}
