// The block edit dialog: moving the block's edges with the mouse and the keys, leaving members
// out and taking them back, Restore, the colour, and what OK and Cancel do to the project; and
// the block list's edit flow around it.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "BlockListFixture.h"
#include "CommandIds.h"
#include "blockedit/BlockEditDlg.h"
#include "blockedit/BlockEditRows.h"
#include "rows/TilxCtrl.h"

namespace {

// Adds to the block list fixture the means to open the edit dialog and drive its row control by
// member, column boundary and name.
class BlockEditTest : public BlockListTest {
  protected:
    // Opens the dialog on block `index` of the set.
    CBlockEditDlg& Open(int index) {
        // Kept in m_dialog so the dialog outlives Open and Ctrl can reach it; opening again
        // replaces the previous dialog.
        m_dialog = std::make_unique<CBlockEditDlg>(*Blocks().BlockAt(index), m_project);
        m_dialog->show();
        // The tests send mouse events at painted positions, so the window must be shown first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        return *m_dialog;
    }
    CTilxCtrl& Ctrl() { return *m_dialog->RowCtrl(); }
    // The first member row's y and the x of a column boundary.
    int MemberY() {
        // Rows that are not member rows are skipped; −1 if the control holds no member row.
        for (int i = 0; i < Ctrl().RowCount(); ++i) {
            if (dynamic_cast<CBlockEditWnd*>(Ctrl().RowAt(i)))
                return Ctrl().RowRect(i)->center().y();
        }
        return -1;
    }
    // The left edge of a column on the control's axis, truncated to a whole pixel: the boundary
    // between that column and the one before.
    int BoundaryX(int column) { return static_cast<int>(ColumnLeft(Ctrl().Axis(), column)); }
    // Presses on one boundary and releases one pixel past another, inside column `to`: on a block
    // over 1 to 4, DragBoundary(4, 5) moves the right edge to 5.
    void DragBoundary(int from, int to) {
        QWidget* viewport = Ctrl().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, {BoundaryX(from), MemberY()});
        QTest::mouseMove(viewport, {BoundaryX(to) + 1, MemberY()});
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, {BoundaryX(to) + 1, MemberY()});
    }
    // The index of the row showing `member`, or −1.
    int RowOfMember(int member) {
        for (int i = 0; i < Ctrl().RowCount(); ++i) {
            auto* row = dynamic_cast<CBlockEditWnd*>(Ctrl().RowAt(i));
            if (row && row->Member() == member)
                return i;
        }
        return -1;
    }
    // A click in the name column on a member's row toggles whether the member is included.
    void ClickName(int member) {
        QTest::mouseClick(
            Ctrl().viewport(), Qt::LeftButton, {},
            {Ctrl().NameArea().center().x(), Ctrl().RowRect(RowOfMember(member))->center().y()});
    }
    std::vector<int> Starts(const CSimBlock& block) {
        std::vector<int> starts;
        for (int i = 0; i < block.MemberCount(); ++i)
            starts.push_back(block.Start(CSimBlock::kCurrent, i));
        return starts;
    }
    // Recomputes the score of the current layout with the project's matrix, to check the score the
    // dialog keeps.
    int ScoreOf(const CSimBlock& block) {
        return block.LayoutScore(CSimBlock::kCurrent, Blocks().Molecules(),
                                 m_project.Params().Matrix(), 0);
    }

    std::unique_ptr<CBlockEditDlg> m_dialog;
};

// Ranges end one past their last column: 6 to 10 is a block four wide.
TEST_F(BlockEditTest, OpensWithTheBlockAsASelectionOfEveryMemberRow) {
    CBlockEditDlg& dialog = Open(0);  // A, B, C at 6, 4, 6: B's sequence starts two columns in
    EXPECT_EQ(dialog.windowTitle(), "Edit Block");
    EXPECT_EQ(dialog.Range(), (CColumnRange{6, 10}));
    int members = 0;
    for (int i = 0; i < Ctrl().RowCount(); ++i) {
        if (const auto* row = dynamic_cast<CBlockEditWnd*>(Ctrl().RowAt(i))) {
            ++members;
            EXPECT_EQ(row->Selection(), (CColumnRange{6, 10}));
            EXPECT_TRUE(row->IsSelected());  // included
        }
    }
    EXPECT_EQ(members, 3);
    const auto* b = static_cast<const CBlockEditWnd*>(Ctrl().RowAt(RowOfMember(1)));
    EXPECT_EQ(b->CharAt(6), 'g');  // B's residue 4
    EXPECT_EQ(dialog.OriginalRow()->Columns(), (CColumnRange{6, 10}));
    EXPECT_FALSE(dialog.RestoreButton()->isEnabled());
    // Value column 0 describes the block as found and column 1 the working copy, as the lengths 3
    // and 4 after a drag show.
    EXPECT_EQ(dialog.ValueText(0, CBlockEditDlg::kValueM), "3");
    EXPECT_EQ(dialog.ValueText(1, CBlockEditDlg::kValueSp), "90");
    EXPECT_EQ(dialog.ValueText(1, CBlockEditDlg::kValueSignificant), "n/a");
    EXPECT_EQ(dialog.NameEdit()->text(), "b");
}

