// The document's define-block, link, unlink, unlink-all, undo and redo commands in the program's
// window: when they are enabled, what they do to the project and to the rows of the schematic
// and alignment panes, what they say about selections they cannot use, and the whole path of a
// user from a sequence file to an exported MSF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "BlockProject.h"
#include "CommandIds.h"
#include "CommandRouter.h"
#include "MainFrame.h"
#include "PlaceholderPanes.h"
#include "QuilterApp.h"
#include "QuilterDoc.h"
#include "TcxMsgBox.h"
#include "project/ProjectFixtures.h"

namespace {

using Entries = std::vector<ALN_BSEL_ENTRY>;

// Tests the document's link-related commands in the running window. SetUp builds a fresh
// CQuilterApp whose message boxes are recorded and always answered IDOK. Most tests open a small
// three-molecule project saved in a scratch directory, set selections directly in the alignment or
// schematic pane, and run commands through the router. Checks compare pane rows and selections
// with the project's own layout, and compare serialized bytes and history counts before and after
// a command. Settle repeats three rounds of posted-event delivery so both panes have caught up.
// The last test uses the mouse, a real file dialog and the command-line tool to compare two MSF
// exports byte for byte.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A, B and C with two blocks of every molecule entry and no links:
//   A  mkvlaaggstwq
//   B  mkvlggstwq
//   C  aamkvlggstwqrr
class LinkCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "PELLAM, INC", "QRBO 10").clear();
        // Every box is answered IDOK whatever its type, so a test sees what was said, not a
        // choice.
        CTcxMsgBox::SetTestHook([this](const QString& text, unsigned) {
            messages << text;
            return IDOK;
        });
        app = std::make_unique<CQuilterApp>();
        ASSERT_TRUE(app->InitInstance({}, false));
        Settle();
    }
    void TearDown() override {
        // The flag is cleared first, so closing never meets a modified document.
        Doc().SetModifiedFlag(false);
        app->MainFrame()->close();
        app->ExitInstance();
        app.reset();
        CTcxMsgBox::SetTestHook(nullptr);
    }

    // Builds the project from the three sequences, optionally installs two blocks, saves it as
    // small.bpr in the scratch folder and opens it through the document. The history therefore
    // starts with the single snapshot of the opened file.
    void OpenSmallProject(bool withBlocks = true) {
        CBlockProject project =
            ProjectWith(scratch, ">A\nmkvlaaggstwq\n>B\nmkvlggstwq\n>C\naamkvlggstwqrr\n");
        if (withBlocks)
            InstallBlocks(project, {{{0, 1, 2}, {6, 4, 6}, 4, 90}, {{0, 2}, {1, 1}, 3, 50}});
        const std::string path = scratch.File("small.bpr");
        project.Save(path);
        // Opening through OnOpenDocument asks nothing, even when this runs a second time in a test
        // that has left changes.
        ASSERT_TRUE(Doc().OnOpenDocument(QString::fromStdString(path)));
        Settle();
    }

    CQuilterDoc& Doc() { return app->Document(); }
    CMainFrame& Frame() { return *app->MainFrame(); }
    CBlockProject& Project() { return *Doc().Project(); }
    // The result is dereferenced, so the pane at that number must be a CSegmentView.
    CSegmentView& Pane(int number) { return *dynamic_cast<CSegmentView*>(Frame().Pane(number)); }
    CSegmentView& Aln() { return Pane(kAlnPane); }
    CSegmentView& Schem() { return Pane(kSchemPane); }
    bool Enabled(int id) { return app->Router().Query(id).enabled; }
    bool Run(int id) {
        const bool ran = app->Router().Run(id);
        Settle();
        return ran;
    }
    // Makes a pane active with this selection.
    void Select(int pane, const Entries& entries) {
        Frame().ActivatePane(pane);
        Pane(pane).SetSelectionEntries(entries);
        Settle();
    }
    // The displayed text of a row of a pane.
    std::string Shown(CSegmentView& pane, const char* name) {
        return pane.MoleculeRow(name)->Text();
    }
    // Both panes lay every row out as the project does.
    void ExpectPanesFollowTheProject() {
        const CAlignmentLayout layout = Project().Layout();
        for (CSegmentView* pane : {&Aln(), &Schem()}) {
            // Row counts must match before the rows are compared one by one, looked up by name.
            ASSERT_EQ(pane->Ctrl()->MiddleRowCount(), layout.RowCount());
            for (int i = 0; i < layout.RowCount(); ++i) {
                const CSegmentWnd* row = pane->MoleculeRow(layout.RowAt(i).name);
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->Segments().Segments(), layout.RowAt(i).segments.Segments())
                    << pane->PaneNumber() << " " << layout.RowAt(i).name;
            }
        }
    }

    std::unique_ptr<CQuilterApp> app;
    QStringList messages;
    CScratchDir scratch{"tb_link_commands"};
};

