// The schematic pane: bars scaled to the width, thick linked stretches that line up, coloured
// boxes of chosen blocks, and selections repeated between it and the alignment pane.
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <random>

#include "AlnFixture.h"
#include "CommandIds.h"
#include "SchematicPane.h"
#include "rows/RulerWnd.h"
#include "rows/SchemWnd.h"

namespace {

using Entries = std::vector<ALN_BSEL_ENTRY>;

// The alignment pane's project (A, B and C linked at column 6, B with a gap at columns 4 and 5)
// shown in a schematic pane beside an alignment pane, each repeating the other's selections.
class SchemPaneTest : public AlnPaneTest {
  protected:
    // The schematic shares the base fixture's document with the alignment pane. It is sized, shown
    // and waited on until exposed before its full update, so geometry and grabbed pixels come from
    // a real window. The two mirror links are set last and in both directions, and every selection
    // test below depends on them.
    void SetUp() override {
        AlnPaneTest::SetUp();
        m_schem.SetDocument(&m_document);
        m_schem.resize(520, 160);
        m_schem.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_schem));
        m_schem.OnUpdate(nullptr, kHintAll);
        m_schem.SetMirror(&m_pane);
        m_pane.SetMirror(&m_schem);
    }

    // The helpers below address the schematic's control, in parallel with the base fixture's
    // Ctrl(), Row(), Cell(), Name() and Drag(), which address the alignment pane.
    CTilxCtrl& Schem() { return *m_schem.Ctrl(); }
    QWidget* SchemViewport() { return Schem().viewport(); }
    int SchemRow(const char* name) { return Schem().IndexOfRow(QString::fromLatin1(name)); }
    // A missing row records a non-fatal failure naming it and yields an empty rectangle, so the
    // calling test goes on and still reports its own checks.
    QRect SchemRowRect(const char* name) {
        const std::optional<QRect> rect = Schem().RowRect(SchemRow(name));
        EXPECT_TRUE(rect.has_value()) << name;
        return rect.value_or(QRect());
    }
    // The middle of a column in pixels is its left edge on the axis plus half the scale: with a
    // left edge of 60 and a scale of 10 the middle is 65.
    double ColumnMiddle(int column) {
        return ColumnLeft(Schem().Axis(), column) + Schem().Axis().scale / 2;
    }
    // The middle is truncated to a whole pixel, and the y is the centre of the named row.
    QPoint SchemCell(const char* name, int column) {
        return {static_cast<int>(ColumnMiddle(column)), SchemRowRect(name).center().y()};
    }
    // One press, one move and one release on the viewport make a single drag, so each call makes
    // exactly one selection.
    void SchemDrag(QPoint from, QPoint to) {
        QTest::mousePress(SchemViewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(SchemViewport(), to);
        QTest::mouseRelease(SchemViewport(), Qt::LeftButton, Qt::NoModifier, to);
    }

    CBlockSchemView m_schem;
};

// Fourteen columns is the longest row, C's. The scale must equal what FitScale gives for the
// sequence area's width, so that the whole layout fits.
TEST_F(SchemPaneTest, FitsTheWholeLayoutToTheWidth) {
    EXPECT_EQ(Schem().ColumnCount(), 14);
    EXPECT_EQ(Schem().Scale(), FitScale(Schem().SequenceArea().width(), 4, 14));
    EXPECT_EQ(Schem().horizontalScrollBar()->maximum(), 0) << "no horizontal scrolling";
    EXPECT_TRUE(Schem().FitsToWidth());
    EXPECT_EQ(Schem().NumberArea().width(), 0);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(Schem().RowAt(SchemRow(name))->RowHeight(), 16) << name;
    }
    // The ruler is looked up by its row name and cast. A null result means that row is not a
    // CRulerWnd, and the assertion stops there.
    auto* ruler = dynamic_cast<CRulerWnd*>(Schem().RowAt(Schem().IndexOfRow("RulerWnd")));
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->ShortTickBase(), 2);
    // Wider pane, larger scale: still every column.
    m_schem.resize(900, 160);
    // Events are processed after the resize so that any layout it posts is done before the scale
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(Schem().Scale(), FitScale(Schem().SequenceArea().width(), 4, 14));
    // The check is at least 14, not exactly 14, because a larger scale can leave room past the
    // last column.
    EXPECT_GE(Schem().VisibleColumnCount(), 14);
}

