// The molecule browser: folders and their description, the molecule selection made with the
// mouse and keys, the folder commands, Delete with its answers, Rename, Add Sequence, Find,
// links, printing rows and what the rows look like.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <fstream>

#include "CommandIds.h"
#include "cli/CliRun.h"
#include "project/ProjectFixtures.h"
#include "text/Anchors.h"
#include "text/TextPane.h"

namespace {

// A minimal document over a project it does not own. It counts ProjectChanged calls, keeps the
// last modified flag, and hands each change straight back to the sending pane's OnUpdate with the
// same hint so the pane rebuilds.
class CCountingDocument : public IPaneDocument {
  public:
    explicit CCountingDocument(CBlockProject* project) : m_project(project) {}
    CBlockProject* Project() const override { return m_project; }
    void SetModifiedFlag(bool modified) override { this->modified = modified; }
    void ProjectChanged(CPaneView* sender, int hint) override {
        ++changes;
        sender->OnUpdate(sender, hint);
    }
    int changes = 0;
    bool modified = false;

  private:
    CBlockProject* m_project;
};

class TextPaneTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the directory exists before the project and the
    // document takes the project's address. SetUp later assigns into m_project rather than
    // replacing it, so that pointer stays valid.
    TextPaneTest() : m_dir("text_pane"), m_document(&m_project) {}

    void SetUp() override {
        // The project holds three molecules, ALPHA and BETA of 12 residues and GAMMA of 6, each
        // shown as a closed folder on one row.
        m_project =
            ProjectWith(m_dir, ">ALPHA\nmkvlaaggstwq\n>BETA\nmkvlggstwqkr\n>GAMMA\naamkvw\n");
        m_pane.SetDocument(&m_document);
        // Messages and opened links are collected instead of shown, and the opener reports
        // success.
        m_pane.SetMessageShow([this](const QString& text) { m_messages << text; });
        m_pane.SetLinkOpener([this](const QString& href) {
            m_links << href;
            return true;
        });
        m_pane.resize(600, 400);
        m_pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_pane));
        m_pane.OnUpdate(nullptr, kHintAll);
    }

    QWidget* Viewport() { return m_pane.Area()->viewport(); }
    const CTextOutline& Outline() { return m_pane.Outline(); }
    // A point on the text of `row`.
    QPoint OnRow(int row, int x = 120) { return {x, RowTop(row) + RowHeight() / 2}; }
    // Row tops count from the first visible row at a uniform line height: for row 5, first visible
    // row 2 and height 18, the top is 54. Rows above the view get negative tops.
    int RowTop(int row) { return (row - m_pane.Area()->FirstVisibleRow()) * RowHeight(); }
    // PrintableRows returns the interface, so the helpers cast it to CTextRows to reach its line
    // height and folder boxes.
    int RowHeight() { return static_cast<const CTextRows*>(m_pane.PrintableRows())->LineHeight(); }
    QPoint BoxOf(int row) {
        const auto* rows = static_cast<const CTextRows*>(m_pane.PrintableRows());
        // The folder box is given relative to its row, so it is moved down to the row's top before
        // its centre is taken.
        return rows->FolderBox(row).translated(0, RowTop(row)).center();
    }
    // Only rows present in the outline, meaning those under open folders, are searched, by exact
    // text; -1 means there was no match.
    int RowOfText(const std::string& text) {
        for (int r = 0; r < Outline().RowCount(); ++r) {
            if (Outline().Row(r).paragraph->text == text)
                return r;
        }
        return -1;
    }
    bool Enabled(int id) {
        // UpdateCommand must claim the command or the check fails; the state's enabled flag is
        // then returned.
        CCommandState state;
        EXPECT_TRUE(m_pane.UpdateCommand(id, state)) << id;
        return state.enabled;
    }

    CScratchDir m_dir;
    CBlockProject m_project;
    CCountingDocument m_document;
    CBlockTextView m_pane;
    QStringList m_messages;
    QStringList m_links;
};

