// The block list: its texts, the sort order, marking with the mouse, the choices shown in the
// row panes, deleting blocks, the filter and bad input.

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>

#include "BlockListFixture.h"
#include "BlockSignificance.h"
#include "CommandIds.h"
#include "blocklist/BlockListDelegate.h"
#include "print/PrintCommands.h"

namespace {

CBlockRow RowOf(const char* name, int sequences, int significance, CSimBlock& holder) {
    holder.SetName(name);
    CBlockRow row;
    row.block = &holder;
    row.sequences = sequences;
    row.significance = significance;
    return row;
}

TEST(BlockRowCompare, SignOfTheKeyEqualValuesAndNames) {
    CSimBlock a, b;
    const CBlockRow few = RowOf("a", 2, kNotSignificant, a);
    const CBlockRow many = RowOf("B", 5, kSignificant, b);
    const int m = kSequencesColumn + 1;
    // A positive key puts larger values first; a negative key reverses.
    EXPECT_EQ(CompareBlockRows(many, few, m), -1);
    // Swapping the arguments flips the result: few (2 sequences) against many (5) gives 1 under
    // the same positive key.
    EXPECT_EQ(CompareBlockRows(few, many, m), 1);
    EXPECT_EQ(CompareBlockRows(many, few, -m), 1);
    // Equal values give 0 under either sign, which leaves such rows in their former order, as the
    // header-click test shows.
    EXPECT_EQ(CompareBlockRows(few, few, m), 0);
    EXPECT_EQ(CompareBlockRows(few, few, -m), 0);
    // Names compare case-sensitively: "a" is greater than "B" and comes first.
    const int name = kNameColumn + 1;
    EXPECT_EQ(CompareBlockRows(few, many, name), -1);
    // The negative key reverses the name order, so "B" comes first.
    EXPECT_EQ(CompareBlockRows(many, few, -name), -1);
    // Significance: significant above not evaluated ("n/a") above not significant.
    CSimBlock c;
    const CBlockRow unknown = RowOf("c", 3, kNotEvaluated, c);
    const int signif = kSignificanceColumn + 1;
    EXPECT_EQ(CompareBlockRows(many, unknown, signif), -1);
    // n/a outranks not significant, so unknown sorts before few under the positive key.
    EXPECT_EQ(CompareBlockRows(unknown, few, signif), -1);
    // Negating the key puts the not-significant row first.
    EXPECT_EQ(CompareBlockRows(few, many, -signif), -1);
    // A row without a block is equal to any other.
    EXPECT_EQ(CompareBlockRows(CBlockRow{}, many, m), 0);
}

TEST(BlockRowCompare, HeaderClicksFlipTheSameColumnOnly) {
    // From the initial key a click on "m" yields -3, the same as flipping +3. A click on any other
    // column gives that column's positive key: length after -3 gives 4, and colour after 4 gives
    // 1, so the colour column's key is 1.
    EXPECT_EQ(NextSortKey(kInitialSortKey, kSequencesColumn), -3);  // first click on "m"
    EXPECT_EQ(NextSortKey(-3, kSequencesColumn), 3);
    EXPECT_EQ(NextSortKey(-3, kLengthColumn), 4);
    EXPECT_EQ(NextSortKey(4, kColourColumn), 1);
}

TEST_F(BlockListTest, RowsShowTheBlocksValuesInBlockSetOrder) {
    const CBlockListModel& model = m_list.Model();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b", "B", "a", "c"}));
    auto text = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(text(0, kSequencesColumn), "3");
    EXPECT_EQ(text(0, kLengthColumn), "4");
    // 30.0 is the SP score 90 spread over the three member pairs of a three-member block. The
    // two-member blocks have one pair, so their MP equals their SP.
    EXPECT_EQ(text(0, kMpScoreColumn), "30.0");
    EXPECT_EQ(text(0, kSpScoreColumn), "90");
    EXPECT_EQ(text(0, kSignificanceColumn), "n/a");
    // The offset is the smallest start plus one: b0 starts at 6, 4 and 6, so 4 + 1 = 5. b3's
    // starts 8 and 6 give 7.
    EXPECT_EQ(text(0, kOffsetColumn), "5");
    EXPECT_EQ(text(1, kSignificanceColumn), "yes");
    EXPECT_EQ(text(3, kSignificanceColumn), "no");
    EXPECT_EQ(text(2, kOffsetColumn), "1");  // offset 0 is shown 1-based
    // The colour column carries no text; its cells are painted as ellipses, as the drawing test
    // checks.
    EXPECT_EQ(text(2, kColourColumn), "");
    EXPECT_EQ(model.headerData(kSignificanceColumn, Qt::Horizontal).toString(), "Signif.");
    // Every column is wide enough for its widest text, the name column too.
    const QFontMetrics metrics(Table().font());
    // The loop starts at kNameColumn, which skips the textless colour column. The streamed column
    // number reports which column failed.
    for (int column = kNameColumn; column < kBlockListColumnCount; ++column) {
        EXPECT_GE(Table().columnWidth(column), metrics.horizontalAdvance(model.WidestText(column)))
            << column;
    }
}

TEST_F(BlockListTest, HeaderClicksSortWithTiesInTheirFormerOrder) {
    QHeaderView* header = Table().horizontalHeader();
    // Clicks the middle of a header section in the header viewport's coordinates, so the section
    // is hit whatever its width.
    auto click = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    click(kSequencesColumn);  // the first click on "m" sorts the fewest first
    EXPECT_EQ(m_list.Model().SortKey(), -3);
    // Fewest first keeps the block-set order among the three two-member blocks and puts b, the
    // only three-member block, last.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"B", "a", "c", "b"}));
    click(kSpScoreColumn);  // larger first: 90, 50, 50, 20; the tie keeps B before a
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b", "B", "a", "c"}));
    click(kOffsetColumn);  // offsets 7, 5, 2, 1
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"c", "b", "B", "a"}));
    EXPECT_EQ(m_list.Model().SortKey(), 8);
    click(kSequencesColumn);  // after another column: the most first, ties as they stood
    EXPECT_EQ(m_list.Model().SortKey(), 3);
    // Only b has three members. c, B and a keep the order the offset sort left them in.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b", "c", "B", "a"}));
    // A second click on the same column flips the key to -3. The ties keep their order and b moves
    // to the end.
    click(kSequencesColumn);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"c", "B", "a", "b"}));
    click(kNameColumn);  // later names first, case-sensitively
    // By character code "c" > "b" > "a" > "B", so the capital B sorts last.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"c", "b", "a", "B"}));
    click(kSignificanceColumn);  // yes, n/a, no
    // The two yes rows keep their former order, a then B.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"a", "B", "b", "c"}));
    click(kSignificanceColumn);
    // The flipped key gives no, n/a, yes, yet the yes rows a and B still keep their order. A
    // descending sort is therefore not the ascending one reversed.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"c", "b", "a", "B"}));
    // The block set itself keeps its order.
    EXPECT_EQ(Blocks().BlockAt(0)->Name(), "b");
}

