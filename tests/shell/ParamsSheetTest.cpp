// The parameters sheet: every page's checks and messages, what OK writes back and that Cancel
// writes nothing, matrix files good and bad, and the document command that opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "BlockProject.h"
#include "CommandIds.h"
#include "MessageRecorder.h"
#include "QuilterDoc.h"
#include "QuilterParams.h"
#include "Settings.h"
#include "TcxMsgBox.h"
#include "params/BlockColorPage.h"
#include "params/BlockParamsPage.h"
#include "params/ColorListBox.h"
#include "params/FieldChecks.h"
#include "params/MatrixEditor.h"
#include "params/MatrixGridCtrl.h"
#include "params/MatrixPage.h"
#include "params/ParamsPropSht.h"

namespace {

// Folder of ready-made matrix files; the adjacent string literals join, so TB_TEST_DATA_DIR must
// expand to a string literal.
const QString kMatrices = QStringLiteral(TB_TEST_DATA_DIR "/matrices");

// Builds the record each fixture test starts from: cutoff 20, minimum 7, limit 0.01 and a
// two-colour palette, which the pages are expected to show back; the matrix is not touched, so it
// stays as a fresh CQuilterParams has it.
CQuilterParams Customised() {
    CQuilterParams params;
    params.SetCutoff(20);
    params.SetMinSequences(7);
    params.SetExpectationLimit(0.01);
    params.SetPalette({0x0000FF, 0x00FF00});
    return params;
}

// Each test gets a fresh record, a recorder that answers message boxes, a scripted file chooser
// and a temporary folder for matrix files the test writes.
class ParamsSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The chooser records the name it was offered and returns savePath for saves and openPath
        // for opens; an empty openPath plays a cancelled dialog.
        CMatrixPage::SetFileChooser([this](QWidget*, bool save, const QString& proposed) {
            proposals << proposed;
            return save ? savePath : openPath;
        });
    }
    // Removes the chooser so no later sheet calls a lambda that holds this destroyed fixture.
    void TearDown() override { CMatrixPage::SetFileChooser(nullptr); }

    // Writes text into the temporary folder and returns the full path, which tests hand to the
    // chooser through openPath.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, so the path is still returned and the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The QFile closes when it leaves scope here, so the text is on disk before any sheet
        // reads it.
        return path;
    }

    // Sheets edit this record in place; tests compare its TemplateBytes before and after to see
    // whether anything was written.
    CQuilterParams params = Customised();
    // Declared before the references below, which bind to its members and so need it built first;
    // its hook is live before any sheet exists.
    CMessageRecorder box;
    QStringList& messages = box.messages;
    QList<unsigned>& types = box.types;
    int& answer = box.answer;
    // Every name the chooser was offered, in order.
    QStringList proposals;
    QString openPath;
    QString savePath;
    QTemporaryDir folder;
};

using Bytes = std::vector<std::uint8_t>;

// A new sheet loads each page from the record: the three numbers as text, the palette, and the
// matrix name, residue order and one grid row per residue.
TEST_F(ParamsSheetTest, PagesShowTheRecord) {
    CParamsPropSht sheet(params);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Tiler Blocks parameters"));
    ASSERT_EQ(sheet.Tabs()->count(), 3);
    EXPECT_EQ(sheet.Tabs()->tabText(0), QStringLiteral("Parameters"));
    EXPECT_EQ(sheet.Tabs()->tabText(1), QStringLiteral("Blocks' colors"));
    EXPECT_EQ(sheet.Tabs()->tabText(2), QStringLiteral("Score matrix"));
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("20"));
    EXPECT_EQ(sheet.ParamsPage().MinSequencesEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(sheet.ParamsPage().ExpectationEdit()->text(), QStringLiteral("0.01"));
    EXPECT_EQ(sheet.ColorPage().BlockColours()->Colours(),
              (std::vector<std::uint32_t>{0x0000FF, 0x00FF00}));
    // The cube, as listed on the white window of the tests' platform.
    const CColorListBox& available = *sheet.ColorPage().AvailableColours();
    // 216 is six levels for each of red, green and blue. Index 1 is 0x330000 and index 36 gives
    // 0x000033 in a later test, so levels step by 0x33, the last step moves the high byte and red
    // sits in the low byte.
    ASSERT_EQ(available.count(), 216);
    EXPECT_EQ(available.ColourAt(0), 0x000000u);
    EXPECT_EQ(available.ColourAt(1), 0x330000u);
    EXPECT_EQ(available.ColourAt(215), 0xFFFFFFu);
    // The matrix page is made active before its editor is read.
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    const CMatrixEditor& editor = *sheet.MatrixPage().Editor();
    EXPECT_EQ(editor.NameEdit()->text(), QStringLiteral("blosum62mt"));
    EXPECT_EQ(editor.OrderEdit()->text(), QStringLiteral("ABCDEFGHIKLMNPQRSTVWXYZ"));
    // 23 rows, one for each letter of the order string.
    EXPECT_EQ(editor.Grid()->model()->rowCount(), 23);
}