TEST_F(BlockEditTest, DraggingEitherEdgeWithTheMouse) {
    CBlockEditDlg& dialog = Open(1);  // A and C at 1, 1, length 3
    // Block 1 covers columns 1 to 4; dragging its right edge one column out makes it 4 wide while
    // the members keep their starts.
    DragBoundary(4, 5);
    EXPECT_EQ(dialog.Range(), (CColumnRange{1, 5}));
    EXPECT_EQ(dialog.WorkingCopy().Width(CSimBlock::kCurrent), 4);
    EXPECT_EQ(Starts(dialog.WorkingCopy()), (std::vector<int>{1, 1}));
    EXPECT_EQ(dialog.WorkingCopy().Score(CSimBlock::kCurrent), ScoreOf(dialog.WorkingCopy()));
    EXPECT_EQ(dialog.ValueText(1, CBlockEditDlg::kValueLength), "4");
    EXPECT_EQ(dialog.ValueText(0, CBlockEditDlg::kValueLength), "3");
    EXPECT_TRUE(dialog.RestoreButton()->isEnabled());

    // Dragging the left edge from 1 to 3 moves every start with it and leaves 2 columns.
    DragBoundary(1, 3);
    EXPECT_EQ(dialog.Range(), (CColumnRange{3, 5}));
    EXPECT_EQ(Starts(dialog.WorkingCopy()), (std::vector<int>{3, 3}));
    EXPECT_EQ(dialog.WorkingCopy().Width(CSimBlock::kCurrent), 2);
    EXPECT_EQ(dialog.ValueText(1, CBlockEditDlg::kValueSp),
              QString::number(ScoreOf(dialog.WorkingCopy())));
    // The project's block is untouched until OK.
    EXPECT_EQ(Blocks().BlockAt(1)->Width(CSimBlock::kCurrent), 3);
}