TEST_F(BlockListTest, SortingKeepsTheChosenBlockTheMarksAndTheAnchor) {
    // The name-column click chooses "c". The colour-column click then marks row 2 ("a") and
    // anchors it, while c stays chosen.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(3, kNameColumn));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(2, kColourColumn));
    ASSERT_EQ(m_list.FocusedBlock()->Name(), "c");
    m_list.SortByColumn(kOffsetColumn);  // c, b, B, a
    EXPECT_EQ(m_list.FocusedBlock()->Name(), "c");
    EXPECT_EQ(m_list.FirstSelectedBlock()->Name(), "c");
    EXPECT_EQ(Table().currentIndex().row(), 0);
    // Marks and the anchor follow their block: "a" moves from row 2 to row 3 under the offset
    // order.
    EXPECT_EQ(Marked(), (std::vector<int>{3}));
    EXPECT_EQ(m_list.AnchorRow(), 3);
    EXPECT_TRUE(Table().horizontalHeader()->isSortIndicatorShown());
    // A rebuild puts the rows back in block-set order and forgets the marks.
    m_list.Rebuild();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b", "B", "a", "c"}));
    EXPECT_FALSE(Table().horizontalHeader()->isSortIndicatorShown());
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(m_list.AnchorRow(), -1);
}

