// The molecule browser's outline: lazy description, folder commands, visible rows and Find.

#include <gtest/gtest.h>

#include "text/TextOutline.h"

namespace {

CTextPar Par(CTextPar::Kind kind, std::string text, std::vector<CTextPar> children = {}) {
    return {kind, std::move(text), -1, std::move(children)};
}

// Molecule m: a folder with a group, a line and a feature folder of two lines.
CTextPar Described(int m) {
    const std::string n = std::to_string(m);
    return Par(CTextPar::kFolder, "mol" + n,
               {Par(CTextPar::kGroup, "General",
                    {Par(CTextPar::kLine, "Protein " + n), Par(CTextPar::kLine, "note " + n)}),
                Par(CTextPar::kFeatureFolder, "HELIX (2 total)",
                    {Par(CTextPar::kLine, "Start:1 End:" + n),
                     Par(CTextPar::kLine, "/note=<a href=\"x\">Needle</a> " + n)})});
}

struct Outline {
    int described = 0;
    CTextOutline outline;
    explicit Outline(int molecules) {
        std::vector<std::string> titles;
        for (int m = 0; m < molecules; ++m)
            titles.push_back("mol" + std::to_string(m));
        outline.Reset(titles, [this](int m) {
            ++described;
            return Described(m);
        });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int r = 0; r < outline.RowCount(); ++r)
            texts.push_back(std::string(outline.Row(r).level, ' ') +
                            outline.Row(r).paragraph->text);
        return texts;
    }
};

TEST(TextOutline, FoldersOpenLazilyAndGroupsAlwaysShowTheirLines) {
    Outline o(3);
    EXPECT_EQ(o.Texts(), (std::vector<std::string>{"mol0", "mol1", "mol2"}));
    EXPECT_EQ(o.described, 0);

    EXPECT_EQ(o.outline.Toggle(1), 1);
    EXPECT_EQ(o.described, 1);
    EXPECT_EQ(o.Texts(), (std::vector<std::string>{"mol0", "mol1", " General", "  Protein 1",
                                                   "  note 1", " HELIX (2 total)", "mol2"}));
    EXPECT_EQ(o.outline.ParentRow(3), 2);
    EXPECT_EQ(o.outline.ParentRow(2), 1);
    EXPECT_EQ(o.outline.ParentRow(1), -1);
    EXPECT_EQ(o.outline.FolderSpan(1), std::make_pair(1, 6));
    // Lines are not folders: toggling one changes nothing.
    EXPECT_EQ(o.outline.Toggle(3), 3);
    EXPECT_EQ(o.outline.RowCount(), 7);
    // Closing and opening again keeps the first description.
    o.outline.Toggle(1);
    o.outline.Toggle(1);
    EXPECT_EQ(o.described, 1);
    EXPECT_EQ(o.outline.MoleculeRow(2), 6);
}

TEST(TextOutline, BranchCommandsAndCollapseAround) {
    Outline o(3);
    // Expand Branch opens the feature folder inside as well; Expand One Level does not.
    o.outline.ExpandOneLevel(0);
    EXPECT_FALSE(o.outline.IsOpen(4));
    const int second = o.outline.SetBranchOpen(o.outline.MoleculeRow(1), true);
    EXPECT_EQ(o.outline.FolderSpan(second).second - second, 7);
    EXPECT_TRUE(o.outline.IsOpen(second + 4));

    // Collapse Around the line inside mol1's feature folder: mol0 closes, the path stays open.
    const int focused = second + 5;
    ASSERT_EQ(o.outline.Row(focused).paragraph->text, "Start:1 End:1");
    const int after = o.outline.CollapseAround(focused);
    EXPECT_EQ(o.outline.Row(after).paragraph->text, "Start:1 End:1");
    EXPECT_FALSE(o.outline.IsOpen(0));
    EXPECT_EQ(o.outline.RowCount(), 1 + 7 + 1);

    const int closed = o.outline.SetBranchOpen(o.outline.MoleculeRow(1), false);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(o.outline.RowCount(), 3);
    // Its feature folder was closed as well, so opening one level shows it closed.
    o.outline.ExpandOneLevel(1);
    EXPECT_FALSE(o.outline.IsOpen(5));
}

TEST(TextOutline, FindSearchesClosedFoldersGoesRoundOnceAndOpensThePath) {
    Outline o(3);
    // From mol0's folder, forward: the first match is in mol0's feature folder, which opens.
    auto found = o.outline.Find("needle", 0, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(o.outline.Row(*found).paragraph->text, "/note=<a href=\"x\">Needle</a> 0");
    EXPECT_EQ(o.described, 1);  // only mol0 had to be described
    // Next: mol1's, then mol2's, then round to mol0's again.
    found = o.outline.Find("NEEDLE", *found, true);
    EXPECT_EQ(o.outline.Row(*found).molecule, 1);
    found = o.outline.Find("needle", *found, true);
    EXPECT_EQ(o.outline.Row(*found).molecule, 2);
    found = o.outline.Find("needle", *found, true);
    EXPECT_EQ(o.outline.Row(*found).molecule, 0);
    // Backwards from there goes round to mol2.
    found = o.outline.Find("needle", *found, false);
    EXPECT_EQ(o.outline.Row(*found).molecule, 2);
    // Link markup is not searched, only the shown text; nothing found changes nothing.
    const int rows = o.outline.RowCount();
    EXPECT_FALSE(o.outline.Find("href", 0, true));
    EXPECT_FALSE(o.outline.Find("", 0, true));
    EXPECT_EQ(o.outline.RowCount(), rows);
    // The only match is the paragraph the search starts from: found after going round.
    found = o.outline.Find("note 1", o.outline.MoleculeRow(1), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(o.outline.Find("note 1", *found, true), found);
}

}  // namespace

// The open folders, inner ones included (even inside a closed molecule folder), open again in
// a new outline; folders whose molecule went are skipped, and molecules never opened stay
// undescribed.
TEST(TextOutline, OpenFoldersCarryOverToANewOutline) {
    Outline before(4);
    before.outline.SetBranchOpen(before.outline.MoleculeRow(1), true);
    before.outline.SetOpen(before.outline.MoleculeRow(3), true);
    before.outline.SetBranchOpen(before.outline.MoleculeRow(2), true);
    before.outline.SetOpen(before.outline.MoleculeRow(2), false);  // its feature folder stays open
    const auto paths = before.outline.OpenFolderPaths();
    EXPECT_EQ(paths, (std::vector<CTextOutline::FolderPath>{{"mol1"},
                                                            {"mol1", "HELIX (2 total)"},
                                                            {"mol2", "HELIX (2 total)"},
                                                            {"mol3"}}));

    // mol1 was deleted: the others keep their state.
    int described = 0;
    CTextOutline after;
    after.Reset({"mol0", "mol2", "mol3"}, [&](int m) {
        ++described;
        return Described(m == 0 ? 0 : m + 1);
    });
    after.OpenFolders(paths);
    EXPECT_EQ(described, 2);  // mol2 and mol3, not mol0
    EXPECT_FALSE(after.IsOpen(after.MoleculeRow(1)));
    after.SetOpen(after.MoleculeRow(1), true);
    const int helix = after.MoleculeRow(1) + 4;
    EXPECT_EQ(after.Row(helix).paragraph->text, "HELIX (2 total)");
    EXPECT_TRUE(after.IsOpen(helix));
    EXPECT_TRUE(after.IsOpen(after.MoleculeRow(2)));
    after.OpenFolders({{}, {"gone"}, {"mol0", "nothing"}});  // nothing to open, no harm
}