TEST_F(TextPaneTest, FoldersOpenWithTheMouseAndKeysAndShowTheDescription) {
    ASSERT_EQ(Outline().RowCount(), 3);
    // Each molecule row shows the molecule's name with its length in parentheses.
    EXPECT_EQ(Outline().Row(0).paragraph->text, "ALPHA (12)");
    // Opening BETA's folder puts its children right after it, so row 2 becomes its first group.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, BoxOf(1));
    EXPECT_TRUE(Outline().IsOpen(1));
    EXPECT_EQ(Outline().Row(2).paragraph->text, "General Description");
    EXPECT_GE(RowOfText("Protein 12 AA"), 0);
    EXPECT_GE(RowOfText("Analysis"), 0);
    // The box click did not select anything; Left on the open folder closes it again.
    EXPECT_EQ(m_pane.SelectedCount(), 0);
    // With the focus on BETA's folder, Left closes it and Right opens it again.
    m_pane.Area()->SetFocusRow(1);
    QTest::keyClick(m_pane.Area(), Qt::Key_Left);
    EXPECT_FALSE(Outline().IsOpen(1));
    QTest::keyClick(m_pane.Area(), Qt::Key_Right);
    EXPECT_TRUE(Outline().IsOpen(1));
    // Down moves into the folder and the selection follows the focus's molecule.
    QTest::keyClick(m_pane.Area(), Qt::Key_Down);
    EXPECT_EQ(m_pane.Area()->FocusRow(), 2);
    EXPECT_EQ(m_pane.SelectedMolecules(), std::vector<std::string>{"BETA"});
    // Left from a line inside goes to its folder.
    QTest::keyClick(m_pane.Area(), Qt::Key_Down);
    QTest::keyClick(m_pane.Area(), Qt::Key_Left);
    EXPECT_EQ(m_pane.Area()->FocusRow(), 2);
}

TEST_F(TextPaneTest, ClicksSelectMoleculesAsTheProgramsSelection) {
    // Four clicks give four selection changes: a plain click, a Shift range, a Ctrl toggle and a
    // plain click again.
    QSignalSpy changed(&m_pane, &CBlockTextView::selectionChanged);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, OnRow(0));
    // Shift extends the selection from ALPHA's row to GAMMA's, taking in BETA between them.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, OnRow(2));
    EXPECT_EQ(m_pane.SelectedMolecules(), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
    // Ctrl toggles BETA alone out of the range.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, OnRow(1));
    EXPECT_EQ(m_pane.SelectedMolecules(), (std::vector<std::string>{"ALPHA", "GAMMA"}));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, OnRow(1));
    EXPECT_EQ(m_pane.SelectedMolecules(), std::vector<std::string>{"BETA"});
    EXPECT_EQ(changed.count(), 4);
    // The same selection again sends nothing.
    m_pane.SelectMolecules({"BETA"});
    EXPECT_EQ(changed.count(), 4);
    // An update keeps the selection and the open folders.
    m_pane.RunCommand(ID_TOGGLE_FOLDER);
    m_pane.OnUpdate(nullptr, kHintAll);
    EXPECT_EQ(m_pane.SelectedMolecules(), std::vector<std::string>{"BETA"});
    EXPECT_TRUE(Outline().IsOpen(Outline().MoleculeRow(1)));
}