TEST_F(BlockListTest, PlainCtrlAndShiftPressesOnTheColourColumnMark) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Cell(1, kColourColumn));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Cell(1, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
    EXPECT_EQ(m_list.AnchorRow(), 1);
    // The mark is not sent to the panes at once but queued as one pending change. Its item and
    // origin are the pressed row, and its new state is selected.
    ASSERT_EQ(m_list.PendingChanges().size(), 1u);
    EXPECT_EQ(m_list.PendingChanges()[0].item, 1);
    EXPECT_EQ(m_list.PendingChanges()[0].newState, CBlockListView::kSelectedState);
    EXPECT_EQ(m_list.PendingChanges()[0].origin, 1);
    // Marking leaves the list's own selection alone.
    EXPECT_FALSE(Table().selectionModel()->hasSelection());
    // The posted clean-up hands the queued change to both panes and empties the queue.
    Settle();
    EXPECT_TRUE(m_list.PendingChanges().empty());
    EXPECT_EQ(m_aln.AddedBlocks(), (std::vector<int>{Id(1)}));
    EXPECT_EQ(m_schem.AddedBlocks(), (std::vector<int>{Id(1)}));

    // Ctrl adds a row to the marks without touching the others and moves the anchor to it.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, Cell(3, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{1, 3}));
    EXPECT_EQ(m_list.AnchorRow(), 3);
    // Shift marks every row between the anchor (3) and the pressed row (0) and leaves the anchor
    // where it was.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Cell(0, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_list.AnchorRow(), 3);
    // A second Shift press replaces the earlier range rather than adding to it.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Cell(2, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{2, 3}));
    Settle();
    // The order in which blocks reach the pane is not checked, so both lists are sorted before
    // comparing.
    std::vector<int> shown = m_aln.AddedBlocks();
    std::ranges::sort(shown);
    std::vector<int> expected = {Id(2), Id(3)};
    std::ranges::sort(expected);
    EXPECT_EQ(shown, expected);

    // Ctrl on a marked row unmarks it and takes its colours out of both panes.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, Cell(3, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{2}));
    Settle();
    EXPECT_EQ(m_aln.AddedBlocks(), (std::vector<int>{Id(2)}));
    EXPECT_EQ(m_schem.AddedBlocks(), (std::vector<int>{Id(2)}));
    // Block 3's members are A and B, so only their rows could have held its colour segments.
    for (const char* name : {"A", "B"}) {
        for (const auto& segment : m_aln.MoleculeRow(name)->ColourSegments())
            EXPECT_NE(segment.BlockIdentifier(), Id(3)) << name;
    }
}

TEST_F(BlockListTest, ShiftWithoutAnAnchorActsAsAPlainPress) {
    // With no anchor set, Shift marks the pressed row alone and anchors it.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, Cell(2, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{2}));
    EXPECT_EQ(m_list.AnchorRow(), 2);
    // A plain press then replaces the marks rather than extending from the anchor.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(0, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{0}));
}