// NumberText must write a limit so that parsing the text back gives the same double, bit for bit.
TEST(BlockParamsPage, ExpectationLimitsShowAsTheyReadBack) {
    EXPECT_EQ(CBlockParamsPage::NumberText(0.0001), QStringLiteral("0.0001"));
    EXPECT_EQ(CBlockParamsPage::NumberText(10), QStringLiteral("10"));
    // 0.1 + 0.2 needs all seventeen significant digits, 4.9e-324 is the smallest subnormal double,
    // and 1e-300 and 123456.789 cover far exponents and long mantissas.
    for (double value : {0.0001, 0.1 + 0.2, 2.5e-7, 1e-300, 123456.789, 4.9e-324}) {
        const QString text = CBlockParamsPage::NumberText(value);
        EXPECT_EQ(*CheckExpectationField(text.toStdString()).value, value) << text.toStdString();
    }
}

// Edits every page, including removing and adding colours, a grid score and clearing the whole
// matrix, then cancels; the record's bytes must be unchanged.
TEST_F(ParamsSheetTest, CancelWritesNothingWhateverThePagesHold) {
    const Bytes before = params.TemplateBytes();
    CParamsPropSht sheet(params);
    sheet.ParamsPage().CutoffEdit()->setText(QStringLiteral("40"));
    sheet.ParamsPage().ExpectationEdit()->setText(QStringLiteral("0.5"));
    sheet.SetActivePage(CParamsPropSht::kColorPage);
    emit sheet.ColorPage().BlockColours()->colorDoubleClicked(0);
    emit sheet.ColorPage().AvailableColours()->colorDoubleClicked(5);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixGridCtrl& grid = *sheet.MatrixPage().Editor()->Grid();
    // ASSERT because the final check means nothing if the grid did not take the edit.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 1), QStringLiteral("9")));
    sheet.MatrixPage().ClearMatrix();
    sheet.reject();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(params.TemplateBytes(), before);
}

