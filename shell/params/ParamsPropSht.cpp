/*
 * Builds the three-page parameters dialog and controls moving between its tabs and accepting it.
 * Each tab change goes through OnTabChanged: LeavePage asks whether the page being left lets the
 * user go, and EnterPage loads the matrix editor when that page comes into view. m_current records
 * the page in view apart from the tab widget, so a refused change can be turned back. accept
 * validates the matrix and Parameters pages in turn and only then applies all three pages to the
 * record. A static runner can replace exec so tests can drive the sheet.
 */
#include "ParamsPropSht.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "BlockColorPage.h"
#include "BlockParamsPage.h"
#include "MatrixPage.h"
#include "QuilterParams.h"

namespace {

// A function-local static, so the runner exists on first use; while it holds no target, Run falls
// back to exec.
CParamsPropSht::Runner& SheetRunner() {
    static CParamsPropSht::Runner runner;
    return runner;
}

}  // namespace

void CParamsPropSht::SetRunner(Runner runner) {
    SheetRunner() = std::move(runner);
}

// The initialisers run in declaration order: m_tabs must exist before the pages that take it as
// parent, and m_paramsPage before m_matrixPage, which keeps a reference to it for passing cutoffs.
CParamsPropSht::CParamsPropSht(CQuilterParams& params, QWidget* parent)
    : QDialog(parent),
      m_params(params),
      m_tabs(new QTabWidget(this)),
      m_paramsPage(new CBlockParamsPage(params, m_tabs)),
      m_colorPage(new CBlockColorPage(params, m_tabs)),
      m_matrixPage(new CMatrixPage(params.Matrix(), *m_paramsPage, m_tabs)) {
    setWindowTitle(QStringLiteral("Tiler Blocks parameters"));
    m_tabs->addTab(m_paramsPage, QStringLiteral("Parameters"));
    m_tabs->addTab(m_colorPage, QStringLiteral("Blocks' colors"));
    m_tabs->addTab(m_matrixPage, QStringLiteral("Score matrix"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CParamsPropSht::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CParamsPropSht::reject);
    // Connected only after the tabs are added, so the change to index 0 while the first tab goes
    // in never reaches OnTabChanged; m_current already starts at kParamsPage, which is 0.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CParamsPropSht::OnTabChanged);
    resize(760, 640);
}

CParamsPropSht::~CParamsPropSht() = default;

int CParamsPropSht::Run() {
    // A runner with a target replaces the modal loop, and its return value stands in for the
    // dialog result.
    return SheetRunner() ? SheetRunner()(*this) : exec();
}

void CParamsPropSht::SetActivePage(int page) {
    m_tabs->setCurrentIndex(page);
}

bool CParamsPropSht::LeavePage(int page) {
    switch (page) {
        case kParamsPage:
            return m_paramsPage->Validate();
        case kMatrixPage:
            // Deactivate cannot refuse, so leaving the matrix page always succeeds.
            m_matrixPage->Deactivate();
            return true;
        default:
            return true;
    }
}

void CParamsPropSht::EnterPage(int page) {
    if (page == kMatrixPage) {
        m_matrixPage->Activate();
    }
}

void CParamsPropSht::OnTabChanged(int index) {
    if (index == m_current) {
        return;
    }
    if (!LeavePage(m_current)) {
        // Blocking signals keeps the revert from re-entering OnTabChanged and running LeavePage on
        // the page that just refused.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_current);
        return;
    }
    // m_current changes only after the old page let go.
    m_current = index;
    EnterPage(index);
}

void CParamsPropSht::accept() {
    // The page in view is checked as on leaving it, except that OK on the matrix page leaves
    // the cutoff the Parameters page shows; then the matrix as a whole and the parameters
    // again, since leaving the matrix page earlier may have set a new cutoff.
    if (m_current != kMatrixPage && !LeavePage(m_current)) {
        return;
    }
    // The matrix is checked whichever page is in view.
    if (!m_matrixPage->Validate()) {
        SetActivePage(kMatrixPage);
        return;
    }
    if (!m_paramsPage->Validate()) {
        SetActivePage(kParamsPage);
        return;
    }
    // Reached only after both checks pass, so a refused OK leaves m_params as it was.
    m_paramsPage->Apply(m_params);
    m_colorPage->Apply(m_params);
    m_matrixPage->Apply(m_params.Matrix());
    QDialog::accept();
}