TEST_F(TextPaneTest, DeleteAsksForEachMoleculeUnlessYesToAll) {
    QStringList questions;
    std::vector<bool> several;
    std::vector<CBlockTextView::DeleteAnswer> answers;
    // The prompt takes answers from the front of a queue. It records each question and whether it
    // was asked about several molecules.
    m_pane.SetDeletePrompt([&](const QString& question, bool many) {
        questions << question;
        several.push_back(many);
        const auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    // With nothing selected Delete is disabled, and with two molecules selected its text gives the
    // count.
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
    m_pane.SelectMolecules({"ALPHA", "GAMMA"});
    CCommandState state;
    m_pane.UpdateCommand(ID_EDIT_DELETE, state);
    EXPECT_EQ(state.text, "&Delete 2 molecules from Project");

    // No To All at the first question stops: nothing deleted, the document untouched.
    answers = {CBlockTextView::kDeleteNoToAll};
    // No To All at the first question stops everything: no molecule is deleted, no ProjectChanged
    // is sent and the document stays unmodified.
    m_pane.RunCommand(ID_EDIT_DELETE);
    EXPECT_EQ(m_project.MoleculeCount(), 3);
    EXPECT_EQ(m_document.changes, 0);
    EXPECT_FALSE(m_document.modified);

    // No keeps ALPHA and goes on; Yes deletes GAMMA.
    answers = {CBlockTextView::kDeleteNo, CBlockTextView::kDeleteYes};
    // No skips ALPHA, and the next question, about GAMMA, gets Yes. One molecule goes, with one
    // change sent to the document.
    m_pane.RunCommand(ID_EDIT_DELETE);
    EXPECT_EQ(m_project.MoleculeCount(), 2);
    EXPECT_TRUE(questions.last().contains("'GAMMA'"));
    EXPECT_EQ(m_document.changes, 1);
    EXPECT_TRUE(m_document.modified);
    EXPECT_EQ(Outline().MoleculeCount(), 2);

    // Yes To All at the first question deletes both after one question.
    questions.clear();
    several.clear();
    m_pane.SelectMolecules({"ALPHA", "BETA"});
    answers = {CBlockTextView::kDeleteYesToAll};
    // Yes To All answers the first question for the rest, so only one question is asked, marked as
    // being about several molecules.
    m_pane.RunCommand(ID_EDIT_DELETE);
    EXPECT_EQ(m_project.MoleculeCount(), 0);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(several, std::vector<bool>{true});
    EXPECT_EQ(Outline().RowCount(), 0);
    // With no molecules left, Delete, Rename and the folder toggle are all disabled.
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
    EXPECT_FALSE(Enabled(ID_RENAME_MOLECULE));
    EXPECT_FALSE(Enabled(ID_TOGGLE_FOLDER));
}

TEST_F(TextPaneTest, RenameRefusesANameInUseAndKeepsTheSelection) {
    m_pane.SelectMolecules({"BETA"});
    // A name already in use is refused with one message; BETA keeps its name and the document
    // hears no change.
    m_pane.SetRenamePrompt([](const QString&) { return QStringLiteral("GAMMA"); });
    m_pane.RunCommand(ID_RENAME_MOLECULE);
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_project.FindByName("BETA"));
    EXPECT_EQ(m_document.changes, 0);

    m_pane.SetRenamePrompt([](const QString&) { return QStringLiteral("DELTA"); });
    // A free name renames the molecule, updates its folder row and keeps it selected under the new
    // name.
    m_pane.RunCommand(ID_RENAME_MOLECULE);
    EXPECT_TRUE(m_project.FindByName("DELTA"));
    EXPECT_EQ(Outline().Row(1).paragraph->text, "DELTA (12)");
    EXPECT_EQ(m_pane.SelectedMolecules(), std::vector<std::string>{"DELTA"});
    EXPECT_TRUE(m_document.modified);

    // Cancel changes nothing.
    m_pane.SetRenamePrompt([](const QString&) { return std::nullopt; });
    m_pane.RunCommand(ID_RENAME_MOLECULE);
    EXPECT_TRUE(m_project.FindByName("DELTA"));
}

TEST_F(TextPaneTest, AddSequenceOnlyForAMoleculeTheBlockSetLacks) {
    // Before any search there is no block set to add to.
    m_pane.Area()->SetFocusRow(Outline().MoleculeRow(2));
    EXPECT_FALSE(Enabled(ID_ADD_SEQUENCE));
    InstallBlocks(m_project, {{{0, 1}, {0, 0}, 4, 40}});
    CRecordingPrompt prompt;
    // DELTA is added from a new file after the blocks were installed, so it is the one molecule
    // the block set lacks.
    ASSERT_TRUE(m_project.AddFile(m_dir.Write("more.fa", ">DELTA\nmkkkvl\n"), prompt));
    m_pane.OnUpdate(nullptr, kHintAll);
    m_pane.Area()->SetFocusRow(Outline().MoleculeRow(0));
    // ALPHA is already in the block set, so the command stays off for it.
    EXPECT_FALSE(Enabled(ID_ADD_SEQUENCE));
    m_pane.Area()->SetFocusRow(Outline().MoleculeRow(3));
    ASSERT_TRUE(Enabled(ID_ADD_SEQUENCE));
    const int before = m_project.BlockSet().MoleculeCount();
    // Adding DELTA grows the block set by one molecule, in the set but without a block. It also
    // marks the document modified and turns the command off for DELTA.
    m_pane.RunCommand(ID_ADD_SEQUENCE);
    EXPECT_EQ(m_project.BlockSet().MoleculeCount(), before + 1);
    EXPECT_EQ(m_project.MoleculeUse("DELTA"), CSimBlockSet::kInSetNoBlock);
    EXPECT_TRUE(m_document.modified);
    EXPECT_FALSE(Enabled(ID_ADD_SEQUENCE));
}

TEST_F(TextPaneTest, FindOpensTheFolderAndMarksTheMatch) {
    // 'aspartate' is not found. 'Asp' first lands in molecule 0 and opens its folder, and the same
    // search run again moves on to molecule 1.
    EXPECT_TRUE(m_pane.FindText("aspartate", true) == false);
    ASSERT_TRUE(m_pane.FindText("Asp", true));
    const int row = m_pane.Area()->FocusRow();
    EXPECT_EQ(Outline().Row(row).molecule, 0);
    EXPECT_TRUE(Outline().IsOpen(0));
    ASSERT_TRUE(m_pane.FindText("Asp", true));
    EXPECT_EQ(Outline().Row(m_pane.Area()->FocusRow()).molecule, 1);
    // Copy Item Data takes the focused paragraph's text.
    CCommandState state;
    m_pane.UpdateCommand(ID_EDIT_COPY, state);
    EXPECT_EQ(state.text, "&Copy Item Data");
    // The copied text is the focused paragraph, and in the RTF copy the tab after 'D Asp' becomes
    // an RTF cell mark.
    EXPECT_TRUE(m_pane.FocusedText().startsWith("D Asp\t"));
    m_pane.RunCommand(ID_EDIT_COPY);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), m_pane.FocusedText());
    EXPECT_TRUE(copied->data("text/rtf").contains("D Asp\\cell"));
}