// Visiting the matrix page and leaving it without an edit must not reset the cutoff, and OK on
// such a sheet raises no message.
TEST_F(ParamsSheetTest, OkWithoutChangesKeepsEveryValue) {
    const Bytes before = params.TemplateBytes();
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    sheet.SetActivePage(CParamsPropSht::kColorPage);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(params.TemplateBytes(), before);
    // On failure, prints all recorded messages joined by '|'.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Sets every kind of value at once and checks that OK writes each exactly as shown.
TEST_F(ParamsSheetTest, OkWritesExactlyWhatThePagesShow) {
    CParamsPropSht sheet(params);
    // Spaces around the number are allowed; the record gets 41.
    sheet.ParamsPage().CutoffEdit()->setText(QStringLiteral(" 41 "));
    sheet.ParamsPage().MinSequencesEdit()->setText(QStringLiteral("3"));
    sheet.ParamsPage().ExpectationEdit()->setText(QStringLiteral("2.5e-7"));
    sheet.SetActivePage(CParamsPropSht::kColorPage);
    CBlockColorPage& colours = sheet.ColorPage();
    // Appends the cube's colour 36 to the block list; the second double-click shows a palette may
    // hold the same colour twice.
    emit colours.AvailableColours()->colorDoubleClicked(36);  // red 51
    emit colours.AvailableColours()->colorDoubleClicked(36);  // the same colour again
    // Removes 0x0000FF, leaving 0x00FF00 and the two added copies, in the order checked below.
    emit colours.BlockColours()->colorDoubleClicked(0);       // the first colour goes
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixEditor& editor = *sheet.MatrixPage().Editor();
    editor.NameEdit()->setText(QStringLiteral("mine"));
    CMatrixModel& model = editor.Grid()->Model();
    // Row 0, column 1; the record then has 7 at (1, 0) as well, so setting one cell of the grid
    // sets its mirror too.
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("7")));
    // Still on the matrix page: OK takes the editor's matrix but no new cutoff from it.
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    // Still 41, not the matrix's default cutoff, because the sheet never left the matrix page
    // after the edit.
    EXPECT_EQ(params.Cutoff(), 41);
    EXPECT_EQ(params.MinSequences(), 3);
    EXPECT_DOUBLE_EQ(params.ExpectationLimit(), 2.5e-7);
    EXPECT_EQ(std::vector<std::uint32_t>(params.Palette().begin(), params.Palette().end()),
              (std::vector<std::uint32_t>{0x00FF00, 0x000033, 0x000033}));
    EXPECT_EQ(params.Matrix().Name(), "mine");
    EXPECT_EQ(params.Matrix().ScoreAt(0, 1), 7);
    EXPECT_EQ(params.Matrix().ScoreAt(1, 0), 7);
    // Everything else of the matrix is the old one.
    CScoreMatrix expected = CScoreMatrix::Default();
    // Built from the default so Equals checks that only the name and the two mirrored cells
    // changed.
    expected.SetName("mine");
    expected.SetScoreAt(0, 1, 7);
    expected.SetScoreAt(1, 0, 7);
    EXPECT_TRUE(params.Matrix().Equals(expected));
}

// Each bad value must be refused when leaving the parameters page and again on OK, with one
// warning, the field's whole text selected, and nothing written.
TEST_F(ParamsSheetTest, RefusedFieldsKeepThePageAndWriteNothing) {
    struct Case {
        // Index into the fields array built for each case below.
        int field;  // 0 cutoff, 1 minimum, 2 expectation limit
        const char* text;
        const char* message;
    };
    // The cutoff needs an integer of at least 1, the minimum an integer of at least 2, the limit a
    // number above 0; empty text, words, a fraction for the minimum and 1e999 for the limit are
    // refused too, and eleven nines, past the largest int, get a message naming both bounds.
    const Case cases[] = {
        {0, "0", "Please enter an integer >= 1"},
        {0, "-3", "Please enter an integer >= 1"},
        {0, "", "Please enter an integer >= 1"},
        {0, "abc", "Please enter an integer >= 1"},
        {0, "99999999999", "Please enter an integer between 1 and 2147483647"},
        {1, "1", "Please enter an integer >= 2"},
        {1, "2.5", "Please enter an integer >= 2"},
        {2, "-0.1", "Please enter a positive number"},
        {2, "0", "Please enter a positive number"},
        {2, "", "Please enter a positive number"},
        {2, "lots", "Please enter a positive number"},
        {2, "1e999", "Please enter a positive number"},
    };
    const Bytes before = params.TemplateBytes();
    for (const Case& c : cases) {
        // Cleared per case because the recorder lives for the whole test and would otherwise keep
        // earlier cases' warnings.
        messages.clear();
        types.clear();
        // A fresh sheet per case from the unchanged record, so one case's refused text cannot
        // carry into the next.
        CParamsPropSht sheet(params);
        QLineEdit* fields[] = {sheet.ParamsPage().CutoffEdit(),
                               sheet.ParamsPage().MinSequencesEdit(),
                               sheet.ParamsPage().ExpectationEdit()};
        fields[c.field]->setText(QString::fromLatin1(c.text));
        // The switch is refused: both the sheet's own page and the tab bar stay on the parameters
        // page.
        sheet.SetActivePage(CParamsPropSht::kColorPage);
        EXPECT_EQ(sheet.CurrentPage(), CParamsPropSht::kParamsPage) << c.text;
        EXPECT_EQ(sheet.Tabs()->currentIndex(), CParamsPropSht::kParamsPage) << c.text;
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)}) << c.text;
        // value(0) gives 0 on an empty list, so a missing box fails here instead of indexing out
        // of range; the recorder answered this OK-only box with IDOK.
        EXPECT_EQ(types.value(0), MB_OK | MB_ICONEXCLAMATION);
        // The whole field is selected, so typing replaces the refused text.
        EXPECT_EQ(fields[c.field]->selectedText(), fields[c.field]->text()) << c.text;
        // OK runs the same check and does not close the sheet as accepted either.
        sheet.accept();
        EXPECT_NE(sheet.result(), QDialog::Accepted) << c.text;
        EXPECT_EQ(params.TemplateBytes(), before) << c.text;
    }
}