// The commands whose enabled state depends on selection, blocks, links and history.
const int kSixCommands[] = {ID_DEFINE_BLOCK, ID_LINK,      ID_UNLINK,
                            ID_UNLINK_ALL,   ID_UNDO_LINK, ID_REDO_LINK};

TEST_F(LinkCommandsTest, EnablingFollowsTheActivePanesSelectionAndTheHistory) {
    OpenSmallProject();
    for (int id : kSixCommands)
        EXPECT_FALSE(Enabled(id)) << id << ": nothing selected, nothing linked";

    // One row cannot be linked or defined as a block, and with no links there is nothing to
    // unlink.
    Select(kAlnPane, {{"A", 0, 4}});
    EXPECT_FALSE(Enabled(ID_LINK)) << "one row";
    EXPECT_FALSE(Enabled(ID_DEFINE_BLOCK));
    EXPECT_FALSE(Enabled(ID_UNLINK)) << "nothing is linked";

    Select(kAlnPane, {{"A", 6, 10}, {"B", 4, 8}});
    EXPECT_TRUE(Enabled(ID_LINK));
    EXPECT_TRUE(Enabled(ID_DEFINE_BLOCK));
    EXPECT_FALSE(Enabled(ID_UNLINK));
    // With the text pane active, link is disabled even though the alignment pane keeps its
    // selection.
    Frame().ActivatePane(kTextPane);
    Settle();
    EXPECT_FALSE(Enabled(ID_LINK)) << "the text pane has no rows to link";

    Select(kAlnPane, {{"A", 6, 10}, {"B", 4, 8}});
    ASSERT_TRUE(Run(ID_LINK));
    EXPECT_TRUE(Enabled(ID_UNLINK_ALL));
    EXPECT_TRUE(Enabled(ID_UNDO_LINK));
    EXPECT_FALSE(Enabled(ID_REDO_LINK)) << "right after a link";
    EXPECT_TRUE(Enabled(ID_UNLINK)) << "the linked columns stay selected";
    // The schematic took the same selection and answers the same.
    Frame().ActivatePane(kSchemPane);
    Settle();
    // The link sent the alignment pane's selection to the schematic as well.
    EXPECT_EQ(Schem().SelectionEntries(), Aln().SelectionEntries());
    EXPECT_TRUE(Enabled(ID_LINK));
    // A row of C alone enables unlink because some row is linked, but one row cannot be linked.
    Select(kSchemPane, {{"C", 0, 2}});
    EXPECT_TRUE(Enabled(ID_UNLINK)) << "some row is linked, a row is selected";
    EXPECT_FALSE(Enabled(ID_LINK));

    // Undo goes back to the opened file's snapshot, which leaves redo and no links.
    ASSERT_TRUE(Run(ID_UNDO_LINK));
    EXPECT_FALSE(Enabled(ID_UNDO_LINK)) << "back at the first snapshot";
    EXPECT_TRUE(Enabled(ID_REDO_LINK));
    EXPECT_FALSE(Enabled(ID_UNLINK_ALL));

    // Without a block search there are no molecule entries to define a block of.
    OpenSmallProject(false);
    Select(kAlnPane, {{"A", 0, 4}, {"B", 0, 4}});
    EXPECT_FALSE(Enabled(ID_DEFINE_BLOCK));
    // Link needs only rows with residues, not blocks.
    EXPECT_TRUE(Enabled(ID_LINK));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(LinkCommandsTest, EachCommandChangesTheProjectAndTheRowsOfBothPanes) {
    OpenSmallProject();
    Select(kAlnPane, {{"A", 6, 10}, {"B", 4, 8}});
    ASSERT_TRUE(Run(ID_LINK));
    EXPECT_EQ(Project().Links().Count(), 1);
    EXPECT_TRUE(Doc().IsModified());
    // A's stretch starts at residue 6 and B's at residue 4, so B gets two gap columns and both
    // stretches start in column 6. The linked residues are shown in capitals.
    EXPECT_EQ(Shown(Aln(), "B"), "mkvl--GGSTwq");
    EXPECT_EQ(Shown(Aln(), "A"), "mkvlaaGGSTwq");
    ExpectPanesFollowTheProject();
    // B's residues 4 to 8 now stand in columns 6 to 10, so both rows' selections match the link's
    // columns.
    const Entries linked{{"A", 6, 10}, {"B", 6, 10}};
    EXPECT_EQ(Aln().SelectionEntries(), linked) << "the link's columns are selected";
    EXPECT_EQ(Schem().SelectionEntries(), linked);

    // Unlinking one of two molecules leaves nothing linked: B closes up again.
    Select(kSchemPane, {{"B", 6, 10}});
    // Clearing the flag shows that the unlink itself marks the document modified.
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Run(ID_UNLINK));
    EXPECT_EQ(Project().Links().Count(), 0);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Shown(Aln(), "B"), "mkvlggstwq");
    ExpectPanesFollowTheProject();

    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Run(ID_UNDO_LINK));
    EXPECT_EQ(Project().Links().Count(), 1);
    EXPECT_EQ(Shown(Aln(), "B"), "mkvl--GGSTwq");
    EXPECT_TRUE(Doc().IsModified()) << "the links now differ from the file's";
    ExpectPanesFollowTheProject();
    ASSERT_TRUE(Run(ID_REDO_LINK));
    EXPECT_EQ(Project().Links().Count(), 0);
    ExpectPanesFollowTheProject();
    // Undoing again restores the link, so unlink all has something to remove.
    ASSERT_TRUE(Run(ID_UNDO_LINK));

    ASSERT_TRUE(Run(ID_UNLINK_ALL));
    EXPECT_FALSE(Project().HasLinks());
    EXPECT_EQ(Shown(Schem(), "B"), "mkvlggstwq");
    ExpectPanesFollowTheProject();
    // Unlink all after an undo drops the undone unlink from the history, which leaves three
    // snapshots.
    EXPECT_EQ(Project().History().Count(), 3) << "opened, linked, all unlinked: the undone "
                                                 "unlink is dropped";
    EXPECT_FALSE(Enabled(ID_REDO_LINK));

    // Define block: the fewest residues of the rows, members in the order of the rows.
    const int blocks = Project().BlockSet().BlockCount();
    // C's stretch is selected before A's. A has four residues and C five, so the width is 4, and
    // the members come out in row order: A, which is member 0, then C, which is member 2.
    Select(kSchemPane, {{"C", 2, 7}, {"A", 0, 4}});
    ASSERT_TRUE(Run(ID_DEFINE_BLOCK));
    ASSERT_EQ(Project().BlockSet().BlockCount(), blocks + 1);
    const CSimBlock* made = nullptr;
    for (int b = 0; b < Project().BlockSet().BlockCount(); ++b) {
        if (Project().BlockSet().BlockAt(b)->Name() == "ud1")
            made = Project().BlockSet().BlockAt(b);
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Width(CSimBlock::kCurrent), 4);
    ASSERT_EQ(made->MemberCount(), 2);
    EXPECT_EQ(made->Member(0), 0);
    EXPECT_EQ(made->Start(CSimBlock::kCurrent, 0), 0);
    EXPECT_EQ(made->Member(1), 2);
    EXPECT_EQ(made->Start(CSimBlock::kCurrent, 1), 2);
    // C's entry is narrowed to the block's width, giving columns 2 to 6.
    EXPECT_EQ((Aln().SelectionEntries()), (Entries{{"A", 0, 4}, {"C", 2, 6}}))
        << "the new block stands selected";
    EXPECT_EQ(Schem().SelectionEntries(), Aln().SelectionEntries());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(LinkCommandsTest, SelectionsTheCommandsCannotUseAreToldAndChangeNothing) {
    OpenSmallProject();
    Select(kAlnPane, {{"A", 6, 10}, {"B", 4, 8}});
    ASSERT_TRUE(Run(ID_LINK));
    const std::vector<std::uint8_t> before = Project().ToBytes();
    const int snapshots = Project().History().Count();
    Doc().SetModifiedFlag(false);
    // Checks that the bytes, the history count and the flag are all unchanged, and that B still
    // shows the link's gap.
    auto expectUnchanged = [&](const char* what) {
        EXPECT_EQ(Project().ToBytes(), before) << what;
        EXPECT_EQ(Project().History().Count(), snapshots) << what;
        EXPECT_FALSE(Doc().IsModified()) << what;
        EXPECT_EQ(Shown(Aln(), "B"), "mkvl--GGSTwq") << what;
    };

    // The command is enabled and runs, yet it must say exactly one thing and leave everything
    // unchanged.
    auto expectRefused = [&](const Entries& selection, int command, const QString& message,
                             const char* what) {
        messages.clear();
        Select(kAlnPane, selection);
        ASSERT_TRUE(Run(command)) << what;
        EXPECT_EQ(messages, QStringList{message}) << what;
        expectUnchanged(what);
    };
    // B's selection lies wholly in its gap: only one row has residues.
    expectRefused({{"A", 0, 3}, {"B", 4, 6}}, ID_LINK, DocMessages::kCannotLinkSelection,
                  "no link");
    // A later stretch of A to an earlier one of B crosses the link in force.
    expectRefused({{"A", 10, 12}, {"B", 0, 2}}, ID_LINK, QStringLiteral("Block can not be linked."),
                  "conflict");
    // C takes part in no link, so unlinking it is refused.
    expectRefused({{"C", 0, 4}}, ID_UNLINK, DocMessages::kNothingToUnlink, "C is in no link");
    // A's stretch is selected together with B's gap, so there is no block to define.
    expectRefused({{"A", 0, 3}, {"B", 4, 6}}, ID_DEFINE_BLOCK, DocMessages::kNoBlockInSelection,
                  "no block");

    // Redo right after a link: the command is off, and the document refuses it too.
    messages.clear();
    // The router does not run the disabled command, so it returns false. RunCommand calls the
    // document directly, bypassing that check, and gets the refusal message.
    EXPECT_FALSE(Run(ID_REDO_LINK));
    Doc().RunCommand(ID_REDO_LINK);
    EXPECT_EQ(messages, QStringList{DocMessages::kNothingToRedo});
    expectUnchanged("redo");
    // Undoing back to the first snapshot leaves nothing to undo, so the direct undo that follows
    // is refused.
    ASSERT_TRUE(Run(ID_UNDO_LINK));
    messages.clear();
    Doc().RunCommand(ID_UNDO_LINK);
    EXPECT_EQ(messages, QStringList{DocMessages::kNothingToUndo});
    EXPECT_FALSE(Project().HasLinks());
}