TEST_F(TextPaneTest, FolderCommandsFollowTheFocus) {
    m_pane.Area()->SetFocusRow(0);
    // Expand Branch opens ALPHA fully. The second value of its FolderSpan is the row just after
    // ALPHA's open folder, which is BETA's folder row.
    m_pane.RunCommand(ID_EXPAND_BRANCH);
    const int alpha = Outline().FolderSpan(0).second;
    m_pane.Area()->SetFocusRow(alpha);  // BETA's folder
    m_pane.RunCommand(ID_EXPAND_ONE_LEVEL);
    EXPECT_TRUE(Outline().IsOpen(alpha));
    // Collapse Around from a line inside BETA closes ALPHA and keeps the line in focus.
    m_pane.Area()->SetFocusRow(alpha + 2);
    // The focused line is kept as a paragraph pointer because closing ALPHA shifts every row index
    // below it.
    const CTextPar* line = Outline().Row(alpha + 2).paragraph;
    m_pane.RunCommand(ID_COLLAPSE_AROUND);
    EXPECT_FALSE(Outline().IsOpen(0));
    EXPECT_EQ(Outline().Row(m_pane.Area()->FocusRow()).paragraph, line);
    // Select Folder selects the focused molecule only.
    m_pane.RunCommand(ID_SELECT_FOLDER);
    EXPECT_EQ(m_pane.SelectedMolecules(), std::vector<std::string>{"BETA"});
    m_pane.RunCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(m_pane.SelectedCount(), 3);
}