// Uses real mouse events rather than emitted signals, so the list's own double-click handling is
// covered too.
TEST_F(ParamsSheetTest, DoubleClicksMoveColoursBetweenTheLists) {
    CParamsPropSht sheet(params);
    // Item rectangles are only valid click targets once the window is shown and exposed and events
    // after the page switch are processed.
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.SetActivePage(CParamsPropSht::kColorPage);
    QApplication::processEvents();
    CColorListBox& available = *sheet.ColorPage().AvailableColours();
    CColorListBox& blocks = *sheet.ColorPage().BlockColours();
    const auto doubleClick = [](CColorListBox& list, int row) {
        // Scrolled first because row 100 may lie below the visible part of the list.
        list.scrollToItem(list.item(row));
        // As the window system delivers it: a click, then the second press as a double click.
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    };
    // 100 = 2 x 36 + 4 x 6 + 4: levels 2, 4 and 4 are 102, 204 and 204, stored with red in the low
    // byte as 0xCCCC66 and appended after the record's two colours.
    doubleClick(available, 100);  // red level 2, green 4, blue 4: 102, 204, 204
    EXPECT_EQ(blocks.Colours(), (std::vector<std::uint32_t>{0x0000FF, 0x00FF00, 0xCCCC66}));
    doubleClick(blocks, 0);
    EXPECT_EQ(blocks.Colours(), (std::vector<std::uint32_t>{0x00FF00, 0xCCCC66}));
    // Taking a colour does not remove it from the cube.
    EXPECT_EQ(available.count(), 216);
    sheet.accept();
    // What OK writes is exactly the block list as the user left it.
    EXPECT_EQ(std::vector<std::uint32_t>(params.Palette().begin(), params.Palette().end()),
              blocks.Colours());
}

TEST_F(ParamsSheetTest, EmptyingTheBlockColoursGivesAnEmptyPalette) {
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kColorPage);
    // Index 1 first: removing 0 first would leave a single colour, and index 1 would then not
    // exist.
    emit sheet.ColorPage().BlockColours()->colorDoubleClicked(1);
    emit sheet.ColorPage().BlockColours()->colorDoubleClicked(0);
    EXPECT_EQ(sheet.ColorPage().BlockColours()->count(), 0);
    sheet.accept();
    EXPECT_TRUE(params.Palette().empty());
    // With no colours, asking for any block's colour gives kEmptyPaletteColour.
    EXPECT_EQ(params.BlockColour(3), CQuilterParams::kEmptyPaletteColour);
}

// Loading a matrix file puts its default cutoff in the parameters field at once, without leaving
// the page, and OK keeps both.
TEST_F(ParamsSheetTest, ASelectedMatrixSetsTheCutoffAtOnce) {
    openPath = kMatrices + QStringLiteral("/blosum80mt.txt");
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    // The chooser returns openPath, so no dialog appears.
    sheet.MatrixPage().SelectMatrix();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("48"));
    EXPECT_EQ(sheet.MatrixPage().Editor()->NameEdit()->text(), QStringLiteral("blosum80mt"));
    sheet.accept();
    EXPECT_EQ(params.Cutoff(), 48);
    EXPECT_TRUE(params.Matrix().Equals(CScoreMatrix("blosum80mt")));
}