TEST_F(SchemPaneTest, ContextMenuHoldsTheLinkCommands) {
    // In the command list a 0 stands for a separator.
    EXPECT_EQ(CBlockSchemView::ContextMenuCommands(),
              (std::vector<int>{ID_DEFINE_BLOCK, 0, ID_LINK, ID_UNLINK, 0, ID_FILE_PRINT_PREVIEW,
                                ID_EDIT_CAMERA}));
    QAction link(QStringLiteral("&Link"));
    // The lookup gives an action only for ID_LINK, so the menu must hold the two separators and
    // Link alone. The other four commands are dropped, while both separators stay even where their
    // neighbours are gone.
    m_schem.SetActionLookup([&link](int id) { return id == ID_LINK ? &link : nullptr; });
    // The caller owns the menu that CreateContextMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(m_schem.CreateContextMenu(nullptr));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts.join(' '), QStringLiteral("| &Link |"))
        << "commands without an action are left out";
    CCommandState state;
    // UpdateCommand returns true when the pane handles the command, and it fills in the command's
    // text.
    ASSERT_TRUE(m_schem.UpdateCommand(ID_NEXT_PANE, state));
    EXPECT_EQ(state.text, QStringLiteral("Activate Alignment Pane"));
}

// The ink of a column of pixels: the rows, top to bottom, whose pixel is dark.
int DarkRun(const QImage& image, int x, const QRect& row) {
    // A pixel counts as dark when its qGray value is below 80 of 255. Dark pixels are counted, not
    // required to be contiguous, so a 4-pixel bar anywhere in a 16-pixel row gives 4.
    int dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        dark += qGray(image.pixel(x, y)) < 80;
    return dark;
}

TEST_F(SchemPaneTest, LinkedStretchesAreThickAndLineUpGapsStayEmpty) {
    const QImage image = SchemViewport()->grab().toImage();
    // Column 2 lies before the link at column 6 on every row, and column 7 lies inside it.
    const int plain = static_cast<int>(ColumnMiddle(2));
    const int linked = static_cast<int>(ColumnMiddle(7));
    for (const char* name : {"A", "B", "C"}) {
        const QRect row = SchemRowRect(name);
        EXPECT_EQ(DarkRun(image, plain, row), 4) << name << ": plain bars are 4 pixels high";
        EXPECT_EQ(DarkRun(image, linked, row), 8) << name << ": linked bars twice that";
        // Every linked bar starts at column 6: dark just right of its left edge, not left of it.
        const int edge = static_cast<int>(std::ceil(ColumnLeft(Schem().Axis(), 6)));
        EXPECT_EQ(DarkRun(image, edge + 1, row), 8) << name;
        EXPECT_LE(DarkRun(image, edge - 2, row), 4) << name;
    }
    const QRect b = SchemRowRect("B");
    EXPECT_EQ(DarkRun(image, static_cast<int>(ColumnMiddle(4)), b), 0) << "B's gap is not drawn";
    EXPECT_EQ(DarkRun(image, static_cast<int>(ColumnMiddle(5)), b), 0);
    // Bars end with their rows: B and A after 12 columns, C after 14.
    EXPECT_EQ(DarkRun(image, static_cast<int>(ColumnMiddle(13)), SchemRowRect("A")), 0);
    EXPECT_EQ(DarkRun(image, static_cast<int>(ColumnMiddle(13)), SchemRowRect("C")), 4);
}