TEST_F(TextPaneTest, LinksGoToTheDesktopAndRowsPaintLinksAndSelection) {
    CSxMolX* alpha = m_project.MoleculeAt(0);
    // Setting an organism makes the description hold an anchor with an ncbilink: href.
    alpha->Description().organism = "Homo sapiens";
    m_pane.OnUpdate(nullptr, kHintAll);
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_EXPAND_BRANCH);
    const int row = RowOfText(
        "Organizm(s): <a href=\"ncbilink:taxonomy/Homo sapiens\">Homo "
        "sapiens</a>");
    ASSERT_GE(row, 0);
    const auto* rows = static_cast<const CTextRows*>(m_pane.PrintableRows());
    const QFontMetrics metrics(m_pane.Area()->font());
    // The x lies on the 'Ho' of the link text: the row's text left plus the width of the label and
    // those two letters in the pane's font.
    const int linkX = rows->TextLeft(row) + metrics.horizontalAdvance("Organizm(s): Ho");
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(linkX, RowTop(row) + 4));
    // The opener receives a web address built from the ncbilink href, with the space
    // percent-encoded.
    EXPECT_EQ(m_links, QStringList{"https://www.ncbi.nlm.nih.gov/Taxonomy/Browser/"
                                   "wwwtax.cgi?name=Homo%20sapiens"});
    // Beside the link nothing opens.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {},
                      QPoint(rows->TextLeft(row) + 2, RowTop(row) + 4));
    // A click two pixels into the label is not on the link, so nothing more opens.
    EXPECT_EQ(m_links.size(), 1);

    // The row drawn alone: link blue, the rest black on white; selected rows get a fill.
    QImage image(400, rows->LineHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        rows->PaintRow(painter, {0, 0}, 400, row, {}, true);
    }
    bool blue = false;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            blue = blue || image.pixelColor(x, y) == QColor(0, 0, 238);
    }
    EXPECT_TRUE(blue);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // A selected row is filled across its whole width, so the pixel at the right edge, x 399,
        // shows the selection fill.
        CTextRowState selected;
        selected.selected = true;
        rows->PaintRow(painter, {0, 0}, 400, 0, selected, false);
    }
    EXPECT_EQ(image.pixelColor(399, 1), QColor(204, 228, 252));
    // The folder box of a closed folder holds a plus: its centre pixel is drawn.
    const QPoint centre = rows->FolderBox(Outline().MoleculeRow(1)).center();
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        rows->PaintRow(painter, {0, 0}, 400, Outline().MoleculeRow(1), {}, true);
    }
    EXPECT_NE(image.pixelColor(centre), QColor(Qt::white));
}

TEST_F(TextPaneTest, PrintedRowsAreAStripOfPixelColumns) {
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_EXPAND_BRANCH);
    // Printing works on the same rows: one print row per outline row, with a column count equal to
    // the widest row in pixels.
    const IPrintableRows& rows = *m_pane.PrintableRows();
    const CRowPrintOptions options;
    EXPECT_EQ(rows.PrintRowCount(), Outline().RowCount());
    const int widest = rows.ColumnCount();
    EXPECT_GT(widest, 100);
    // Asking for 50 columns past the widest gives only the widest, and two rows give twice one
    // row's print height.
    EXPECT_EQ(rows.ContentSize(0, widest + 50, 0, 2, options),
              QSize(widest, 2 * rows.PrintRowHeight(0, options)));
    // The right half of the rows drawn at the origin: nothing is drawn outside it.
    QImage image(widest, rows.PrintRowHeight(0, options) * 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The right half of every row, columns widest/2 to widest, is painted at the origin. It
        // fills at most widest/2 pixels, so everything to the right of that must stay white.
        rows.PaintRange(painter, {0, 0}, widest / 2, widest, 0, 2, options);
    }
    for (int x = widest / 2 + 1; x < widest; ++x) {
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
}

}  // namespace

// With every folder open the pane shows, row by row, the text the command-line tool writes for
// the same files: a tab per level, links as their text.
TEST(TextPaneText, EveryRowOpenIsWhatTheCommandLineDescribes) {
    const std::vector<std::string> files = {TestDataPath("sequences/genpept_globin.gp"),
                                            TestDataPath("sequences/swissprot_globins.txt")};
    CBlockProject project;
    CRecordingPrompt prompt;
    for (const std::string& file : files)
        ASSERT_TRUE(project.AddFile(file, prompt));
    CCountingDocument document(&project);
    CBlockTextView pane;
    pane.SetDocument(&document);
    pane.OnUpdate(nullptr, kHintAll);
    const CTextOutline& outline = pane.Outline();
    // The two files hold four molecules between them.
    ASSERT_EQ(outline.MoleculeCount(), 4);
    // Folders are expanded from the last molecule back to the first, so opening one never moves
    // the rows of the folders still to be opened.
    for (int m = outline.MoleculeCount() - 1; m >= 0; --m) {
        pane.Area()->SetFocusRow(outline.MoleculeRow(m));
        pane.RunCommand(ID_EXPAND_BRANCH);
    }
    std::string shown;
    // Each row becomes its level as tabs, followed by its text with anchors reduced to their shown
    // text.
    for (int r = 0; r < outline.RowCount(); ++r) {
        const COutlineRow& row = outline.Row(r);
        shown += std::string(static_cast<std::size_t>(row.level), '\t') +
                 ParseAnchors(row.paragraph->text).text + "\n";
    }
    std::vector<std::string> args = {"describe"};
    args.insert(args.end(), files.begin(), files.end());
    // The command-line tool's describe output for the same files must match line for line. More
    // than 200 rows shows that the folders really opened.
    const CRun described = RunTool(args);
    ASSERT_EQ(described.status, 0) << described.err;
    EXPECT_EQ(shown, described.out);
    EXPECT_GT(outline.RowCount(), 200);
}