// Only an edit made on the matrix page makes leaving it set the cutoff field; without one the
// user's 20 stays.
TEST_F(ParamsSheetTest, LeavingTheMatrixPageAfterAnEditSetsTheDefaultCutoff) {
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    // Leaving without a change keeps the cutoff the user had.
    sheet.SetActivePage(CParamsPropSht::kParamsPage);
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("20"));
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixModel& model = sheet.MatrixPage().Editor()->Grid()->Model();
    // Row 3, column 2 set to 15; the expected 45 is three times that score, as 11 gives 33 and 2
    // gives 6 in the one-letter and 255-letter files later.
    ASSERT_TRUE(model.setData(model.index(3, 2), QStringLiteral("15")));
    // Leaving for the colour page applies it too, not only a return to the parameters page.
    sheet.SetActivePage(CParamsPropSht::kColorPage);
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("45"));
}

// The label tracks whether the scores still match those the statistics were made for, and OK drops
// statistics that no longer fit.
TEST_F(ParamsSheetTest, ThePageSaysWhenAnEditDroppedTheStatistics) {
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixPage& page = sheet.MatrixPage();
    QLabel* note = page.StatisticsLabel();
    EXPECT_EQ(
        note->text(),
        QStringLiteral("Statistics for blocks of 2 to 16 sequences: blocks are judged by P."));
    CMatrixModel& model = page.Editor()->Grid()->Model();
    const QModelIndex cell = model.index(0, 0);  // A against A
    // Remembers the cell's text so the edit can be undone below.
    const QString before = cell.data().toString();
    ASSERT_TRUE(model.setData(cell, QStringLiteral("3")));
    // After a change the note says so and carries a link.
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("The scores changed")))
        << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("<a href="))) << note->text().toStdString();
    // Putting the old score back brings the statistics text back, so the label compares scores
    // rather than counting edits.
    ASSERT_TRUE(model.setData(cell, before));
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Statistics for blocks")));
    // Edited again so the accepted matrix differs from the one its statistics belong to.
    ASSERT_TRUE(model.setData(cell, QStringLiteral("3")));
    // What OK keeps has no statistics: the project's blocks read n/a, not a stale P.
    sheet.accept();
    EXPECT_EQ(params.Matrix().ScoreAt(0, 0), 3);
    EXPECT_TRUE(params.Matrix().Statistics().IsEmpty());

    // A matrix that never had statistics is offered them, with no word of a change.
    CParamsPropSht second(params);
    // Built from the record just written, whose matrix now has no statistics.
    second.SetActivePage(CParamsPropSht::kMatrixPage);
    QLabel* secondNote = second.MatrixPage().StatisticsLabel();
    EXPECT_TRUE(secondNote->text().startsWith(QStringLiteral("No statistics: P is n/a.")));
    // Its link computes them (a small matrix, computed at once).
    openPath = Write(QStringLiteral("small.txt"), " A  R  N\nA  4 -4 -4\nR -4  5 -4\nN -4 -4  6\n");
    second.MatrixPage().SelectMatrix();
    // Emitting linkActivated with "statistics" does what a click on the link does; the 15 entries
    // are block sizes 2 to 16.
    emit secondNote->linkActivated(QStringLiteral("statistics"));
    // Working() is the page's matrix, not the record's, which only changes on OK.
    EXPECT_EQ(second.MatrixPage().Working().Statistics().Count(), 15u);
    EXPECT_TRUE(secondNote->text().startsWith(QStringLiteral("Statistics for blocks of 2 to 16")));
}