// Two chosen blocks overlapping on A's residues 4 and 5 (columns 4 and 5).
class SchemColourTest : public SchemPaneTest {
  protected:
    // After the blocks are installed, A 6..10, B 4..8 and C 6..10 are linked and the schematic is
    // fully updated again, so its rows hold both the link and the blocks. Each block is then shown
    // selected so that its boxes are drawn.
    void SetUp() override {
        SchemPaneTest::SetUp();
        InstallBlocks(m_project, {{{0, 2}, {1, 1}, 5, 80}, {{0, 1}, {4, 0}, 5, 60}});
        CRecordingPrompt prompt;
        ASSERT_TRUE(m_project.Link(Entries{{"A", 6, 10}, {"B", 4, 8}, {"C", 6, 10}}, prompt));
        m_schem.OnUpdate(nullptr, kHintAll);
        for (int b = 0; b < m_project.BlockSet().BlockCount(); ++b)
            m_schem.ShowBlockSelected(*m_project.BlockSet().BlockAt(b), true, false);
    }
    // The colour of the block that starts on A at `position`, as drawn.
    std::uint32_t ColourOfBlockAt(int position) {
        // Blocks are found by their start on molecule 0, which is A, in current coordinates. The
        // top byte of the colour is masked off to match the drawn RGB, and if no block starts
        // there a non-fatal failure is added and 0 returned.
        const CSimBlockSet& blocks = m_project.BlockSet();
        for (int b = 0; b < blocks.BlockCount(); ++b) {
            if (blocks.BlockAt(b)->Start(CSimBlock::kCurrent, 0) == position)
                return blocks.BlockAt(b)->Colour() & 0xFFFFFF;
        }
        ADD_FAILURE() << "no block at " << position;
        return 0;
    }
    static QColor Rgb(std::uint32_t value) {
        // The low byte is red, the next is green and the third is blue: 0x123456 becomes red 0x56,
        // green 0x34 and blue 0x12.
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
};

TEST_F(SchemColourTest, OverlappingBlocksCombineByExclusiveOr) {
    const std::uint32_t first = ColourOfBlockAt(1);
    const std::uint32_t second = ColourOfBlockAt(4);
    ASSERT_NE(first, second);
    const QImage image = SchemViewport()->grab().toImage();
    // One pixel below the row's top is inside a block box but clear of the bar's ink, so it shows
    // the box colour alone.
    const int top = SchemRowRect("A").top() + 1;  // above the bar
    auto at = [&](int column) {
        return image.pixelColor(static_cast<int>(ColumnMiddle(column)), top);
    };
    EXPECT_EQ(at(2), Rgb(first));
    // Columns 4 and 5 both lie in the overlap. One is checked with the two colours in one order,
    // the other with them swapped.
    EXPECT_EQ(at(4), Rgb(OverlayColour(first, second) & 0xFFFFFF)) << "the overlap";
    EXPECT_EQ(at(5), Rgb(OverlayColour(second, first) & 0xFFFFFF)) << "in either order";
    // The combined colour must not come out white, which would look like no block at all.
    EXPECT_NE(at(4), QColor(Qt::white));
    EXPECT_EQ(at(7), Rgb(second));
    EXPECT_EQ(at(10), QColor(Qt::white)) << "no block there";
    // The first block also lies on C, alone.
    EXPECT_EQ(image.pixelColor(static_cast<int>(ColumnMiddle(3)), SchemRowRect("C").top() + 1),
              Rgb(first));
    // Removing a block takes its boxes away.
    m_schem.RemoveBlockSelection(m_project.BlockSet().BlockAt(0)->Identifier());
    m_schem.RemoveBlockSelection(m_project.BlockSet().BlockAt(1)->Identifier());
    const QImage cleared = SchemViewport()->grab().toImage();
    EXPECT_EQ(cleared.pixelColor(static_cast<int>(ColumnMiddle(4)), top),
              m_schem.palette().color(QPalette::Base));
}

// The boxes against a column-by-column reading of the alignment's colour rule, on random ranges.
TEST(SchematicBoxes, MatchTheColourRuleColumnByColumn) {
    // A fixed seed makes the 200 rounds repeat the same ranges on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Each round builds a 40-column row with one linked segment whose last argument varies
        // from 10 to 15. It then adds one to five colour segments, each with identifier i, a start
        // from 0 to 37 and a length from 1 to 12.
        CSegmentRow row(40);
        row.AddLinkedSegment(10, 5, 10 + static_cast<int>(random() % 6));
        row.Complete();
        std::vector<CSimColorSegment> segments;
        const int count = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i) {
            segments.emplace_back(i, static_cast<int>(random() % 38),
                                  1 + static_cast<int>(random() % 12));
        }
        // Block 2 has no colour: its range stays white and adds nothing.
        const BlockColourLookup colourOf = [](int id) {
            // Every other block gets a colour built from its identifier, with 0x02000000 set above
            // the low 24 bits; the expected values below mask those top bits off.
            return id == 2 ? kNoColour : 0x02000000u | (0x123457u * (id + 1) & 0xFFFFFFu);
        };
        // Boxes must be sorted and must not overlap: each one ends at or before the start of the
        // next.
        const std::vector<CSchemBox> boxes = SchematicBoxes(row, segments, colourOf);
        for (std::size_t i = 1; i < boxes.size(); ++i)
            ASSERT_LE(boxes[i - 1].end, boxes[i].start) << "in order, apart";
        // Gap columns are skipped, and for every other column the expected colour is recomputed
        // from the segments at its position.
        for (int column = 0; column < row.EndColumn(); ++column) {
            if (row.IsGapColumn(column))
                continue;
            const int position = row.ColumnToPosition(column);
            std::vector<CSimColorSegment> coloured;
            // covered counts every segment, block 2's included, while only coloured segments go to
            // the rule. So a column covered by block 2 alone must still have a box, and that box's
            // colour is kNoColour.
            bool covered = false;
            for (const CSimColorSegment& s : segments) {
                covered = covered || s.Contains(position);
                if (colourOf(s.BlockIdentifier()) != kNoColour)
                    coloured.push_back(s);
            }
            const std::uint32_t rule = ColourAtPosition(position, coloured, colourOf);
            const std::uint32_t expected = rule == kNoColour ? kNoColour : rule & 0xFFFFFF;
            // Boxes are half-open: a box covers columns from start up to but not including end.
            const auto box = std::find_if(boxes.begin(), boxes.end(), [column](const CSchemBox& b) {
                return column >= b.start && column < b.end;
            });
            if (!covered) {
                EXPECT_EQ(box, boxes.end()) << "round " << round << " column " << column;
            } else {
                ASSERT_NE(box, boxes.end()) << "round " << round << " column " << column;
                EXPECT_EQ(box->colour, expected) << "round " << round << " column " << column;
            }
        }
    }
}