TEST_F(TextPaneTest, CameraCopiesOrSavesTheSelectedOrEveryMolecule) {
    m_pane.SelectMolecules({"BETA"});
    // true copies only the selected molecule: BETA's folder text begins the copy and ALPHA's name
    // is absent.
    m_pane.CopyMolecules(true);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->text().startsWith("BETA (12)\n\tGeneral Description\n"));
    EXPECT_FALSE(copied->text().contains("ALPHA"));
    // Closed folders are written whole.
    EXPECT_TRUE(copied->text().contains("\t\tMolecular Weight\t"));
    EXPECT_TRUE(copied->data("text/rtf").startsWith("{\\rtf1"));
    // false copies every molecule, in project order ALPHA, BETA, GAMMA.
    m_pane.CopyMolecules(false);
    const QString all = QApplication::clipboard()->mimeData()->text();
    EXPECT_LT(all.indexOf("ALPHA (12)"), all.indexOf("BETA (12)"));
    EXPECT_LT(all.indexOf("BETA (12)"), all.indexOf("GAMMA (6)"));

    const std::string path = m_dir.File("picture.rtf");
    // Saving writes RTF to the path. rfind at 0 checks that the file starts with the RTF header,
    // and the file holds BETA only.
    ASSERT_TRUE(m_pane.SaveMolecules(true, QString::fromStdString(path)));
    std::ifstream in(path, std::ios::binary);
    const std::string rtf(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("BETA (12)"), std::string::npos);
    EXPECT_EQ(rtf.find("GAMMA"), std::string::npos);
    // A folder that does not exist: a message with the system's reason, nothing written.
    EXPECT_FALSE(m_pane.SaveMolecules(false, QString::fromStdString(m_dir.File("no/such.rtf"))));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.front().contains("No such file or directory"))
        << m_messages.front().toStdString();
}