// A matrix that fails validation, empty or with a cutoff below 1, blocks OK with one message and
// takes the sheet back to the matrix page.
TEST_F(ParamsSheetTest, AnInvalidMatrixKeepsTheSheetOpen) {
    const Bytes before = params.TemplateBytes();
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    // The default matrix is unmodified, so clearing asks nothing; the single message counted below
    // comes from OK.
    sheet.MatrixPage().ClearMatrix();
    EXPECT_EQ(sheet.MatrixPage().Editor()->Grid()->model()->rowCount(), 0);
    sheet.SetActivePage(CParamsPropSht::kParamsPage);
    // A cleared matrix has no default cutoff: the field keeps its value.
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("20"));
    // The sheet is on the parameters page here; the refusal returns it to the matrix page.
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.CurrentPage(), CParamsPropSht::kMatrixPage);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Score matrix is not valid.\n")));
    // Scores that would give a cutoff below 1 are refused the same way.
    messages.clear();
    openPath = kMatrices + QStringLiteral("/idmat.txt");
    // The cleared matrix holds no edits, so loading adds no message before the count below.
    sheet.MatrixPage().SelectMatrix();
    CMatrixModel& model = sheet.MatrixPage().Editor()->Grid()->Model();
    // Sets every diagonal score to 0, which the refusal message below ties to a cutoff under 1.
    for (int i = 0; i < model.rowCount(); ++i) {
        ASSERT_TRUE(model.setData(model.index(i, i), QStringLiteral("0")));
    }
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("at least 1"))) << messages[0].toStdString();
    // Neither refusal wrote to the record.
    EXPECT_EQ(params.TemplateBytes(), before);
}

// Every unreadable file gives one message naming the path and a reason, and leaves the working
// matrix, residue order and cutoff as they were.
TEST_F(ParamsSheetTest, BadMatrixFilesChangeNothing) {
    // A two-letter header that the bad rows below follow.
    const QByteArray header = " A  R\n";
    QByteArray tooWide = "  ";
    // 256 letters: more than one-byte residue codes can name.
    for (int i = 0; i < 256; ++i) {
        tooWide += "A ";
    }
    // In order: empty, comments only, a non-number score, a missing row, a row with a third score,
    // a single score of 0, too many letters, and a file that does not exist.
    const QStringList bad = {
        Write("nothing.txt", ""),
        Write("comments.txt", "# only a comment\n\n"),
        Write("damaged.txt", header + "A 4 -1\nR -1 x\n"),
        Write("short.txt", header + "A 4 -1\n"),
        Write("nonsquare.txt", header + "A 4 -1 0\nR -1 5 0\n"),
        Write("zero.txt", "A\nA 0\n"),
        Write("wide.txt", tooWide + "\n"),
        folder.filePath("missing.txt"),
    };
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixEditor& editor = *sheet.MatrixPage().Editor();
    // The same sheet throughout, so each failure must leave the default matrix the next pass
    // expects.
    for (const QString& path : bad) {
        messages.clear();
        openPath = path;
        sheet.MatrixPage().SelectMatrix();
        ASSERT_EQ(messages.size(), 1) << path.toStdString();
        EXPECT_TRUE(
            messages[0].startsWith(QStringLiteral("'%1' is not a score matrix file:\n").arg(path)))
            << messages[0].toStdString();
        // A reason must follow the fixed opening.
        EXPECT_GT(messages[0].size(), path.size() + 30) << "a reason follows";
        EXPECT_TRUE(sheet.MatrixPage().Working().Equals(CScoreMatrix::Default()));
        EXPECT_EQ(editor.OrderEdit()->text(), QStringLiteral("ABCDEFGHIKLMNPQRSTVWXYZ"));
        EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("20"));
    }
    // A cancelled file dialog does nothing at all.
    messages.clear();
    // An empty openPath is the cancelled chooser.
    openPath.clear();
    sheet.MatrixPage().SelectMatrix();
    EXPECT_TRUE(messages.isEmpty());
    sheet.reject();
    // The sheet was cancelled, so the record keeps its untouched matrix.
    EXPECT_TRUE(params.Matrix().Equals(CScoreMatrix::Default()));
}

// The one-letter file and the 255-letter file both load, while the 256-letter file above is
// refused.
TEST_F(ParamsSheetTest, OneLetterAnd255LetterMatricesLoad) {
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    openPath = Write("one.txt", "W\nW 11\n");
    sheet.MatrixPage().SelectMatrix();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(sheet.MatrixPage().Editor()->Grid()->model()->rowCount(), 1);
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("33"));
    // 255 letters (repeating the few a header may hold) is the most a matrix can have.
    const QByteArray symbols = "ABCDEFGHIKLMNPQRSTVWXYZ";
    QByteArray text = " ";
    for (int i = 0; i < 255; ++i) {
        text += ' ';
        text += symbols[i % symbols.size()];
    }
    text += '\n';
    // Each row starts with its letter, then 2 on the diagonal and 0 elsewhere.
    for (int row = 0; row < 255; ++row) {
        text += symbols[row % symbols.size()];
        for (int column = 0; column < 255; ++column) {
            text += row == column ? " 2" : " 0";
        }
        text += '\n';
    }
    openPath = Write("many.txt", text);
    sheet.MatrixPage().SelectMatrix();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(sheet.MatrixPage().Editor()->Grid()->model()->rowCount(), 255);
    // 6 is three times the diagonal score 2, as 33 is three times 11 above.
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("6"));
    sheet.accept();
    EXPECT_EQ(params.Matrix().Size(), 255);
    EXPECT_EQ(params.Cutoff(), 6);
}