TEST_F(BlockListTest, DraggingOnTheColourColumnMarksARangeAndScrollsBelowTheList) {
    // Shortens the pane so that a longer list overflows the viewport later on.
    m_list.resize(420, Table().horizontalHeader()->height() + 110);
    QCoreApplication::processEvents();
    // A press on the colour column starts drag marking, and the press row stays one end of the
    // range.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Cell(0, kColourColumn));
    EXPECT_TRUE(m_list.IsDragMarking());
    QTest::mouseMove(Viewport(), Cell(2, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2}));
    QTest::mouseMove(Viewport(), Cell(1, kNameColumn));  // x does not matter while dragging
    // Moving back up shrinks the range, which runs from the press row to the row under the cursor.
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Cell(1, kColourColumn));
    EXPECT_FALSE(m_list.IsDragMarking());
    // A move after the release marks nothing.
    QTest::mouseMove(Viewport(), Cell(3, kColourColumn));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1}));

    // Make the list taller than the pane: each move below it scrolls one row and extends.
    for (int i = 0; i < 20; ++i) {
        // Twenty more blocks, added through the block set's sorted insert, make the list taller
        // than the shortened pane.
        auto block = std::make_unique<CSimBlock>();
        block->Init(std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{0, 0}, 2, 5, 0);
        Blocks().AddBlockSorted(std::move(block));
    }
    // The rebuild also clears the earlier marks, so the new drag starts from nothing.
    m_list.Rebuild();
    QCoreApplication::processEvents();
    // Five pixels under the viewport's bottom edge, outside the list.
    const int below = Viewport()->height() + 5;
    // The row under the bottom pixel is the last visible row before any scrolling.
    const int lastShown = Table().rowAt(Viewport()->height() - 1);
    ASSERT_GT(lastShown, 0);
    ASSERT_LT(lastShown, 20);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Cell(0, kColourColumn));
    // Each of the two moves below the list scrolls by one row, so the scroll bar ends at 2.
    QTest::mouseMove(Viewport(), QPoint(5, below));
    QTest::mouseMove(Viewport(), QPoint(5, below));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(5, below));
    EXPECT_EQ(Table().verticalScrollBar()->value(), 2);
    // The marked range runs from row 0 to the bottom visible row after scrolling. That is more
    // rows than were visible before the drag.
    EXPECT_EQ(static_cast<int>(Marked().size()), Table().rowAt(Viewport()->height() - 1) + 1);
    EXPECT_GT(static_cast<int>(Marked().size()), lastShown + 1);
}

TEST_F(BlockListTest, ChoosingARowShowsTheBlocksRowsSelectedInTheAlignment) {
    // A name-column click chooses the block instead of marking it, and the pending change's origin
    // is that row.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(0, kNameColumn));
    ASSERT_EQ(m_list.PendingChanges().size(), 1u);
    EXPECT_EQ(m_list.PendingChanges()[0].origin, 0);
    Settle();
    // The linked block stands in columns 6..9 of every row.
    const std::vector<ALN_BSEL_ENTRY> linked = {{"A", 6, 10}, {"B", 6, 10}, {"C", 6, 10}};
    // The third field is one past the last column: length 4 from column 6 gives 6..10 for all
    // three molecules, although B's own start is 4.
    EXPECT_EQ(m_aln.SelectionEntries(), linked);
    EXPECT_EQ(m_schem.SelectionEntries(), linked);
    // Choosing is kept apart from marking, so no colour blocks are added.
    EXPECT_TRUE(m_aln.AddedBlocks().empty());

    // Another row replaces the selection; the first block's rows are no longer selected.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(1, kNameColumn));
    Settle();
    // Block 1 covers A and C from column 1 with length 3, which gives 1..4. B holds no part of it
    // and gets no entry.
    const std::vector<ALN_BSEL_ENTRY> second = {{"A", 1, 4}, {"C", 1, 4}};
    EXPECT_EQ(m_aln.SelectionEntries(), second);

    // A row pane's own selection clears the list's choice without touching the pane.
    m_list.ClearChosenBlocks();
    EXPECT_EQ(m_list.FirstSelectedBlock(), nullptr);
    Settle();
    EXPECT_EQ(m_aln.SelectionEntries(), second);
}

TEST_F(BlockListTest, DeleteAsksFirstAndChangesNothingWithoutYes) {
    // UpdateCommand returns true when the list handles the command; the state's enabled flag tells
    // whether the command can run.
    CCommandState state;
    ASSERT_TRUE(m_list.UpdateCommand(ID_DELETE_BLOCK, state));
    EXPECT_FALSE(state.enabled);  // nothing chosen
    // With nothing chosen, the delete does nothing and does not ask.
    EXPECT_FALSE(m_list.DeleteSelectedBlocks());
    EXPECT_TRUE(m_asked.empty());

    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(1, kNameColumn));
    ASSERT_TRUE(m_list.UpdateCommand(ID_DELETE_BLOCK, state));
    EXPECT_TRUE(state.enabled);
    // The whole project is serialised, so a change anywhere, not only in the block set, would show
    // up.
    const std::vector<std::uint8_t> before = m_project.ToBytes();
    // The prompt records the question and answers no, because m_answerYes is false.
    m_list.RunCommand(ID_DELETE_BLOCK);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], CBlockListView::kDeleteQuestion);
    EXPECT_EQ(m_project.ToBytes(), before);
    EXPECT_FALSE(m_document.IsModified());

    m_answerYes = true;
    // The identifier must be read before deleting, because afterwards BlockAt(1) is the next
    // block.
    const int removed = Id(1);
    m_list.RunCommand(ID_DELETE_BLOCK);
    EXPECT_EQ(Blocks().BlockCount(), 3);
    EXPECT_EQ(Blocks().FindBlock(removed), nullptr);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(m_document.IsModified());
    // Deleting the chosen block also clears the alignment pane's row selection.
    EXPECT_TRUE(m_aln.SelectionEntries().empty());
}