TEST_F(TextPaneTest, F3FindsTheLastTextAgainForwardAndShiftF3Back) {
    // F3 repeats the last search forward, from molecule 0 to 1 to 2, and Shift+F3 goes back to 1,
    // with no message on the way.
    ASSERT_TRUE(m_pane.FindText("Asp", true));
    const auto molecule = [&] { return Outline().Row(m_pane.Area()->FocusRow()).molecule; };
    EXPECT_EQ(molecule(), 0);
    QTest::keyClick(m_pane.Area(), Qt::Key_F3);
    EXPECT_EQ(molecule(), 1);
    QTest::keyClick(m_pane.Area(), Qt::Key_F3);
    EXPECT_EQ(molecule(), 2);
    QTest::keyClick(m_pane.Area(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(molecule(), 1);
    EXPECT_TRUE(m_messages.isEmpty());
    // Text no molecule holds any more: a message, and the focus stays.
    m_pane.FindText("kkk", true);
    const int focus = m_pane.Area()->FocusRow();
    QTest::keyClick(m_pane.Area(), Qt::Key_F3);
    EXPECT_EQ(m_pane.Area()->FocusRow(), focus);
    EXPECT_EQ(m_messages, QStringList{"Cannot find \"kkk\"."});
}

TEST_F(TextPaneTest, ContextMenusFitThePlaceClicked) {
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_EXPAND_BRANCH);
    // On a molecule row the menu starts with Search Blocks, while on lines, groups and no row at
    // all (-1) it holds only Collapse Around.
    EXPECT_EQ(m_pane.ContextMenuCommands(0).front(), ID_SEARCH_BLOCKS);
    const int group = RowOfText("General Description");
    const int line = RowOfText("Protein 12 AA");
    ASSERT_GE(line, 0);
    EXPECT_EQ(m_pane.ContextMenuCommands(line), std::vector<int>{ID_COLLAPSE_AROUND});
    EXPECT_EQ(m_pane.ContextMenuCommands(group), std::vector<int>{ID_COLLAPSE_AROUND});
    EXPECT_EQ(m_pane.ContextMenuCommands(-1), std::vector<int>{ID_COLLAPSE_AROUND});
}

// A feature's position shows its residues in the sequence panes (cut at the molecule's end);
// a database link without a public address is plain text that does nothing.
TEST_F(TextPaneTest, FeaturePositionsShowTheirStretchAndUnknownLinksArePlainText) {
    std::vector<CResidueSelection> shown;
    m_pane.SetStretchShow([&](const CResidueSelection& residues) { shown.push_back(residues); });
    CSxDescription& alpha = m_project.MoleculeAt(0)->Description();
    // ALPHA gets three Region features, each with a database cross-reference that has no public
    // address.
    for (const char* location : {"3..8", "10..30", "20..25"}) {
        CSxFeature feature;
        feature.key = "Region";
        feature.SetLocation(location);
        feature.qualifiers.push_back({"db_xref", "LocalDB:17", true});
        alpha.features.push_back(feature);
    }
    m_pane.OnUpdate(nullptr, kHintAll);
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_EXPAND_BRANCH);
    const auto rowShowing = [&](const std::string& text) {
        for (int r = 0; r < Outline().RowCount(); ++r) {
            if (ParseAnchors(Outline().Row(r).paragraph->text).text == text)
                return r;
        }
        return -1;
    };
    const auto* rows = static_cast<const CTextRows*>(m_pane.PrintableRows());
    const auto click = [&](int row) {
        ASSERT_GE(row, 0);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {},
                          QPoint(rows->TextLeft(row) + 10, RowTop(row) + RowHeight() / 2));
    };
    // Clicking a position shows its stretch: '3..8' becomes first 2 and last 8, and '10..30' is
    // cut to 9 and 12 at ALPHA's 12 residues.
    click(rowShowing("Start:3 End:8"));
    click(rowShowing("Start:10 End:30"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].molecule, "ALPHA");
    EXPECT_EQ(std::pair(shown[0].first, shown[0].last), std::pair(2, 8));
    EXPECT_EQ(std::pair(shown[1].first, shown[1].last), std::pair(9, 12));
    // '20..25' starts beyond ALPHA's end, so nothing is shown and one message says why.
    click(rowShowing("Start:20 End:25"));
    EXPECT_EQ(shown.size(), 2u);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages.front().toStdString(),
              "Residues 20 to 25 lie beyond the end of ALPHA (12 residues).");

    // AnchorAt returns -1 on the LocalDB text, so that text holds no link. Clicking it opens
    // nothing and adds no message.
    const int local = rowShowing("    /db_xref=LocalDB:17");
    ASSERT_GE(local, 0);
    const QFontMetrics metrics(m_pane.Area()->font());
    const int onLink = rows->TextLeft(local) + metrics.horizontalAdvance("    /db_xref=Loc");
    EXPECT_EQ(rows->AnchorAt(local, onLink), -1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(onLink, RowTop(local) + 4));
    EXPECT_TRUE(m_links.isEmpty());
    EXPECT_EQ(m_messages.size(), 1);
}