TEST(SchematicBoxes, ARangeAcrossAGapCoversIt) {
    CSegmentRow row(10);
    row.AddLinkedSegment(4, 3, 7);  // residues 0..3 plain, gap at columns 4..6, 4..6 linked
    row.Complete();
    // Segment {1, 2, 4} covers residues 2 to 5, which sit at columns 2, 3, 7 and 8. The single box
    // runs from column 2 to 9 exclusive, taking in gap columns 4 to 6 rather than splitting in
    // two.
    const std::vector<CSimColorSegment> segments = {{1, 2, 4}};
    const auto colour = [](int) { return std::uint32_t{0x00FF00}; };
    EXPECT_EQ(SchematicBoxes(row, segments, colour), (std::vector<CSchemBox>{{2, 9, 0x00FF00}}));
    // No segments give no boxes.
    EXPECT_TRUE(SchematicBoxes(row, {}, colour).empty());
}

TEST_F(SchemPaneTest, SelectionInTheSchematicSelectsAndScrollsTheAlignment) {
    // An alignment too narrow for its columns.
    m_pane.resize(Ctrl().SequenceArea().left() + 70, 160);
    QApplication::processEvents();
    ASSERT_GT(Ctrl().horizontalScrollBar()->maximum(), 0);
    // Each spy counts the clears on one pane, to show that a repeat does not echo back and forth.
    QSignalSpy alnCleared(&Ctrl(), &CTilxCtrl::selectionCleared);
    QSignalSpy schemCleared(&Schem(), &CTilxCtrl::selectionCleared);
    // A drag from A's column 8 to C's column 11 selects the same range on all three rows, B
    // included, because B lies between them.
    SchemDrag(SchemCell("A", 8), SchemCell("C", 11));
    const Entries expected{{"A", 8, 12}, {"B", 8, 12}, {"C", 8, 12}};
    EXPECT_EQ(m_schem.SelectionEntries(), expected);
    EXPECT_EQ(m_pane.SelectionEntries(), expected);
    // The alignment scrolls so that five columns show before the selection: 8 - 5 = 3, or the
    // scroll bar's maximum if that is smaller.
    EXPECT_EQ(Ctrl().FirstColumn(), std::min(3, Ctrl().horizontalScrollBar()->maximum()))
        << "5 columns before the selection";
    EXPECT_EQ(schemCleared.count(), 1) << "the press cleared once";
    EXPECT_EQ(alnCleared.count(), 1) << "and the alignment followed once, not back again";

    // Trimmed at the gap before it is repeated.
    SchemDrag(SchemCell("B", 2), SchemCell("B", 5));
    EXPECT_EQ(m_pane.SelectionEntries(), (Entries{{"B", 2, 4}}));
}