TEST_F(BlockListTest, RemovingAMoleculesBlocksKeepsTheOtherMarks) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(1, kColourColumn));
    // Rows 1, 3 and 2 are now marked: B, c and a.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, Cell(3, kColourColumn));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, Cell(2, kColourColumn));
    Settle();
    const int kept = Id(1);  // A and C only
    // A molecule that is in no block removes nothing and reports false.
    EXPECT_FALSE(m_list.RemoveBlocksOfMolecule("nobody"));
    EXPECT_EQ(Blocks().BlockCount(), 4);
    // b, a and c all hold B and go. Block B (members A and C) remains, and its mark follows it
    // from row 1 to row 0.
    EXPECT_TRUE(m_list.RemoveBlocksOfMolecule("B"));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Marked(), (std::vector<int>{0}));
    // The anchor had been on row 2, a removed block, and is cleared.
    EXPECT_EQ(m_list.AnchorRow(), -1);
    Settle();
    EXPECT_EQ(m_aln.AddedBlocks(), (std::vector<int>{kept}));
}

TEST_F(BlockListTest, FilterNarrowsTheRowsButNotTheBlockSet) {
    QSignalSpy counts(&m_list, &CBlockListView::shownCountChanged);
    const std::vector<std::uint8_t> before = m_project.ToBytes();
    // The text matches member names without regard to case, not block names: block "a" (members B
    // and C) is hidden.
    m_list.MemberFilter()->setText("a");  // molecule A
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b", "B", "c"}));
    // The minimum counts members, and only b has three.
    m_list.MinSequencesFilter()->setValue(3);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"b"}));
    m_list.MinSequencesFilter()->setValue(0);
    // With A required and only significant blocks wanted, b (n/a) and c (no) drop out.
    m_list.SignificantFilter()->setChecked(true);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"B"}));
    m_list.MemberFilter()->setText("zz");
    EXPECT_TRUE(ShownNames().empty());
    // The signal's last emission carries the shown count 0 and the total 4.
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().at(0).toInt(), 0);
    EXPECT_EQ(counts.last().at(1).toInt(), 4);
    m_list.MemberFilter()->clear();
    m_list.SignificantFilter()->setChecked(false);
    EXPECT_EQ(ShownNames().size(), 4u);
    // Filtering changed only the shown rows; the serialised project is unchanged.
    EXPECT_EQ(m_project.ToBytes(), before);

    // Sorting applies to the rows filtered out as well.
    m_list.SignificantFilter()->setChecked(true);
    // Of the significant rows, B (offset 2) and a (offset 1) show larger first.
    m_list.SortByColumn(kOffsetColumn);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"B", "a"}));
    m_list.SignificantFilter()->setChecked(false);
    // The hidden rows were sorted too: c (7) and b (5) come back in their offset places.
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"c", "b", "B", "a"}));
}

TEST_F(BlockListTest, AnEmptyBlockSetDisablesItsCommands) {
    Blocks().ClearBlocks();
    // The kHintBlocks update makes the list pick up the emptied block set.
    m_list.OnUpdate(nullptr, kHintBlocks);
    EXPECT_EQ(m_list.Model().rowCount(), 0);
    EXPECT_FALSE(CanPrint(m_list.PrintableRows()));
    for (int id : {ID_DELETE_BLOCK, ID_EDIT_BLOCK, ID_EDIT_CAMERA}) {
        CCommandState state;
        ASSERT_TRUE(m_list.UpdateCommand(id, state));
        EXPECT_FALSE(state.enabled) << id;
    }
    // Presses on an empty list mark nothing.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Shift on an empty list has neither an anchor nor a row to extend to.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(Marked().empty());
    Settle();
}

