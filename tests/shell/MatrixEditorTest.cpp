// The score matrix editor driven as the user drives it: cells typed into, the order field
// edited, residues deleted from the grid, cells copied; and a matrix saved by the program
// read back by the command-line tool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "MessageRecorder.h"
#include "ScoreMatrix.h"
#include "TcxMsgBox.h"
#include "params/GridCtrl.h"
#include "params/MatrixEditor.h"
#include "params/MatrixGridCtrl.h"
#include "params/RecBar.h"

namespace {

// Fixture for the editor tests. Each test gets a fresh editor holding the default matrix, plus an
// untouched copy of that matrix to compare against. The tests read `messages` and `types` after an
// action and set `answer` before an action that asks, so the recorder is where message-box text,
// flags and replies meet.
class MatrixEditorTest : public ::testing::Test {
  protected:
    // The matrix is loaded and the editor shown and activated before any test body runs, so the
    // focus and key clicks the tests send land on a visible, active window.
    void SetUp() override {
        editor.resize(700, 600);
        editor.LoadMatrix(blosum);
        editor.show();
        QApplication::setActiveWindow(&editor);
    }

    CMatrixGridCtrl& Grid() { return *editor.Grid(); }
    const CScoreMatrix& Edited() { return editor.Matrix(); }
    // A letter missing from the alphabet gives -1 here, which the statistics test checks after
    // deleting W.
    int Index(char letter) { return static_cast<int>(Edited().Alphabet().find(letter)); }
    int Score(char row, char column) { return Edited().ScoreAt(Index(row), Index(column)); }
    // Reads the text the grid model displays rather than the stored score, so tests can check that
    // view and matrix agree.
    QString Shown(char row, char column) {
        return Grid().model()->index(Index(row), Index(column)).data().toString();
    }

    // The view commits a closed cell editor through a queued call and deletes it later.
    static void FinishEditing() {
        // Delivers the queued call that commits the closed cell editor. Until then the matrix
        // still holds the old score.
        QCoreApplication::sendPostedEvents();
        // Deleting the closed editor here keeps the next findChild from returning a stale editor
        // instead of the newly opened one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the in-place editor on a cell, types the text over its content and presses Enter.
    void TypeIntoCell(char row, char column, const QString& text) {
        const QModelIndex index = Grid().model()->index(Index(row), Index(column));
        Grid().setCurrentIndex(index);
        // Opening the editor on the current index is what creates the CGridEdit that findChild
        // looks up below.
        Grid().edit(index);
        auto* cell = Grid().findChild<CGridEdit*>();
        ASSERT_NE(cell, nullptr);
        // Selecting all makes the typed text replace the cell's content. An empty text is
        // committed by deleting the selection, which is how the refusal test submits an empty
        // cell.
        cell->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(cell, Qt::Key_Delete);
        } else {
            QTest::keyClicks(cell, text);
        }
        // Return closes the editor. The value reaches the model only after FinishEditing.
        QTest::keyClick(cell, Qt::Key_Return);
        FinishEditing();
    }

    // Types into the order field at `position`, or erases the letter there (text empty).
    void EditOrder(int position, const QString& text) {
        COrderEdit* order = editor.OrderEdit();
        order->setFocus();
        // Position counts letters from the start of the order. With 23 letters, position 23 is the
        // end, so typing there appends; Delete removes the letter right after the cursor.
        order->setCursorPosition(position);
        if (text.isEmpty()) {
            QTest::keyClick(order, Qt::Key_Delete);
        } else {
            QTest::keyClicks(order, text);
        }
    }

    // Checks only the cells below the diagonal against their mirrors, so each pair is compared
    // once and the diagonal is skipped.
    bool Symmetric() {
        for (int r = 0; r < Edited().Size(); ++r) {
            for (int c = 0; c < r; ++c) {
                if (Edited().ScoreAt(r, c) != Edited().ScoreAt(c, r))
                    return false;
            }
        }
        return true;
    }