TEST_F(SchemPaneTest, SelectionInTheAlignmentSelectsTheSchematicWithoutScrolling) {
    // The spy shows that a selection arriving from the mirror is not reported as one made with the
    // mouse.
    QSignalSpy schemCompleted(&Schem(), &CTilxCtrl::mouseSelectionCompleted);
    Drag(Cell("A", 6), Cell("B", 9));
    EXPECT_EQ(m_schem.SelectionEntries(), (Entries{{"A", 6, 10}, {"B", 6, 10}}));
    // The schematic already shows every column, so it stays at column 0.
    EXPECT_EQ(Schem().FirstColumn(), 0);
    EXPECT_EQ(schemCompleted.count(), 0) << "a repeated selection is not a mouse selection";
    // Clearing is repeated too.
    Ctrl().ClearSelection();
    EXPECT_TRUE(m_schem.SelectionEntries().empty());
}

TEST_F(SchemPaneTest, CurrentRowAndRowOrderFollowInBothDirections) {
    // A click in the schematic's name area makes B current there, and the alignment follows by
    // making B current and selected.
    QTest::mouseClick(SchemViewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(Schem().NameArea().center().x(), SchemRowRect("B").center().y()));
    EXPECT_EQ(Ctrl().CurrentRow(), Row("B"));
    EXPECT_TRUE(Ctrl().RowAt(Row("B"))->IsSelected());
    // In the other direction, clicking C's name in the alignment moves the schematic's current row
    // to C.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Name("C"));
    EXPECT_EQ(Schem().CurrentRow(), SchemRow("C"));
    EXPECT_FALSE(Schem().RowAt(SchemRow("B"))->IsSelected()) << "only the current row";

    // Dragging A's name onto C moves A after C in the alignment. The schematic then orders its
    // middle rows B, C, A, and the alignment keeps its own order after the echo.
    Drag(Name("A"), Name("C"));  // A goes last in the alignment
    const int first = Schem().FirstMiddleIndex();
    EXPECT_EQ(SchemRow("B"), first);
    EXPECT_EQ(SchemRow("C"), first + 1);
    EXPECT_EQ(SchemRow("A"), first + 2);
    const int alnFirst = Ctrl().FirstMiddleIndex();
    EXPECT_EQ(Row("A"), alnFirst + 2) << "the alignment's own move was not undone by the echo";
}

TEST_F(SchemPaneTest, BroadcastSelectionComesFromTheCurrentRowOfEitherPane) {
    SchemDrag(SchemCell("B", 2), SchemCell("B", 9));  // columns 2..9: residues 2..7 of B
    // The Ctrl-click makes B current, and the range dragged just before is still what gets
    // broadcast.
    QTest::mouseClick(SchemViewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(Schem().NameArea().center().x(), SchemRowRect("B").center().y()));
    ASSERT_EQ(Schem().CurrentRow(), SchemRow("B"));
    const std::optional<CResidueSelection> sent = m_schem.SelectionForBroadcast();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->molecule, "B");
    // Columns 2 to 9 are eight columns, two of them B's gap. That leaves six residues starting at
    // 2, so the range ends at 2 + 6 = 8.
    EXPECT_EQ(sent->first, 2);
    EXPECT_EQ(sent->last, 8) << "the gap columns hold no residues";
    ASSERT_TRUE(m_pane.SelectionForBroadcast().has_value());
    EXPECT_EQ(m_pane.SelectionForBroadcast()->last, 8) << "the alignment says the same";
    // A received range shows on the row of its molecule.
    ASSERT_TRUE(m_schem.ShowReceivedSelection({"C", 6, 10}));
    EXPECT_EQ(m_schem.SelectionEntries(), (Entries{{"C", 6, 10}}));
    EXPECT_FALSE(m_schem.ShowReceivedSelection({"Z", 1, 2}));
}

}  // namespace