// Pixels of one colour within a rectangle of an image.
int CountPixels(const QImage& image, const QRect& box, const QColor& colour, int tolerance = 40) {
    // Counts pixels whose summed red, green and blue distance from colour is at most tolerance.
    // The loops include the right and bottom edges, which QRect counts as inside. With tolerance 0
    // only exact matches count.
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // For example, a pixel (0x42, 0x7E, 0xC0) against (0x40, 0x80, 0xC0) differs by 2 + 2
            // + 0 = 4.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                tolerance) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(BlockListTest, RowsAreDrawnWithTheBlocksColourTheMarkDotAndTheIcons) {
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(1, kColourColumn));
    // The white background keeps unpainted pixels from matching black, green or red.
    QImage image(Viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    Viewport()->render(&image);
    auto cell = [&](int row, int column) {
        return Table().visualRect(m_list.Model().index(row, column));
    };
    // Row 0: block 0's own colour at the ellipse's centre (0x00C08040: red in the low byte).
    const QRect plain = ColourEllipseBox(cell(0, kColourColumn));
    EXPECT_EQ(image.pixelColor(plain.center()), QColor(0x40, 0x80, 0xC0));
    // Row 1 is marked: a black dot over the centre, its colour around it.
    const QRect marked = ColourEllipseBox(cell(1, kColourColumn));
    EXPECT_EQ(image.pixelColor(marked.center()), QColor(Qt::black));
    // Row 1's palette entry 0x0040C0FF gives red 0xFF, green 0xC0 and blue 0x40. Four pixels below
    // the centre lies outside the dot but inside the ellipse.
    EXPECT_EQ(image.pixelColor(marked.center() + QPoint(0, 4)), QColor(0xFF, 0xC0, 0x40));
    // The unmarked ellipse has not one exactly black pixel.
    EXPECT_EQ(CountPixels(image, plain, Qt::black, 0), 0);
    // "yes" and "no" are icons: green and red; "n/a" stays text.
    const QColor green(0x1E, 0x9E, 0x3A);
    const QColor red(0xC8, 0x28, 0x28);
    // More than 20 pixels within the default tolerance of 40 count as an icon.
    EXPECT_GT(CountPixels(image, SignificanceIconBox(cell(1, kSignificanceColumn)), green), 20);
    EXPECT_GT(CountPixels(image, SignificanceIconBox(cell(3, kSignificanceColumn)), red), 20);
    // Neither icon colour appears anywhere in row 0's n/a cell.
    EXPECT_EQ(CountPixels(image, cell(0, kSignificanceColumn), green), 0);
    EXPECT_EQ(CountPixels(image, cell(0, kSignificanceColumn), red), 0);
}

TEST(BlockListGeometry, EllipseDotAndShortenedText) {
    // The ellipse is as wide as the row is high, at most, and inset by one pixel.
    EXPECT_EQ(ColourEllipseBox(QRect(0, 20, 18, 16)), QRect(1, 21, 14, 14));
    // A cell narrower than it is high gives a narrower ellipse: 10 - 2 = 8 wide, still 14 high.
    EXPECT_EQ(ColourEllipseBox(QRect(0, 0, 10, 16)), QRect(1, 1, 8, 14));
    // The dot is a 5-pixel square set five pixels in from the ellipse box's left and top.
    EXPECT_EQ(MarkDotBox(QRect(1, 21, 14, 14)), QRect(6, 26, 5, 5));
    auto length = [](const QString& text) { return static_cast<int>(text.size()) * 10; };
    // At 10 pixels a character, six letters fit exactly into 60 and are kept whole.
    EXPECT_EQ(ShortenToWidth("kinase", 60, length), "kinase");
    // Seven letters need 70, so the text is cut to three letters plus "...", which is 60 pixels.
    EXPECT_EQ(ShortenToWidth("kinases", 60, length), "kin...");
    // The ellipsis alone is 30 pixels, more than the 20 allowed, yet it is still returned.
    EXPECT_EQ(ShortenToWidth("kinases", 20, length), "...");
}

