#pragma once
// "Tiler Blocks parameters": the project's search values, block colours and score matrix on
// three pages. The pages work on copies; OK writes every page back into the record, Cancel
// leaves it untouched. A page whose fields are refused keeps the user on it.

#include <QDialog>
#include <functional>

class CBlockColorPage;
class CBlockParamsPage;
class CMatrixPage;
class CQuilterParams;
class QTabWidget;

class CParamsPropSht : public QDialog {
    Q_OBJECT
  public:
    enum Page { kParamsPage = 0, kColorPage = 1, kMatrixPage = 2 };

    // Runs a sheet instead of exec(); tests press its buttons from it.
    using Runner = std::function<int(CParamsPropSht&)>;
    static void SetRunner(Runner runner);

    CParamsPropSht(CQuilterParams& params, QWidget* parent = nullptr);
    ~CParamsPropSht() override;

    // Shows the sheet modally (or through the runner); QDialog::Accepted after OK.
    int Run();

    CBlockParamsPage& ParamsPage() const { return *m_paramsPage; }
    CBlockColorPage& ColorPage() const { return *m_colorPage; }
    CMatrixPage& MatrixPage() const { return *m_matrixPage; }
    QTabWidget* Tabs() const { return m_tabs; }
    int CurrentPage() const { return m_current; }
    // Switches pages as a click on a tab does: refused when the page left keeps the user.
    void SetActivePage(int page);

    void accept() override;

  private:
    void OnTabChanged(int index);
    // Leaving a page; false when its fields keep the user on it.
    bool LeavePage(int page);
    void EnterPage(int page);

    CQuilterParams& m_params;
    QTabWidget* m_tabs;
    CBlockParamsPage* m_paramsPage;
    CBlockColorPage* m_colorPage;
    CMatrixPage* m_matrixPage;
    int m_current = kParamsPage;
};