TEST_F(BlockEditTest, MovingTheEdgesWithTheKeys) {
    CBlockEditDlg& dialog = Open(1);
    // Shift moves the right edge and Ctrl the left one, one column a key press.
    QTest::keyClick(&Ctrl(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(dialog.Range(), (CColumnRange{1, 5}));
    QTest::keyClick(&Ctrl(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(dialog.Range(), (CColumnRange{0, 5}));
    EXPECT_EQ(Starts(dialog.WorkingCopy()), (std::vector<int>{0, 0}));
    // Nothing lies left of column 0: the range stays.
    QTest::keyClick(&Ctrl(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(dialog.Range(), (CColumnRange{0, 5}));
    // The right edge cannot pass the left one: the block never becomes empty.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(&Ctrl(), Qt::Key_Left, Qt::ShiftModifier);
    // Eight steps from an end at 5 would reach −3; the end stops at 1, one past the start.
    EXPECT_EQ(dialog.Range(), (CColumnRange{0, 1}));
    EXPECT_EQ(dialog.WorkingCopy().Width(CSimBlock::kCurrent), 1);
}

TEST_F(BlockEditTest, EmptyRangesAndPlainClicksLeaveTheBlockAsItWas) {
    CBlockEditDlg& dialog = Open(1);
    // An empty range is ignored rather than applied.
    dialog.SetRange({3, 3});
    EXPECT_EQ(dialog.Range(), (CColumnRange{1, 4}));
    DragBoundary(4, 1);  // the right edge onto the left one
    EXPECT_EQ(dialog.Range(), (CColumnRange{1, 4}));
    for (int i = 0; i < Ctrl().RowCount(); ++i) {
        if (dynamic_cast<CBlockEditWnd*>(Ctrl().RowAt(i))) {
            EXPECT_EQ(Ctrl().RowAt(i)->Selection(), (CColumnRange{1, 4}));
        }
    }
    // Three pixels into column 8, a click without a drag, which leaves the range alone.
    QTest::mouseClick(Ctrl().viewport(), Qt::LeftButton, {}, {BoundaryX(8) + 3, MemberY()});
    EXPECT_EQ(dialog.Range(), (CColumnRange{1, 4}));
    // The working copy still equals the project's block, so none of these attempts edited it.
    EXPECT_TRUE(dialog.WorkingCopy() == *Blocks().BlockAt(1));
}

TEST_F(BlockEditTest, TheBlockStaysInsideTheIncludedSequences) {
    CBlockEditDlg& dialog = Open(0);  // sequences: A columns 0..11, B 2..11, C 0..13
    // The end is held to 12, where A and B, the shortest included sequences, end.
    dialog.SetRange({6, 20});
    EXPECT_EQ(dialog.Range(), (CColumnRange{6, 12}));
    ClickName(0);
    ClickName(1);
    EXPECT_EQ(dialog.WorkingCopy().SequenceCount(CSimBlock::kCurrent), 1);
    EXPECT_EQ(dialog.ValueText(1, CBlockEditDlg::kValueM), "1");
    // With only C included, the end can reach C's end at 14.
    dialog.SetRange({6, 20});
    EXPECT_EQ(dialog.Range(), (CColumnRange{6, 14}));
    // Taking B back shortens the block to B's last column.
    ClickName(1);
    EXPECT_TRUE(dialog.WorkingCopy().IsIncluded(1));
    EXPECT_EQ(dialog.Range(), (CColumnRange{6, 12}));
    EXPECT_EQ(dialog.WorkingCopy().Width(CSimBlock::kCurrent), 6);
    // A and C sit at column 6; B's residue 4 is at that column because B starts two columns in.
    // Left-out members keep a start too.
    EXPECT_EQ(Starts(dialog.WorkingCopy()), (std::vector<int>{6, 4, 6}));
    // The last member cannot be left out.
    ClickName(1);
    // With B out again, C is the last included member, so the click on its name is refused and its
    // row stays selected.
    ClickName(2);
    EXPECT_EQ(dialog.WorkingCopy().SequenceCount(CSimBlock::kCurrent), 1);
    EXPECT_TRUE(Ctrl().RowAt(RowOfMember(2))->IsSelected());
}

TEST_F(BlockEditTest, RestoreGoesBackToTheBlockAsFound) {
    CBlockEditDlg& dialog = Open(0);
    ClickName(1);
    dialog.SetRange({7, 9});
    ASSERT_TRUE(dialog.RestoreButton()->isEnabled());
    // Restore drops both the left-out member and the narrowed range.
    QTest::mouseClick(dialog.RestoreButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.WorkingCopy().IsUnedited());
    EXPECT_FALSE(dialog.RestoreButton()->isEnabled());
    EXPECT_EQ(dialog.Range(), (CColumnRange{6, 10}));
    EXPECT_EQ(dialog.ValueText(1, CBlockEditDlg::kValueSp), "90");
    EXPECT_TRUE(Ctrl().RowAt(RowOfMember(1))->IsSelected());
}

TEST_F(BlockEditTest, CancelLeavesTheProjectFileByteIdentical) {
    const std::string before = m_dir.File("before.bpr");
    const std::string after = m_dir.File("after.bpr");
    // Saved before and after the edits so the two files can be compared byte for byte.
    m_project.Save(before);
    CBlockEditDlg& dialog = Open(0);
    ClickName(2);
    dialog.SetRange({7, 9});
    dialog.NameEdit()->setText("renamed");
    // Picks the last entry in the colour box.
    dialog.ColourBox()->setCurrentIndex(dialog.ColourBox()->count() - 1);
    // Rejecting discards the member change, range, name and colour together.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    m_project.Save(after);
    QFile a(QString::fromStdString(before));
    QFile b(QString::fromStdString(after));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(BlockEditTest, OkStoresTheEditedLayoutNameAndColourOnly) {
    const CSimBlock found = *Blocks().BlockAt(1);
    CBlockEditDlg& dialog = Open(1);
    DragBoundary(4, 5);
    dialog.NameEdit()->setText("kinked");
    const int blue = dialog.ColourBox()->findText("#0000ff");
    ASSERT_GE(blue, 0);
    dialog.ColourBox()->setCurrentIndex(blue);
    // The original row already shows the chosen colour; #0000ff is stored as 0x00FF0000, its bytes
    // in the reverse order of the text.
    EXPECT_EQ(dialog.OriginalRow()->Colour(), 0x00FF0000u);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const CSimBlock& stored = *Blocks().BlockAt(1);
    // The stored block keeps its identifier and takes the new name, colour, width and a recomputed
    // score; the starts stay, as only the right edge moved.
    EXPECT_EQ(stored.Identifier(), found.Identifier());
    EXPECT_EQ(stored.Name(), "kinked");
    EXPECT_EQ(stored.Colour(), 0x00FF0000u);
    EXPECT_EQ(stored.Width(CSimBlock::kCurrent), 4);
    EXPECT_EQ(stored.Score(CSimBlock::kCurrent), ScoreOf(stored));
    EXPECT_EQ(Starts(stored), Starts(found));
    // The block as found is kept.
    EXPECT_EQ(stored.Width(CSimBlock::kOriginal), found.Width(CSimBlock::kOriginal));
    EXPECT_EQ(stored.Score(CSimBlock::kOriginal), found.Score(CSimBlock::kOriginal));
    EXPECT_TRUE(std::ranges::equal(stored.OriginalStarts(), found.OriginalStarts()));
    // OK replaces the block in place; the set still holds four blocks.
    EXPECT_EQ(Blocks().BlockCount(), 4);
}

TEST_F(BlockEditTest, OkWithoutAChangeEndsAsCancelAndRenamingAloneCounts) {
    const std::vector<std::uint8_t> before = m_project.ToBytes();
    // OK with nothing changed returns Rejected and leaves the project's bytes as they were.
    Open(2).accept();
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(m_project.ToBytes(), before);
    CBlockEditDlg& dialog = Open(2);
    // A new name alone is a change, so this OK is accepted.
    dialog.NameEdit()->setText("a2");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Blocks().BlockAt(2)->Name(), "a2");
}

TEST_F(BlockEditTest, AColourOutsideTheTableIsOfferedAndKept) {
    Blocks().BlockAt(3)->SetColour(0x00123456);
    // A colour missing from the table is put first in it, for 0x00123456 and 0x000000FF alike.
    const std::vector<std::uint32_t> table = CBlockEditDlg::ColourTable(m_project, 0x00123456);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front(), 0x00123456u);
    EXPECT_EQ(CBlockEditDlg::ColourTable(m_project, 0x000000FF).front(), 0x000000FFu);
    CBlockEditDlg& dialog = Open(3);
    EXPECT_EQ(dialog.ColourBox()->currentData().toUInt(), 0x00123456u);
    // Keeping the unlisted colour is no change, so OK ends as Cancel and the colour stays.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Blocks().BlockAt(3)->Colour(), 0x00123456u);
}

TEST_F(BlockEditTest, TheListRefreshesTheEditedRowAndMarksTheProjectModified) {
    int opened = 0;
    // Stands in for the dialog: renames the block, sets its width to 1 and reports an edit.
    m_list.SetBlockEditor([&](CSimBlock& block) {
        ++opened;
        block.SetName("edited");
        block.SetCurrentWidth(1);
        return true;
    });
    // A double click on row 2's name opens the editor; the list then shows the new name and
    // length, and the document is marked modified.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, Cell(2, kNameColumn));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m_list.Model().index(2, kNameColumn).data().toString(), "edited");
    EXPECT_EQ(m_list.Model().index(2, kLengthColumn).data().toString(), "1");
    EXPECT_TRUE(m_document.IsModified());

    // The Edit block command edits the focused row's block.
    CCommandState state;
    // The list handles the command and enables it for the focused row, the one just edited.
    ASSERT_TRUE(m_list.UpdateCommand(ID_EDIT_BLOCK, state));
    EXPECT_TRUE(state.enabled);
    m_list.RunCommand(ID_EDIT_BLOCK);
    EXPECT_EQ(opened, 2);
}

TEST_F(BlockEditTest, ABlockWhoseMoleculeIsGoneIsNotOpened) {
    // A molecule and a block are added straight to the set, then the list is rebuilt so the block
    // shows as row 4.
    Blocks().AddMolecule({"ghost-key", "ghost", "mkvl"});
    auto orphan = std::make_unique<CSimBlock>();
    orphan->Init(std::vector<std::int32_t>{0, 3}, std::vector<std::int32_t>{0, 0}, 2, 1, 0);
    Blocks().AddBlockSorted(std::move(orphan));
    m_list.Rebuild();
    int opened = 0;
    m_list.SetBlockEditor([&](CSimBlock&) { return ++opened > 0; });
    ASSERT_EQ(m_list.Model().rowCount(), 5);
    // The list refuses to open the block: the editor is never called, one message quoting the
    // molecule's name is recorded, and the document stays unmodified.
    EXPECT_FALSE(m_list.EditBlockAt(4));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_TRUE(m_asked[0].contains("\"ghost\""));
    EXPECT_FALSE(m_document.IsModified());
}

}  // namespace