TEST_F(LinkCommandsTest, BroadcastSelectionTakesTheActiveSequencePanesCurrentRow) {
    OpenSmallProject();
    Select(kSchemPane, {{"B", 1, 4}});
    // A selection alone does not enable broadcasting; the pane also needs a current row.
    EXPECT_FALSE(Enabled(ID_BROADCAST_SELECTION)) << "no current row";
    Schem().Ctrl()->SetCurrentRow(Schem().Ctrl()->IndexOfRow("B"));
    Settle();
    EXPECT_TRUE(Enabled(ID_BROADCAST_SELECTION)) << "the schematic's own row";
    EXPECT_TRUE(Run(ID_BROADCAST_SELECTION));
    Frame().ActivatePane(kTextPane);
    Settle();
    EXPECT_FALSE(Enabled(ID_BROADCAST_SELECTION)) << "the text pane has no residues to send";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Accepts the next file dialog with `path` once it is shown.
void AcceptNextFileDialog(const QString& path) {
    // A zero-delay timer fires once the event loop runs, which includes the loop inside a modal
    // dialog's exec. If the active modal widget is not yet a file dialog, it schedules itself
    // again, with no limit on the number of tries.
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            AcceptNextFileDialog(path);
            return;
        }
        dialog->selectFile(path);
        // Calls the dialog's accept slot by name, so exec returns as if the user had confirmed the
        // selected file.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// The same as the reader in the window tests, but it returns the raw QByteArray for comparison.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Runs tiler-blocks-cli; its exit status, with stderr on failure.
int RunCli(const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess cli;
    cli.start(QStringLiteral(TB_CLI_PATH), arguments);
    // Waits up to 60 seconds and records a failure if the tool has not finished by then.
    EXPECT_TRUE(cli.waitForFinished(60000));
    if (out)
        *out = cli.readAllStandardOutput();
    // The standard error stream is read only when the exit code check fails, because the streamed
    // message is evaluated only then.
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    return cli.exitCode();
}

TEST_F(LinkCommandsTest, FromSequencesToMsfAsAUserDoesIt) {
    // Open the globins and search them all.
    const QString globins = QStringLiteral(TB_TEST_DATA_DIR "/../../resources/examples/globins.fa");
    // Every globin is added, selected in the text pane and searched.
    ASSERT_TRUE(Doc().AddFiles({globins}));
    Frame().ActivatePane(kTextPane);
    ASSERT_TRUE(Run(ID_EDIT_SELECT_ALL));
    ASSERT_TRUE(Run(ID_SEARCH_BLOCKS));
    ASSERT_GT(Project().BlockSet().BlockCount(), 0);
    QTemporaryDir folder;
    const QString searched = folder.filePath(QStringLiteral("searched.bpr"));
    // Saved before any link, so the command-line tool later starts from the same searched project.
    ASSERT_TRUE(Doc().OnSaveDocument(searched));

    // Two stretches of a block on two rows that start at different residues, 8 columns each,
    // picked with the mouse in the alignment: the first by a drag, the second by a drag with Ctrl.
    const CAlignmentLayout before = Project().Layout();
    struct CStretch {
        std::string name;
        int first;  // residue and, with no links yet, column
    };
    std::vector<CStretch> stretches;
    // Each block restarts the list. The scan stops at the first block that yields two members with
    // different starts, so linking them must move a row.
    for (int b = 0; b < Project().BlockSet().BlockCount() && stretches.size() < 2; ++b) {
        const CSimBlock& block = *Project().BlockSet().BlockAt(b);
        stretches.clear();
        for (int m = 0; m < block.MemberCount() && stretches.size() < 2; ++m) {
            const int first = block.Start(CSimBlock::kCurrent, m);
            if (stretches.empty() || stretches[0].first != first) {
                // Turns the member's entry into its layout row, and from there into the row name.
                const int row = before.RowOfEntry(block.Member(m));
                stretches.push_back({before.RowAt(row).name, first});
            }
        }
    }
    ASSERT_EQ(stretches.size(), 2u) << "a link must move a row";
    Frame().ActivatePane(kAlnPane);
    Settle();
    CTilxCtrl& ctrl = *Aln().Ctrl();
    QWidget* viewport = ctrl.viewport();
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const int index = ctrl.IndexOfRow(QString::fromStdString(stretches[i].name));
        // ScrollToRow takes the row's position counted from the first middle row. The column
        // scroll brings the stretch's first residue into view.
        ctrl.ScrollToRow(index - ctrl.FirstMiddleIndex());
        ctrl.ScrollToColumn(stretches[i].first);
        Settle();
        const QRect row = ctrl.RowRect(index).value();
        const CColumnAxis axis = ctrl.Axis();
        // The point in the middle of a column: its left edge plus half the column scale, at the
        // row's vertical centre.
        auto at = [&](int column) {
            return QPoint(static_cast<int>(ColumnLeft(axis, column) + axis.scale / 2),
                          row.center().y());
        };
        // The second drag holds Ctrl, so it adds to the first selection instead of replacing it.
        const Qt::KeyboardModifiers keys = i == 0 ? Qt::NoModifier : Qt::ControlModifier;
        QTest::mousePress(viewport, Qt::LeftButton, keys, at(stretches[i].first));
        // Dragging from the first column to the first plus 7 covers 8 columns.
        QTest::mouseMove(viewport, at(stretches[i].first + 7));
        QTest::mouseRelease(viewport, Qt::LeftButton, keys, at(stretches[i].first + 7));
        Settle();
    }
    ASSERT_EQ(Aln().SelectionEntries().size(), 2u);
    EXPECT_EQ(Schem().SelectionEntries(), Aln().SelectionEntries());
    ASSERT_TRUE(Enabled(ID_LINK));
    ASSERT_TRUE(Run(ID_LINK));

    // The two stretches now start in one column, in both panes.
    auto columnOf = [&](CSegmentView& pane, const CStretch& s) {
        return pane.MoleculeRow(s.name)->Segments().PositionToColumn(s.first);
    };
    for (CSegmentView* pane : {&Aln(), &Schem()}) {
        EXPECT_EQ(columnOf(*pane, stretches[0]), columnOf(*pane, stretches[1]));
        // The link moves the earlier stretch to the later one's column. For example, stretches at
        // residues 10 and 14, which sit in columns 10 and 14 with no links, both land in column
        // 14.
        EXPECT_EQ(columnOf(*pane, stretches[0]), std::max(stretches[0].first, stretches[1].first));
    }
    ExpectPanesFollowTheProject();
    ASSERT_TRUE(Run(ID_UNDO_LINK));
    EXPECT_EQ(columnOf(Aln(), stretches[0]), stretches[0].first);
    EXPECT_EQ(columnOf(Aln(), stretches[1]), stretches[1].first);
    ASSERT_TRUE(Run(ID_REDO_LINK));
    EXPECT_EQ(columnOf(Schem(), stretches[0]), columnOf(Schem(), stretches[1]));

    const QString msf = folder.filePath(QStringLiteral("window.msf"));
    // Scheduled before the command runs, because Run blocks inside the file dialog's exec until
    // the timer accepts it.
    AcceptNextFileDialog(msf);
    ASSERT_TRUE(Run(ID_EXPORT_MSF));

    // The command-line tool links the same residues of the searched project.
    QStringList rows;
    // The tool takes name:first-last in 1-based inclusive residues, so a stretch starting at
    // residue 10 becomes name:11-18.
    for (const CStretch& s : stretches)
        rows << QStringLiteral("%1:%2-%3")
                    .arg(QString::fromStdString(s.name))
                    .arg(s.first + 1)
                    .arg(s.first + 8);
    const QString linked = folder.filePath(QStringLiteral("linked.bpr"));
    const QString cliMsf = folder.filePath(QStringLiteral("cli.msf"));
    // The tool links the same residues in the saved project, then exports that result as MSF for
    // comparison with the window's export.
    ASSERT_EQ(RunCli({"link", searched, "--rows", rows.join(','), "-o", linked}), 0);
    ASSERT_EQ(RunCli({"msf", linked, cliMsf}), 0);
    const QByteArray written = FileBytes(msf);
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, FileBytes(cliMsf));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

}  // namespace