// Clearing an edited matrix asks whether to save, Yes saves under the offered name, and the file
// reads back as the edit.
TEST_F(ParamsSheetTest, SavesTheEditedMatrixAndAsksBeforeReplacingIt) {
    savePath = folder.filePath(QStringLiteral("edited.txt"));
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixEditor& editor = *sheet.MatrixPage().Editor();
    ASSERT_TRUE(
        editor.Grid()->Model().setData(editor.Grid()->Model().index(2, 2), QStringLiteral("12")));
    EXPECT_TRUE(editor.IsModified());
    // Clearing asks first; Yes saves under the proposed name.
    answer = IDYES;
    sheet.MatrixPage().ClearMatrix();
    EXPECT_EQ(messages.value(0),
              QStringLiteral("Matrix 'blosum62mt' has been modified! Do you want to save it?"));
    EXPECT_EQ(types.value(0), MB_YESNO | MB_ICONQUESTION);
    // The offer is the matrix name plus .txt; the chooser then returns savePath.
    EXPECT_EQ(proposals, QStringList{QStringLiteral("blosum62mt.txt")});
    EXPECT_FALSE(editor.IsModified());
    // The clear still happens after the save, leaving no valid matrix.
    EXPECT_FALSE(sheet.MatrixPage().Working().IsValid());
    // What was saved reads back as the edited matrix.
    CScoreMatrix saved;
    ASSERT_TRUE(saved.ReadTextFile(savePath.toStdString())) << saved.LastError();
    CScoreMatrix expected = CScoreMatrix::Default();
    expected.SetScoreAt(2, 2, 12);
    // The saved file reads back named after its own file, edited, rather than blosum62mt.
    expected.SetName("edited");
    EXPECT_TRUE(saved.Equals(expected));
    // An unmodified matrix is replaced without a question.
    messages.clear();
    // Nothing is modified after the clear, so opening replaces it without asking; 36 is three
    // times the 12 put at (2, 2).
    openPath = savePath;
    sheet.MatrixPage().SelectMatrix();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(sheet.ParamsPage().CutoffEdit()->text(), QStringLiteral("36"));
}

// The save fails because the folder does not exist; the edit and its modified state stay.
TEST_F(ParamsSheetTest, AFailedSaveSaysSoAndKeepsTheEdits) {
    savePath = folder.filePath(QStringLiteral("no/such/folder/m.txt"));
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixEditor& editor = *sheet.MatrixPage().Editor();
    ASSERT_TRUE(
        editor.Grid()->Model().setData(editor.Grid()->Model().index(0, 0), QStringLiteral("8")));
    // SaveMatrix returns false and raises exactly one error message.
    EXPECT_FALSE(sheet.MatrixPage().SaveMatrix());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error saving matrix '%1'\n").arg(savePath)));
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(editor.Matrix().ScoreAt(0, 0), 8);
}