    // Reference copy that stays unchanged while the editor works on its own copy.
    const CScoreMatrix blosum = CScoreMatrix::Default();
    CMatrixEditor editor;
    CMessageRecorder box;
    // Aliases into the recorder so the tests can write `messages` and `answer` directly.
    QStringList& messages = box.messages;
    QList<unsigned>& types = box.types;
    int& answer = box.answer;
};

TEST_F(MatrixEditorTest, ShowsTheMatrix) {
    EXPECT_EQ(editor.NameEdit()->text(), QStringLiteral("blosum62mt"));
    EXPECT_EQ(editor.OrderEdit()->text(), QStringLiteral("ABCDEFGHIKLMNPQRSTVWXYZ"));
    QAbstractItemModel& model = *Grid().model();
    ASSERT_EQ(model.rowCount(), 23);
    ASSERT_EQ(model.columnCount(), 23);
    // In the order ABCDEFGHIKLMNPQRSTVWXYZ, index 21 is Y and 19 is W.
    EXPECT_EQ(model.headerData(21, Qt::Horizontal).toString(), QStringLiteral("Y"));
    EXPECT_EQ(model.headerData(19, Qt::Vertical).toString(), QStringLiteral("W"));
    EXPECT_EQ(Shown('W', 'W'), QStringLiteral("11"));
    EXPECT_EQ(Shown('A', 'R'), QStringLiteral("-1"));
    EXPECT_FALSE(editor.IsModified());
}

// Each typed cell also changes its mirror, so two edits change exactly four scores: A/R, R/A, Y/C
// and C/Y.
TEST_F(MatrixEditorTest, TypingIntoACellSetsItsMirrorToo) {
    TypeIntoCell('A', 'R', QStringLiteral("5"));
    EXPECT_EQ(Shown('A', 'R'), QStringLiteral("5"));
    EXPECT_EQ(Shown('R', 'A'), QStringLiteral("5"));
    EXPECT_EQ(Score('A', 'R'), 5);
    EXPECT_EQ(Score('R', 'A'), 5);
    EXPECT_TRUE(Symmetric());
    EXPECT_TRUE(editor.IsModified());
    TypeIntoCell('Y', 'C', QStringLiteral("-12"));
    EXPECT_EQ(Score('C', 'Y'), -12);
    EXPECT_TRUE(Symmetric());
    // No other cell moved.
    int changed = 0;
    // Compares the flat score arrays element by element over all 23 × 23 cells.
    for (int i = 0; i < 23 * 23; ++i)
        changed += Edited().Scores()[i] != blosum.Scores()[i];
    EXPECT_EQ(changed, 4);
    // StoreMatrix gives the project what the grid shows.
    CScoreMatrix stored;
    editor.StoreMatrix(stored);
    EXPECT_EQ(stored.Scores(), Edited().Scores());
    EXPECT_EQ(stored.Name(), "blosum62mt");
}

// A word, a number too large for int, an empty cell and a decimal each bring the same range
// message. The BLOSUM value -1 for A/R stays in the matrix and in the grid.
TEST_F(MatrixEditorTest, CellsRefuseWhatIsNoScore) {
    for (const QString& text : {QStringLiteral("five"), QStringLiteral("123456789012"), QString(),
                                QStringLiteral("1.5")}) {
        messages.clear();
        TypeIntoCell('A', 'R', text);
        EXPECT_EQ(messages, QStringList{QStringLiteral(
                                "Please enter an integer between -2147483648 and 2147483647")})
            << text.toStdString();
        EXPECT_EQ(Score('A', 'R'), -1);
        EXPECT_EQ(Score('R', 'A'), -1);
        EXPECT_EQ(Shown('A', 'R'), QStringLiteral("-1"));
    }
    // Refused input never marks the editor modified.
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(Edited().Scores(), blosum.Scores());
}

TEST_F(MatrixEditorTest, TheCellEditorUndoesWhatWasTyped) {
    const QModelIndex index = Grid().model()->index(Index('W'), Index('W'));
    Grid().setCurrentIndex(index);
    Grid().edit(index);
    auto* cell = Grid().findChild<CGridEdit*>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("11"));
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("99"));
    EXPECT_EQ(cell->text(), QStringLiteral("99"));
    EXPECT_TRUE(cell->isUndoAvailable());
    // Ctrl+Z inside the cell editor restores "11" before anything is committed.
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell->text(), QStringLiteral("11"));
    QTest::keyClick(cell, Qt::Key_Return);
    FinishEditing();
    EXPECT_EQ(Score('W', 'W'), 11);
    // Committing the value the cell already held is not counted as a modification.
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(MatrixEditorTest, OrderFieldRefusesIllegalSymbolsAndDuplicates) {
    // The three edits bring a digit at the end, a duplicate A and a space after C. Each is refused
    // with its own message, in that order.
    EditOrder(23, QStringLiteral("1"));
    EditOrder(23, QStringLiteral("A"));
    EditOrder(3, QStringLiteral(" "));
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Illegal symbol"), QStringLiteral("Already in a list"),
                           QStringLiteral("Illegal symbol")}));
    // value(0) yields 0 rather than failing if no message type was recorded.
    EXPECT_EQ(types.value(0), MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(editor.OrderEdit()->text(), QStringLiteral("ABCDEFGHIKLMNPQRSTVWXYZ"));
    // A refused edit leaves both the text and the cursor where they were.
    EXPECT_EQ(editor.OrderEdit()->cursorPosition(), 3);
    EXPECT_TRUE(Edited().Equals(blosum));
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(MatrixEditorTest, AddingALetterGivesARowAndColumnOfZeros) {
    EditOrder(23, QStringLiteral("J"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // The new letter goes where it was typed, here at the end, and gets row and column 24.
    EXPECT_EQ(Edited().Alphabet(), "ABCDEFGHIKLMNPQRSTVWXYZJ");
    ASSERT_EQ(Grid().model()->rowCount(), 24);
    EXPECT_EQ(Grid().model()->headerData(23, Qt::Vertical).toString(), QStringLiteral("J"));
    for (char other : std::string("ABCDEFGHIKLMNPQRSTVWXYZJ")) {
        EXPECT_EQ(Score('J', other), 0);
        EXPECT_EQ(Score(other, 'J'), 0);
    }
    // Letters typed in the middle keep every old pair too.
    EditOrder(1, QStringLiteral("*"));
    EXPECT_EQ(Edited().Alphabet(), "A*BCDEFGHIKLMNPQRSTVWXYZJ");
    for (char r : std::string("ABCDEFGHIKLMNPQRSTVWXYZ")) {
        for (char c : std::string("ABCDEFGHIKLMNPQRSTVWXYZ")) {
            ASSERT_EQ(Score(r, c), blosum.ScoreAt(static_cast<int>(blosum.Alphabet().find(r)),
                                                  static_cast<int>(blosum.Alphabet().find(c))));
        }
    }
    // The cursor ends after the inserted "*", at position 2.
    EXPECT_EQ(editor.OrderEdit()->cursorPosition(), 2);
    EXPECT_TRUE(editor.IsModified());
}

TEST_F(MatrixEditorTest, DeletingFromTheOrderAsksFirst) {
    const int w = Index('W');
    // With IDNO the deletion is refused: the order and the matrix stay as loaded.
    answer = IDNO;
    EditOrder(w, QString());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Do you want to delete 'W' ?")});
    EXPECT_EQ(types.value(0), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(editor.OrderEdit()->text(), QStringLiteral("ABCDEFGHIKLMNPQRSTVWXYZ"));
    EXPECT_TRUE(Edited().Equals(blosum));
    answer = IDYES;
    EditOrder(w, QString());
    EXPECT_EQ(Edited().Alphabet(), "ABCDEFGHIKLMNPQRSTVXYZ");
    EXPECT_EQ(Grid().model()->rowCount(), 22);
    // Y sits after W's old place and V before it, so these BLOSUM scores, F/Y and I/V, show the
    // remaining rows were re-indexed correctly.
    EXPECT_EQ(Score('Y', 'F'), 3);
    EXPECT_EQ(Score('V', 'I'), 3);
    EXPECT_TRUE(editor.IsModified());
}

TEST_F(MatrixEditorTest, OvertypingALetterReplacesIt) {
    answer = IDYES;
    COrderEdit* order = editor.OrderEdit();
    order->setFocus();
    // Selecting B and typing J over it first asks to delete B, then inserts J at B's old place
    // with zero scores.
    order->setSelection(1, 1);  // "B"
    QTest::keyClicks(order, QStringLiteral("J"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Do you want to delete 'B' ?")});
    EXPECT_EQ(Edited().Alphabet(), "AJCDEFGHIKLMNPQRSTVWXYZ");
    EXPECT_EQ(Score('J', 'J'), 0);
    EXPECT_EQ(Score('A', 'D'), -2);
    EXPECT_EQ(Score('C', 'C'), 9);
}

TEST_F(MatrixEditorTest, DeleteKeyOnAWholeRowOrColumnDeletesThatResidue) {
    Grid().setFocus();
    // A whole selected row names one residue, so Delete asks to remove R.
    Grid().selectRow(Index('R'));
    answer = IDYES;
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Do you want to delete 'R' ?")});
    EXPECT_EQ(types.value(0), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(editor.OrderEdit()->text(), QStringLiteral("ABCDEFGHIKLMNPQSTVWXYZ"));
    EXPECT_EQ(Score('W', 'W'), 11);
    Grid().selectColumn(Index('Z'));
    // With IDNO, deleting column Z is refused and the matrix keeps its 22 letters.
    answer = IDNO;
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.value(1), QStringLiteral("Do you want to delete 'Z' ?"));
    EXPECT_EQ(Edited().Size(), 22);
    // A single cell is no residue: Delete does not ask.
    Grid().setCurrentIndex(Grid().model()->index(0, 0));
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    EXPECT_EQ(messages.size(), 2);
}

// Statistics computed from other scores would judge blocks wrongly: an edit of a score they
// depend on drops them, and an edit that leaves those scores as they were keeps them.
TEST_F(MatrixEditorTest, EditedScoresDropTheStatisticsAndUneditedOnesKeepThem) {
    // The default matrix carries 15 statistics entries. The helper checks both that they survive
    // and that the editor has not flagged them as dropped.
    ASSERT_EQ(blosum.Statistics().Count(), 15u);
    const auto statisticsKept = [&] {
        return Edited().Statistics().Count() == 15u && !editor.StatisticsDropped();
    };
    // B, X and Z have no background frequency: their scores are not in the statistics.
    TypeIntoCell('X', 'A', QStringLiteral("7"));
    ASSERT_EQ(Score('A', 'X'), 7);
    EXPECT_TRUE(statisticsKept());
    const QString before = Shown('W', 'Y');
    // Retyping a cell's own value changes no score, so the statistics stay.
    TypeIntoCell('W', 'Y', before);
    EXPECT_TRUE(statisticsKept());

    // W and Y both have background frequencies, so changing their score drops the statistics, and
    // StoreMatrix passes on the empty set.
    TypeIntoCell('W', 'Y', QStringLiteral("6"));
    EXPECT_TRUE(Edited().Statistics().IsEmpty());
    EXPECT_TRUE(editor.StatisticsDropped());
    CScoreMatrix stored;
    editor.StoreMatrix(stored);
    EXPECT_TRUE(stored.Statistics().IsEmpty());
    // Typed back, the scores are the ones the statistics were computed from again.
    TypeIntoCell('Y', 'W', before);
    EXPECT_TRUE(statisticsKept());
    editor.StoreMatrix(stored);
    double lambda = 0, k = 0, loadedLambda = 0, loadedK = 0;
    // The restored entry must equal the loaded one exactly, not just be present.
    ASSERT_TRUE(stored.Statistics().Lookup(2, lambda, k));
    ASSERT_TRUE(blosum.Statistics().Lookup(2, loadedLambda, loadedK));
    EXPECT_EQ(lambda, loadedLambda);
    EXPECT_EQ(k, loadedK);
}

TEST_F(MatrixEditorTest, LettersThatMoveOrHaveNoFrequencyKeepTheStatistics) {
    // A new letter scores 0 but has no background frequency.
    EditOrder(23, QStringLiteral("J"));
    EXPECT_EQ(Edited().Statistics().Count(), 15u);
    // The whole order pasted back to front: every pair keeps its score.
    QApplication::clipboard()->setText(QStringLiteral("JZYXWVTSRQPNMLKIHGFEDCBA"));
    COrderEdit* order = editor.OrderEdit();
    order->setFocus();
    order->selectAll();
    // Pasting over the selected order replaces it whole. Since no letter is lost, nothing is asked
    // and every pair keeps its score.
    QTest::keyClick(order, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Edited().Alphabet(), "JZYXWVTSRQPNMLKIHGFEDCBA");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(Edited().Statistics().Count(), 15u);
    EXPECT_FALSE(editor.StatisticsDropped());
    // W goes, and with it a twentieth of the background.
    answer = IDYES;
    // Index('W') is taken from the reversed order; the deletion is answered with IDYES.
    EditOrder(Index('W'), QString());
    ASSERT_EQ(Index('W'), -1);
    EXPECT_TRUE(editor.StatisticsDropped());
    // Loading a matrix starts afresh: one without statistics has none to drop.
    CScoreMatrix plain = blosum;
    plain.Statistics().Clear();
    // Loading resets the dropped flag, so editing a matrix that has no statistics reports nothing
    // dropped.
    editor.LoadMatrix(plain);
    TypeIntoCell('A', 'A', QStringLiteral("9"));
    EXPECT_TRUE(Edited().Statistics().IsEmpty());
    EXPECT_FALSE(editor.StatisticsDropped());
}

TEST_F(MatrixEditorTest, CopiesTheSelectedCellsAsTextAndRichText) {
    QAbstractItemModel& model = *Grid().model();
    // Selects rows A and B across columns A to C, the cells 4 -2 0 and -2 4 -3 of BLOSUM.
    Grid().selectionModel()->select(QItemSelection(model.index(0, 0), model.index(1, 2)),
                                    QItemSelectionModel::ClearAndSelect);
    // Cells are joined by tabs, and every row, the last included, ends with a newline.
    EXPECT_EQ(Grid().CopyText(), QStringLiteral("4\t-2\t0\n-2\t4\t-3\n"));
    const std::string rtf = Grid().CopyRtf();
    // RTF measures cell edges in twips, 1440 per inch. A 50-pixel column at 96 dpi gives 50 × 1440
    // / 96 = 750.
    const int edge =
        static_cast<int>(std::lround(Grid().columnWidth(0) * 1440.0 / Grid().logicalDpiX()));
    // rfind from position 0 tests that the text starts with the RTF header.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("{\\fonttbl\n{\\f0"), std::string::npos);
    EXPECT_NE(rtf.find("}\n\\f0\\fs20\n\\trowd\\trgaph20\\trkeep\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\cellx" + std::to_string(edge) + "\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\intbl4\\cell\n-2\\cell\n0\\cell\n\\row\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\intbl-2\\cell\n4\\cell\n-3\\cell\n\\row\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\plain\\sl240\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160"
                       "\\tx2520\\tx2880\n}"),
              std::string::npos);
    QApplication::clipboard()->clear();
    Grid().setFocus();
    // The Copy shortcut puts both forms on the clipboard: plain text and the same RTF under
    // text/rtf.
    QTest::keySequence(&Grid(), QKeySequence::Copy);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), Grid().CopyText());
    EXPECT_EQ(copied->data(QStringLiteral("text/rtf")).toStdString(), rtf);
    // Cells outside the selection but inside its rectangle copy as empty.
    Grid().selectionModel()->select(QItemSelection(model.index(1, 1), model.index(1, 1)),
                                    QItemSelectionModel::Deselect);
    // Deselecting the middle cell of row B leaves an empty field between two tabs, while the
    // rectangle keeps its shape.
    EXPECT_EQ(Grid().CopyText(), QStringLiteral("4\t-2\t0\n-2\t\t-3\n"));
    EXPECT_EQ(Grid().PopupMenu()->actions().value(0)->text(), QStringLiteral("&Copy"));
}

TEST_F(MatrixEditorTest, TheRecordBarFollowsAndMovesTheCurrentRow) {
    CRecBar& bar = *editor.RecordBar();
    // Before any current row the bar shows 0 of 23. Once a row is current, the count is one-based.
    EXPECT_EQ(bar.PositionText(), QStringLiteral("0/23"));
    QTest::mouseClick(bar.ButtonAt(CRecBar::kFirst), Qt::LeftButton);
    EXPECT_EQ(Grid().currentIndex().row(), 0);
    EXPECT_EQ(bar.PositionText(), QStringLiteral("1/23"));
    EXPECT_FALSE(bar.ButtonAt(CRecBar::kPrevious)->isEnabled());
    QTest::mouseClick(bar.ButtonAt(CRecBar::kNext), Qt::LeftButton);
    QTest::mouseClick(bar.ButtonAt(CRecBar::kNext), Qt::LeftButton);
    EXPECT_EQ(bar.PositionText(), QStringLiteral("3/23"));
    QTest::mouseClick(bar.ButtonAt(CRecBar::kPrevious), Qt::LeftButton);
    // After two Next clicks and one Previous, the current row is index 1, shown as 2/23.
    EXPECT_EQ(Grid().currentIndex().row(), 1);
    QTest::mouseClick(bar.ButtonAt(CRecBar::kLast), Qt::LeftButton);
    EXPECT_EQ(bar.PositionText(), QStringLiteral("23/23"));
    EXPECT_FALSE(bar.ButtonAt(CRecBar::kNext)->isEnabled());
    // The scroll bar holds the zero-based row, so the last of 23 letters is 22. Setting the bar
    // moves the grid's current row.
    EXPECT_EQ(bar.ScrollBar()->value(), 22);
    bar.ScrollBar()->setValue(5);
    EXPECT_EQ(Grid().currentIndex().row(), 5);
    // Moving in the grid moves the bar; a letter more shows in the count.
    Grid().setCurrentIndex(Grid().model()->index(9, 3));
    // Grid row 9 shows as 10/23.
    EXPECT_EQ(bar.PositionText(), QStringLiteral("10/23"));
    EditOrder(23, QStringLiteral("J"));
    // Adding a letter raises the total to 24.
    EXPECT_TRUE(bar.PositionText().endsWith(QStringLiteral("/24")));
}

TEST_F(MatrixEditorTest, ASavedMatrixReadsBackInTheProgramAndTheCommandLineTool) {
    TypeIntoCell('A', 'R', QStringLiteral("5"));
    EditOrder(23, QStringLiteral("J"));
    TypeIntoCell('J', 'W', QStringLiteral("-7"));
    editor.NameEdit()->setText(QStringLiteral("edited"));
    CScoreMatrix stored;
    editor.StoreMatrix(stored);
    // The temporary folder and the file in it are removed when `folder` goes out of scope, at the
    // end of the test.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("edited.txt"));
    ASSERT_TRUE(stored.WriteTextFile(path.toStdString())) << stored.LastError();

    // A second editor loads the file through the matrix reader and stores it again; the result
    // must equal what was written.
    CMatrixEditor reader;
    CScoreMatrix loaded;
    ASSERT_TRUE(loaded.ReadTextFile(path.toStdString())) << loaded.LastError();
    reader.LoadMatrix(loaded);
    CScoreMatrix again;
    reader.StoreMatrix(again);
    EXPECT_TRUE(again.Equals(stored));

    QProcess cli;
    // TB_CLI_PATH is a macro holding the tool's path as a string literal.
    cli.start(QStringLiteral(TB_CLI_PATH),
              {QStringLiteral("matrix"), QStringLiteral("show"), path});
    // Waits up to 30 seconds for the tool to exit.
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // The tool prints the header and then one row per letter: compare every score.
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split('\n');
    int row = 0;
    bool headerSeen = false;
    for (const QString& line : lines) {
        // Blank lines and lines starting with # are skipped before the header and between rows.
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QStringList tokens = line.split(' ', Qt::SkipEmptyParts);
        if (!headerSeen) {
            // The header lists the letters as separate tokens; joined, they must give the edited
            // order with J at the end.
            EXPECT_EQ(tokens.join(QString()), QStringLiteral("ABCDEFGHIKLMNPQRSTVWXYZJ"));
            headerSeen = true;
            continue;
        }
        if (row == 24) {
            break;  // the statistics section follows the rows
        }
        // Each row holds its letter followed by 24 scores, 25 tokens in all.
        ASSERT_EQ(tokens.size(), 25);
        EXPECT_EQ(tokens[0], QString(QLatin1Char(stored.Alphabet()[row])));
        for (int column = 0; column < 24; ++column) {
            EXPECT_EQ(tokens[column + 1].toInt(), stored.ScoreAt(row, column))
                << row << "," << column;
        }
        ++row;
    }
    EXPECT_EQ(row, 24);
    // J is index 23 and W index 19. R is index 15 and A index 0, so these two checks cover the
    // typed edits.
    EXPECT_EQ(stored.ScoreAt(23, 19), -7);  // J against W
    EXPECT_EQ(stored.ScoreAt(15, 0), 5);    // R against A
}

}  // namespace