// The residues selected in the sequence panes are analysed in the molecule's folder once the
// selection settles; clicking a feature's position marks its stretch the same way.
TEST_F(TextPaneTest, TheMarkedRegionIsAnalysedBesideTheEntireProtein) {
    std::optional<CResidueSelection> marked;
    // The pane asks for a molecule's marked region by name and gets the selection only when its
    // molecule matches.
    m_pane.SetMarkedRegion([&](const std::string& name) {
        return marked && marked->molecule == name ? marked : std::nullopt;
    });
    m_pane.SetStretchShow([&](const CResidueSelection& residues) { marked = residues; });
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_TOGGLE_FOLDER);  // ALPHA open
    // There is no analysis row for residues 3 to 8 before any region is marked.
    EXPECT_LT(RowOfText("Analysis\tResidues 3 to 8"), 0);
    marked = CResidueSelection{"ALPHA", 2, 8};
    // The region is reported changed twice, yet the analysis appears only after processEvents, so
    // the update waits for the event loop.
    m_pane.MarkedRegionsChanged();
    m_pane.MarkedRegionsChanged();
    EXPECT_LT(RowOfText("Analysis\tResidues 3 to 8"), 0);  // not before the events are handled
    QCoreApplication::processEvents();
    EXPECT_GE(RowOfText("Analysis\tResidues 3 to 8"), 0);
    // The range 2..8 is shown as residues 3 to 8 with a length of 8 - 2 = 6, and ALPHA's folder
    // stays open through the update.
    EXPECT_GE(RowOfText("Length\t6 aa"), 0);
    EXPECT_TRUE(Outline().IsOpen(0));

    // A feature's position: its stretch is shown and analysed.
    CSxFeature feature;
    feature.key = "Region";
    feature.SetLocation("5..12");
    m_project.MoleculeAt(0)->Description().features.push_back(feature);
    // A feature at 5..12 is added, and ALPHA's branch is opened again to reach its position row.
    m_pane.OnUpdate(nullptr, kHintAll);
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_EXPAND_BRANCH);
    int position = -1;
    for (int r = 0; r < Outline().RowCount(); ++r) {
        if (ParseAnchors(Outline().Row(r).paragraph->text).text == "Start:5 End:12")
            position = r;
    }
    ASSERT_GE(position, 0);
    m_pane.Area()->SetFocusRow(position);
    // The view is scrolled so that the position row is not the first visible one, which lets the
    // test check later that the update keeps the scroll.
    m_pane.Area()->verticalScrollBar()->setValue(position - 2);  // in rows
    const int firstVisible = m_pane.Area()->FirstVisibleRow();
    ASSERT_GT(firstVisible, 0);
    const auto* rows = static_cast<const CTextRows*>(m_pane.PrintableRows());
    // Clicking the position calls the stretch callback, which here sets the marked region. After
    // events, the old analysis is replaced by residues 5 to 12.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {},
                      QPoint(rows->TextLeft(position) + 10, RowTop(position) + RowHeight() / 2));
    QCoreApplication::processEvents();
    EXPECT_GE(RowOfText("Analysis\tResidues 5 to 12"), 0);
    EXPECT_LT(RowOfText("Analysis\tResidues 3 to 8"), 0);
    // The update left the focus and the view where the click was.
    EXPECT_EQ(m_pane.Area()->FocusRow(), position);
    EXPECT_EQ(m_pane.Area()->FirstVisibleRow(), firstVisible);
}

// A comment of a megabyte on one line, with braces, backslashes, tabs and letters beyond
// ASCII: the folder opens and paints, Find reaches its end, and the copies keep it whole.
TEST_F(TextPaneTest, AMegabyteCommentOpensPaintsAndCopiesWhole) {
    std::string comment;
    // The repeated chunk holds braces, a backslash, a tab and bytes beyond ASCII, and it grows the
    // comment past a million bytes. 'needle' at its very end makes Find search the whole line.
    while (comment.size() < 1'000'000)
        comment +=
            "{brace} \\back\tGr\xC3\xBC\xC3\x9F"
            "e ";
    comment += "needle";
    m_project.MoleculeAt(0)->Description().comments = {comment};
    m_pane.OnUpdate(nullptr, kHintAll);
    m_pane.Area()->SetFocusRow(0);
    m_pane.RunCommand(ID_TOGGLE_FOLDER);
    // Rendering before and after the find checks that the open folder paints with the long line in
    // it.
    QImage image(m_pane.size(), QImage::Format_ARGB32_Premultiplied);
    m_pane.render(&image);
    ASSERT_TRUE(m_pane.FindText("needle", true));
    EXPECT_EQ(Outline().Row(m_pane.Area()->FocusRow()).paragraph->text, comment);
    m_pane.render(&image);

    m_pane.SelectMolecules({"ALPHA"});
    m_pane.CopyMolecules(true);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // The plain copy keeps the comment whole at a depth of two tabs. The RTF copy escapes braces
    // and backslashes and still reaches 'needle'.
    EXPECT_TRUE(copied->text().contains(QString::fromStdString("\t\t" + comment + "\n")));
    const QByteArray rtf = copied->data("text/rtf");
    EXPECT_TRUE(rtf.contains("\\{brace\\} \\\\back"));
    EXPECT_TRUE(rtf.contains("needle"));
    EXPECT_FALSE(rtf.contains("\xC3"));  // non-ASCII is written as \u escapes
}
