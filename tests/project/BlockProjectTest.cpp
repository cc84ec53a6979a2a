/*
 * Exercises a block project built from three FASTA molecules in a scratch directory. It covers
 * default parameters and templates, searching through a job callback, linking and unlinking
 * selections with undo history, defining blocks, deleting and renaming molecules that blocks use,
 * copying projects, and reporting unreadable files. The fixture builds a fresh project for each
 * test and records every message sent through the prompt, so tests check both the state and what
 * the user was told. Most tests install fixed blocks with InstallBlocks, then link, undo or edit,
 * and compare layouts through each row's display text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ProjectFixtures.h"
#include "SimTool.h"

namespace {

// alpha: ATWWGH at 5, PQRST at 17; beta: ATWWGH at 0, PQRST at 6; gamma: MKVLAATWWGHDE at 2.
const char* const kFasta =
    ">alpha\nMKVLAATWWGHDEKLMNPQRST\n"
    ">beta\nATWWGHPQRSTVV\n"
    ">gamma\nGGMKVLAATWWGHDE\n";

class BlockProjectTest : public ::testing::Test {
  protected:
    CScratchDir dir{"tb_project"};
    CBlockProject project = ProjectWith(dir, kFasta);
    CRecordingPrompt prompt;

    // When columns is given, it receives the selection mapped to layout columns.
    bool Link(std::vector<ALN_BSEL_ENTRY> selection,
              std::vector<ALN_BSEL_ENTRY>* columns = nullptr) {
        return project.Link(selection, prompt, columns);
    }
    // Produces one line per layout row. In the expected texts, upper case marks residues inside a
    // link, and dashes pad rows so linked residues line up.
    std::string Texts() const {
        const CAlignmentLayout layout = project.Layout();
        std::string text;
        for (int r = 0; r < layout.RowCount(); ++r)
            text += layout.DisplaySeqOf(r).Text() + "\n";
        return text;
    }
};

TEST(BlockProjectDefaults, NewProjectTakesTheUsersDefaultTemplate) {
    CScratchDir settings("tb_settings");
    {
        // Without a default.bp1 in the settings folder, the built-in defaults apply.
        const CBlockProject project(settings.Path().string());
        EXPECT_EQ(project.MoleculeType(), kTypeProtein);
        EXPECT_EQ(project.Params().Cutoff(), 33);
        EXPECT_EQ(project.Params().MinSequences(), 5);
        EXPECT_DOUBLE_EQ(project.Params().ExpectationLimit(), 0.0001);
        EXPECT_EQ(project.Params().Matrix().Name(), "blosum62mt");
    }
    CQuilterParams stored;
    stored.SetMatrix(CScoreMatrix("blosum80mt"));
    stored.SetCutoff(10);
    stored.SetMinSequences(7);
    stored.SetPalette({0x0000FF, 0x00FF00, 0xFF0000});
    CRecordingPrompt prompt;
    ASSERT_TRUE(stored.SaveTemplate(settings.File("default.bp1"), prompt));
    {
        const CBlockProject project(settings.Path().string());
        EXPECT_EQ(project.Params().Matrix().Name(), "blosum80mt");
        // The stored cutoff of 10 is not what the project reports: with blosum80mt it reads 48.
        EXPECT_EQ(project.Params().Cutoff(), 48);
        EXPECT_EQ(project.Params().MinSequences(), 7);
        // Colour index 4 wraps over the three-entry palette to entry 1.
        EXPECT_EQ(project.BlockColour(4), 0x00FF00u);
    }
    // A damaged default template silently gives the defaults.
    const std::vector<std::uint8_t> bytes = stored.TemplateBytes();
    // Only the first half of the template bytes is written.
    settings.Write("default.bp1", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
    const CBlockProject project(settings.Path().string());
    EXPECT_EQ(project.Params().Cutoff(), 33);
    EXPECT_EQ(project.Params().MinSequences(), 5);
    // The damaged template also leaves the palette empty.
    EXPECT_EQ(project.BlockColour(4), CQuilterParams::kEmptyPaletteColour);
}

TEST_F(BlockProjectTest, CancelledSearchLeavesEverythingAsItWas) {
    InstallBlocks(project, {{{0, 1}, {5, 0}, 6, 45}});
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}));
    project.Params().SetMinSequences(5);
    const std::vector<std::uint8_t> before = project.ToBytes();
    const bool couldUndo = project.CanUndo();
    // The job clears its result and returns false, as a cancelled search does.
    auto cancelled = [](CSearchJob& job) {
        job.result.Clear();  // a partial result, thrown away
        return false;
    };
    const std::vector<const CSxMolX*> two = {project.MoleculeAt(0), project.MoleculeAt(1)};
    EXPECT_FALSE(project.Search(two, cancelled, prompt));
    // Saved bytes, undo state and the minimum of 5 all stay as they were, unlike a finished
    // search, which lowers the minimum to the number of molecules searched.
    EXPECT_EQ(project.ToBytes(), before);
    EXPECT_EQ(project.CanUndo(), couldUndo);
    EXPECT_EQ(project.Params().MinSequences(), 5);
}

TEST_F(BlockProjectTest, CompleteSearchInstallsColouredBlocksAndRestartsTheHistory) {
    InstallBlocks(project, {{{0, 1}, {5, 0}, 6, 45}});
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}));
    project.Params().SetPalette({0x11, 0x22});
    // RunSearchJob runs the search to completion.
    ASSERT_TRUE(project.Search(project.AllMolecules(), RunSearchJob, prompt));
    EXPECT_FALSE(project.HasLinks());
    EXPECT_FALSE(project.CanUndo());
    EXPECT_FALSE(project.Undo());
    // The history restarts with a single snapshot and the links are gone, so nothing before the
    // search can be undone.
    EXPECT_EQ(project.History().Count(), 1);
    // Three molecules against a minimum of 5: the search ran with 3, and 3 stays.
    EXPECT_EQ(project.Params().MinSequences(), 3);
    const CSimBlockSet& blocks = project.BlockSet();
    EXPECT_EQ(blocks.MinSequences(), 3);
    ASSERT_GE(blocks.BlockCount(), 1);
    for (int b = 0; b < blocks.BlockCount(); ++b) {
        // Colours follow block order through the two-entry palette.
        EXPECT_EQ(blocks.BlockAt(b)->Colour(), b % 2 ? 0x22u : 0x11u);
    }
    EXPECT_EQ(blocks.MoleculeCount(), 3);
    // The block set refers to the project's own molecule objects, so the pointers compare equal.
    EXPECT_EQ(project.BlockMoleculeAt(2), project.MoleculeAt(2));
}

TEST_F(BlockProjectTest, LoweredMinimumNeverGoesBelowTwo) {
    const std::vector<const CSxMolX*> one = {project.MoleculeAt(0)};
    ASSERT_TRUE(project.Search(
        one, [](CSearchJob&) { return true; }, prompt));
    // One molecule would lower the minimum to 1, but it stops at 2.
    EXPECT_EQ(project.Params().MinSequences(), 2);
    // So the project still saves and opens.
    EXPECT_TRUE(CBlockProject::FromBytes(project.ToBytes()));
}

TEST_F(BlockProjectTest, TooManyMoleculesAreRefusedBeforeTheSearchRuns) {
    // kMaxMolecules + 1 entries, all the same molecule; only the count matters here.
    std::vector<const CSxMolX*> many(CSimTool::kMaxMolecules + 1, project.MoleculeAt(0));
    bool ran = false;
    EXPECT_FALSE(project.Search(
        many, [&ran](CSearchJob&) { return ran = true; }, prompt));
    EXPECT_FALSE(ran);
    // Exactly one message explains the refusal.
    ASSERT_EQ(prompt.Messages().size(), 1u);
}

TEST_F(BlockProjectTest, LinkOperationAfterTwoUndosDropsTheUndoneSnapshots) {
    InstallBlocks(project, {});
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}));
    const std::string afterFirst = Texts();
    ASSERT_TRUE(Link({{"alpha", 17, 22}, {"beta", 11, 16}}));
    ASSERT_TRUE(Link({{"alpha", 0, 4}, {"gamma", 2, 6}}));
    EXPECT_EQ(Texts(),
              "--MKVLaATWWGHdeklmnPQRST\n"
              "-------ATWWGH------PQRSTvv\n"
              "ggMKVLaatwwghde\n");
    EXPECT_FALSE(project.CanRedo());
    ASSERT_TRUE(project.Undo());
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(Texts(), afterFirst);
    // A new link after the undos discards the two undone snapshots: there is no redo, and the
    // history holds the start, the first link and this one.
    ASSERT_TRUE(Link({{"alpha", 0, 4}, {"gamma", 2, 6}}));
    EXPECT_FALSE(project.CanRedo());
    EXPECT_EQ(project.History().Count(), 3);
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(Texts(), afterFirst);
}

TEST_F(BlockProjectTest, RefusedLinkShowsItsMessageAndChangesNothing) {
    InstallBlocks(project, {});
    std::vector<ALN_BSEL_ENTRY> columns;
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}, &columns));
    // beta's residues 0 to 6 sit at columns 5 to 11 once linked to alpha's residues 5 to 11.
    EXPECT_EQ(columns, (std::vector<ALN_BSEL_ENTRY>{{"alpha", 5, 11}, {"beta", 5, 11}}));
    const int snapshots = project.History().Count();
    // Before the link in alpha, after it in beta.
    EXPECT_FALSE(Link({{"alpha", 0, 4}, {"beta", 11, 15}}));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "Block can not be linked.");
    // The refused link pushes no snapshot and keeps the one existing link.
    EXPECT_EQ(project.History().Count(), snapshots);
    EXPECT_EQ(project.Links().Count(), 1);
    // A selection of one row does nothing.
    EXPECT_FALSE(Link({{"alpha", 17, 22}}));
    // No message is added for it.
    EXPECT_EQ(prompt.Messages().size(), 1u);
}

TEST_F(BlockProjectTest, UnlinkAndUnlinkAllPushTheNewState) {
    InstallBlocks(project, {});
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}));
    // gamma is in no link, so nothing changes and no snapshot is pushed.
    EXPECT_FALSE(project.Unlink(std::vector<ALN_BSEL_ENTRY>{{"gamma", 0, 10}}));
    EXPECT_EQ(project.History().Count(), 2);
    const std::vector<ALN_BSEL_ENTRY> middleOfBeta = {{"beta", 6, 8}};
    // Unlinking the middle of beta's linked stretch splits the link in two and pushes a snapshot.
    ASSERT_TRUE(project.Unlink(middleOfBeta));
    EXPECT_EQ(project.Links().Count(), 2);
    EXPECT_EQ(project.History().Count(), 3);
    project.UnlinkAll();
    EXPECT_FALSE(project.HasLinks());
    // UnlinkAll also pushes a snapshot, so one undo brings back the two links.
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(project.Links().Count(), 2);
}

TEST_F(BlockProjectTest, DefinedBlocksAreScoredNamedAndColoured) {
    // One block is already installed, so the defined block becomes the second.
    InstallBlocks(project, {{{0, 2}, {0, 2}, 4, 0}});
    project.Params().SetPalette({0x1, 0x2, 0x3});
    const CSimBlock* block =
        project.DefineBlock(std::vector<ALN_BSEL_ENTRY>{{"alpha", 5, 11}, {"beta", 0, 6}});
    ASSERT_TRUE(block);
    // User-defined blocks are named ud followed by a number and carry flag 1.
    EXPECT_EQ(block->Name(), "ud1");
    EXPECT_EQ(block->Flag(), 1);
    EXPECT_EQ(block->Width(CSimBlock::kOriginal), 6);
    // ATWWGH against itself with BLOSUM62: 4 + 5 + 11 + 11 + 6 + 8.
    EXPECT_EQ(block->Score(CSimBlock::kOriginal), 45);
    EXPECT_EQ(block->Colour(), 0x3u);  // two blocks now: palette entry 2
    EXPECT_EQ(project.BlockSet().BlockCount(), 2);

    // After a block is renamed to a name containing ud7, the next defined block becomes ud8, one
    // past that number.
    project.BlockSet().FindBlock(block->Identifier())->SetName("my ud7 block");
    const CSimBlock* next =
        project.DefineBlock(std::vector<ALN_BSEL_ENTRY>{{"gamma", 2, 6}, {"alpha", 0, 4}});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Name(), "ud8");
    // Members follow selection order: gamma (index 2) first, then alpha with start 0.
    EXPECT_EQ(next->Member(0), 2);
    EXPECT_EQ(next->Start(CSimBlock::kOriginal, 1), 0);
    // A single row cannot define a block.
    EXPECT_FALSE(project.DefineBlock(std::vector<ALN_BSEL_ENTRY>{{"alpha", 0, 4}}));
}

TEST_F(BlockProjectTest, DeletingAMoleculeDismissesItsBlocksAndRenumbersTheRest) {
    // beta (index 1) belongs to the first two blocks; only the alpha-gamma block survives its
    // deletion.
    InstallBlocks(project,
                  {{{0, 1}, {5, 0}, 6, 45}, {{1, 2}, {0, 7}, 6, 45}, {{0, 2}, {0, 2}, 4, 20}});
    ASSERT_TRUE(Link({{"alpha", 0, 4}, {"gamma", 2, 6}}));
    EXPECT_EQ(project.DeleteQuestion("beta"),
              "Are you sure you want to delete 'beta' from the project?\n"
              "(all blocks it participates in will be dismissed)");
    project.DeleteMolecule("beta");
    EXPECT_EQ(project.MoleculeCount(), 2);
    ASSERT_EQ(project.BlockSet().BlockCount(), 1);
    const CSimBlock* left = project.BlockSet().BlockAt(0);
    // gamma moves from index 2 to 1 in the remaining block.
    EXPECT_EQ(left->Member(0), 0);
    EXPECT_EQ(left->Member(1), 1);
    EXPECT_EQ(project.BlockMoleculeAt(1)->Name(), "gamma");
    // The link between alpha and gamma now names gamma by its new entry index.
    EXPECT_EQ(Texts(), "--MKVLaatwwghdeklmnpqrst\nggMKVLaatwwghde\n");
    // Deleting a molecule leaves nothing to undo.
    EXPECT_FALSE(project.CanUndo());
    // A molecule in the set but in no block gets the question without the second line.
    project.BlockSet().ClearBlocks();
    EXPECT_EQ(project.DeleteQuestion("gamma"),
              "Are you sure you want to delete 'gamma' from the project?");
    // An unknown name deletes nothing.
    project.DeleteMolecule("nobody");
    EXPECT_EQ(project.MoleculeCount(), 2);
}

TEST_F(BlockProjectTest, RenamedMoleculesStayInTheirBlocksAndLinks) {
    InstallBlocks(project, {{{0, 1}, {5, 0}, 6, 45}});
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}));
    // Renaming to the current name succeeds without a message.
    EXPECT_TRUE(project.RenameMolecule("alpha", "alpha", prompt));
    EXPECT_FALSE(project.RenameMolecule("alpha", "beta", prompt));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text,
              "Illegal name. Molecule with the name \"beta\" already exists in the project.");
    ASSERT_TRUE(project.RenameMolecule("alpha", "first one", prompt));
    EXPECT_EQ(project.BlockMoleculeAt(0)->Name(), "first one");
    EXPECT_EQ(project.MoleculeUse("first one"), CSimBlockSet::kInBlocks);
    const CAlignmentLayout layout = project.Layout();
    // Under the new name, only the linked stretch is upper case.
    EXPECT_EQ(layout.DisplaySeqOf(layout.IndexOfRow("first one")).Text(), "mkvlaATWWGHdeklmnpqrst");
    const CMsfExport msf = project.BuildMsf();
    // The MSF export also uses the new name.
    EXPECT_EQ(msf.Entries()[0].name, "first one");
}

TEST_F(BlockProjectTest, CopiesGetNewKeysAndTheirBlocksFollowThem) {
    InstallBlocks(project, {{{0, 1}, {5, 0}, 6, 45}, {{0, 2}, {0, 2}, 4, 20}});
    ASSERT_TRUE(Link({{"alpha", 5, 11}, {"beta", 0, 6}}));
    const CBlockProject copy(project);
    ASSERT_EQ(copy.MoleculeCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each copied molecule gets a new key but keeps the same sequence, and the copy's block
        // set points at the copy's own molecules.
        EXPECT_NE(copy.MoleculeAt(i)->Key(), project.MoleculeAt(i)->Key());
        EXPECT_EQ(copy.BlockMoleculeAt(i), copy.MoleculeAt(i));
        EXPECT_EQ(copy.MoleculeAt(i)->Sequence(), project.MoleculeAt(i)->Sequence());
    }
    ASSERT_EQ(copy.BlockSet().BlockCount(), 2);
    for (int b = 0; b < 2; ++b)
        EXPECT_EQ(*copy.BlockSet().BlockAt(b), *project.BlockSet().BlockAt(b));
    EXPECT_EQ(copy.Links(), project.Links());
    EXPECT_EQ(copy.History().Position(), project.History().Position());
    EXPECT_EQ(copy.MoleculeUse("beta"), CSimBlockSet::kInBlocks);
}

// A file that cannot be read at all keeps the fixed first line and names the file and why.
TEST_F(BlockProjectTest, UnreadableFilesAreReportedWithTheFileAndTheReason) {
    // A directory whose name looks like a sequence file.
    std::filesystem::create_directories(dir.File("folder.fa"));
    // The explicit length 12 keeps the embedded NUL and the bytes after it: the literal's 11
    // characters plus its terminating NUL.
    const std::string binary = dir.Write("binary.fa", std::string(">x\nMKV\0\x01LL\n", 12));
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("missing.fa"), "No such file or directory"},
        {dir.File("folder.fa"), "is a folder, not a file"},
        {binary, "not a sequence file"},
    };
    for (const auto& [path, reason] : cases) {
        CRecordingPrompt recorder;
        EXPECT_FALSE(project.AddFile(path, recorder)) << path;
        ASSERT_EQ(recorder.Messages().size(), 1u) << path;
        // Each message is the fixed first line, then the path, a colon and the reason.
        EXPECT_EQ(recorder.Messages()[0].text,
                  "CMolListException occured\n" + path + ": " + reason);
    }
    if (::geteuid() != 0) {  // root reads any file
        const std::string locked = dir.Write("locked.fa", ">x\nMKV\n");
        // With no permissions at all, opening fails for a non-root user.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        CRecordingPrompt recorder;
        EXPECT_FALSE(project.AddFile(locked, recorder));
        ASSERT_EQ(recorder.Messages().size(), 1u);
        EXPECT_EQ(recorder.Messages()[0].text,
                  "CMolListException occured\n" + locked + ": Permission denied");
    }
    // None of the failed files added a molecule.
    EXPECT_EQ(project.MoleculeCount(), 3);
}

}  // namespace