// A plain test with its own document; the sheet runs through a runner hook instead of a modal
// dialog.
TEST(ParamsSheetCommand, TheDocumentOpensTheSheetAndMarksItselfModifiedOnOk) {
    CSettings settings;
    CQuilterDoc doc(settings);
    CCommandState state;
    // Returns true for a command the document handles and fills in state.
    ASSERT_TRUE(doc.UpdateCommand(ID_BLOCKS_SETUP, state));
    EXPECT_TRUE(state.enabled);
    const Bytes before = doc.Project()->Params().TemplateBytes();
    int shown = 0;
    // Stands in for showing the sheet: counts calls, changes a field and cancels, returning the
    // result as the document receives it.
    CParamsPropSht::SetRunner([&](CParamsPropSht& sheet) {
        ++shown;
        sheet.ParamsPage().MinSequencesEdit()->setText(QStringLiteral("9"));
        sheet.reject();
        return sheet.result();
    });
    doc.RunCommand(ID_BLOCKS_SETUP);
    EXPECT_EQ(shown, 1);
    // Cancel leaves the document unmodified and the record unchanged even though a field was
    // edited.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Project()->Params().TemplateBytes(), before);
    // OK without changes still marks the project modified.
    CParamsPropSht::SetRunner([](CParamsPropSht& sheet) {
        sheet.accept();
        return sheet.result();
    });
    // OK without changes: the record's bytes stay the same, yet the document counts as modified.
    doc.RunCommand(ID_BLOCKS_SETUP);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Project()->Params().TemplateBytes(), before);
    // Clears the hook so later sheets are not run by this lambda, which refers to locals of this
    // test.
    CParamsPropSht::SetRunner(nullptr);
}

}  // namespace

// Statistics are computed into the working matrix by the page's button, kept on OK, abandoned when
// the progress dialog is cancelled, and refused with a reason for a matrix whose expected score is
// not negative.
TEST_F(ParamsSheetTest, StatisticsAreComputedIntoTheMatrixAndCanBeCancelled) {
    openPath = Write(QStringLiteral("small.txt"), " A  R  N\nA  4 -4 -4\nR -4  5 -4\nN -4 -4  6\n");
    CParamsPropSht sheet(params);
    sheet.SetActivePage(CParamsPropSht::kMatrixPage);
    CMatrixPage& page = sheet.MatrixPage();
    page.SelectMatrix();
    ASSERT_TRUE(page.Working().Statistics().IsEmpty());
    // Found by object name, so renaming the button breaks this test.
    auto* button = page.findChild<QPushButton*>(QStringLiteral("matrixStatistics"));
    ASSERT_NE(button, nullptr);
    // Shown, so that the button has the size a click needs.
    sheet.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const CStatTable& table = page.Working().Statistics();
    // 15 entries, one per block size from 2 to 16.
    ASSERT_EQ(table.Count(), 15u);
    double lambda2 = 0, k2 = 0, lambda16 = 0, k16 = 0;
    ASSERT_TRUE(table.Lookup(2, lambda2, k2));
    ASSERT_TRUE(table.Lookup(16, lambda16, k16));
    // Lambda for blocks of 2 is larger than for 16, and K stays positive.
    EXPECT_GT(lambda2, lambda16);
    EXPECT_GT(k16, 0);
    // Kept when the sheet is accepted.
    sheet.accept();
    // OK copies the working matrix with its table into the record.
    EXPECT_EQ(params.Matrix().Statistics().Count(), 15u);

    // Cancelling the progress dialog of a long computation leaves the matrix as it was.
    CParamsPropSht second(params);
    second.SetActivePage(CParamsPropSht::kMatrixPage);
    // A full-size matrix, whose computation runs long enough to show a progress dialog.
    openPath = kMatrices + QStringLiteral("/blosum62mt.txt");
    second.MatrixPage().SelectMatrix();
    // A zero-delay timer fires only once events are processed, which happens inside
    // ComputeStatistics while the dialog is up; findChild guards against there being none yet.
    QTimer::singleShot(0, &second, [&second] {
        if (auto* progress = second.findChild<QProgressDialog*>())
            progress->cancel();
    });
    // Returns false on cancel and leaves no partial table.
    EXPECT_FALSE(second.MatrixPage().ComputeStatistics());
    EXPECT_TRUE(second.MatrixPage().Working().Statistics().IsEmpty());

    // A matrix whose expected score is not negative has none, and the page says why.
    openPath = kMatrices + QStringLiteral("/idmat.txt");
    second.MatrixPage().SelectMatrix();
    EXPECT_FALSE(second.MatrixPage().ComputeStatistics());
    // The count covers the whole test, so the click and the cancelled run must have raised no
    // message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("not negative"))) << messages[0].toStdString();
}