TEST_F(BlockListTest, PrintedRowsHaveAHeadingAndTheShownBlocks) {
    const IPrintableRows& rows = *m_list.PrintableRows();
    EXPECT_TRUE(CanPrint(&rows));
    // One heading row plus the four shown blocks.
    EXPECT_EQ(rows.PrintRowCount(), 5);
    const CRowPrintOptions options;
    // The heading row is one and a half block rows high.
    EXPECT_EQ(rows.PrintRowHeight(0, options), rows.PrintRowHeight(1, options) * 3 / 2);
    m_list.MemberFilter()->setText("b");
    EXPECT_EQ(rows.PrintRowCount(), 4);  // b, a and c hold molecule B
    const QSize size = rows.ContentSize(0, 1, 0, rows.PrintRowCount(), options);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    rows.PaintRange(painter, {0, 0}, 0, 1, 0, rows.PrintRowCount(), options);
    painter.end();
    // The heading's background at its top-left corner is grey 0xC0.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0xC0, 0xC0, 0xC0));
    // The first block row's disc in block 0's colour.
    const int heading = rows.PrintRowHeight(0, options);
    const int height = rows.PrintRowHeight(1, options);
    // A square one row high, directly under the heading, holds the first shown block's disc. b
    // holds B, so it comes first.
    EXPECT_GT(CountPixels(image, QRect(0, heading, height, height), QColor(0x40, 0x80, 0xC0), 0),
              10);
}

TEST_F(BlockListTest, CameraCopiesTheRowsAsTextAndRichText) {
    // false copies every shown row; true, further down, copies only the chosen ones.
    m_list.CopyRows(false);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Heading names are padded with three spaces, cells end with a tab and lines with CR LF. The
    // colour column has no text and is left out.
    EXPECT_EQ(data->text(),
              "Block   Seqs in block   Length   MP-score   SP-score   Significant   Offset   \r\n"
              "b\t3\t4\t30.0\t90\tn/a\t5\t\r\n"
              "B\t2\t3\t50.0\t50\tyes\t2\t\r\n"
              "a\t2\t2\t50.0\t50\tyes\t1\t\r\n"
              "c\t2\t2\t20.0\t20\tno\t7\t\r\n");
    const QByteArray rtf = data->data("text/rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // Five row marks: the heading and four blocks.
    EXPECT_EQ(rtf.count("\\row"), 5);
    // Column edges: 200 tenths of a millimetre are 1133 twips; all seven 1450, 8220 twips.
    EXPECT_TRUE(rtf.contains("\\cellx1133\n"));
    EXPECT_TRUE(rtf.contains("\\cellx8220\n"));
    // Grey heading, then block 0's colour (0x00C08040) behind its first cell.
    EXPECT_TRUE(
        rtf.contains("{\\colortbl;\\red192\\green192\\blue192;\\red64\\green128\\blue192;"));
    // Colour 2 in the table is block 0's colour, so the first block row's first cell is filled
    // with it.
    EXPECT_TRUE(rtf.contains("\\trowd\\trgaph20\\trkeep\n\\clcbpat2\\clbrdrt\\brdrs"));
    // The same RTF bytes are offered under both RTF types.
    EXPECT_EQ(data->data("application/rtf"), rtf);

    // Choosing row 2 ("a") limits the chosen-rows copy to that block.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Cell(2, kNameColumn));
    m_list.CopyRows(true);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\r\na\t2\t2\t50.0\t50\tyes\t1\t\r\n"));
    // Two line ends: one for the heading and one for the chosen row.
    EXPECT_EQ(QApplication::clipboard()->text().count("\r\n"), 2);
}

TEST_F(BlockListTest, ContextMenuHoldsTheListCommands) {
    // The whole list is compared in menu order, so any added or moved entry fails the test.
    EXPECT_EQ(CBlockListView::ContextMenuCommands(),
              (std::vector<int>{ID_EDIT_BLOCK, ID_DELETE_BLOCK, 0, ID_FILE_PRINT_PREVIEW,
                                ID_EDIT_CAMERA}));
}

}  // namespace
