// Blocks and block sets: layouts, scores, the block order, molecule entries and storage.

#include <gtest/gtest.h>

#include <random>

#include "ScoreMatrix.h"
#include "SimBlockSet.h"

namespace {

// Builds a heap block whose members and original starts come from the two parallel vectors, with
// the given width and score; the last Init argument is 0 for every block these tests make, and a
// block fresh from Init reports IsUnedited.
std::unique_ptr<CSimBlock> MakeBlock(std::vector<std::int32_t> members,
                                     std::vector<std::int32_t> starts, int width, int score) {
    auto block = std::make_unique<CSimBlock>();
    block->Init(members, starts, width, score, 0);
    return block;
}

// Writes the object through its own Serialize into a writing archive and returns the bytes, so
// tests can compare records byte for byte or feed them to Load.
std::vector<std::uint8_t> Store(CSerializable& object) {
    CArchive ar = CArchive::ForWriting();
    object.Serialize(ar);
    return ar.Bytes();
}

// A template so it can fill blocks, block sets and serial lists alike: the same Serialize method
// reads when given a reading archive, so one method covers both directions.
template <class T>
void Load(const std::vector<std::uint8_t>& bytes, T& object) {
    CArchive ar = CArchive::ForReading(bytes);
    object.Serialize(ar);
}

// Members {0,2,5,7} with starts {12,3,40,8}: the index passed to SetIncluded and SetCurrentStart
// is a position in the block, not a molecule number.
TEST(SimBlock, CurrentLayoutFollowsIncludedMembersAndTheirStarts) {
    auto block = MakeBlock({0, 2, 5, 7}, {12, 3, 40, 8}, 10, 60);
    EXPECT_TRUE(block->IsUnedited());
    EXPECT_EQ(block->SequenceCount(CSimBlock::kCurrent), 4);
    EXPECT_EQ(block->HighestStart(CSimBlock::kCurrent), 40);
    EXPECT_EQ(block->LowestStart(CSimBlock::kCurrent), 3);
    // Four members form six pairs, so the score 60 gives a mean of 60 / 6 = 10.
    EXPECT_DOUBLE_EQ(block->MeanPairScore(CSimBlock::kOriginal), 10.0);

    block->SetIncluded(2, false);
    block->SetIncluded(1, false);
    // With positions 1 and 2 excluded, the current starts left are 14 (moved from 12) and 8, hence
    // highest 14 and lowest 8, while the original layout still reports 40.
    block->SetCurrentStart(0, 14);
    EXPECT_FALSE(block->IsUnedited());
    EXPECT_EQ(block->SequenceCount(CSimBlock::kCurrent), 2);
    EXPECT_EQ(block->SequenceCount(CSimBlock::kOriginal), 4);
    EXPECT_EQ(block->HighestStart(CSimBlock::kCurrent), 14);
    EXPECT_EQ(block->LowestStart(CSimBlock::kCurrent), 8);
    EXPECT_EQ(block->HighestStart(CSimBlock::kOriginal), 40);

    block->SetIncluded(0, false);
    // One included member leaves no pair, and the mean is then 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(block->MeanPairScore(CSimBlock::kCurrent), 0.0);
    block->SetIncluded(3, false);
    // With no member included, LowestStart gives -1 and HighestStart gives 0.
    EXPECT_EQ(block->LowestStart(CSimBlock::kCurrent), -1);
    EXPECT_EQ(block->HighestStart(CSimBlock::kCurrent), 0);

    block->ResetCurrentLayout();
    EXPECT_TRUE(block->IsUnedited());
    // Width and score belong to the current layout too: changing either alone marks the block
    // edited, and ResetCurrentLayout copies the original back.
    block->SetCurrentWidth(11);
    EXPECT_FALSE(block->IsUnedited());
    block->ResetCurrentLayout();
    block->SetCurrentScore(59);
    EXPECT_FALSE(block->IsUnedited());
}

TEST(SimBlock, EditsBelongToOneCopyAndUndoneEditsLeaveItUnedited) {
    const auto found = MakeBlock({1, 3, 4}, {7, 8, 9}, 5, 30);
    // Copying gives the new block its own current layout, inclusion flags and name, so edits made
    // through one copy never show in another.
    CSimBlock edited = *found;
    edited.SetCurrentStart(2, 11);
    edited.SetIncluded(0, false);
    edited.SetName("kept");
    CSimBlock copy = edited;
    copy.SetCurrentStart(2, 12);
    copy.SetIncluded(1, false);
    copy.SetName("other");
    EXPECT_EQ(edited.Start(CSimBlock::kCurrent, 2), 11);
    EXPECT_TRUE(edited.IsIncluded(1));
    EXPECT_EQ(edited.Name(), "kept");
    EXPECT_TRUE(found->IsUnedited());
    EXPECT_EQ(found->Start(CSimBlock::kCurrent, 2), 9);

    // Setting a start or a member back equals never having changed it.
    edited.SetCurrentStart(2, 9);
    edited.SetIncluded(0, true);
    edited.SetName("");
    EXPECT_TRUE(edited.IsUnedited());
    // Equality holds here only because `edited` was copied from `found` and so carries its
    // identifier as well as its restored layout.
    EXPECT_TRUE(edited == *found);
    // Assignment overwrites every edit of the target, including its inclusion flags.
    copy = *found;
    EXPECT_TRUE(copy == *found);
    EXPECT_EQ(copy.SequenceCount(CSimBlock::kCurrent), 3);
}

TEST(SimBlock, IdentifiersAreUniqueAndCopiesKeepThem) {
    CSimBlock first;
    CSimBlock second;
    // Each default-constructed block receives a distinct identifier, while copy construction and
    // assignment carry the source's identifier over.
    EXPECT_NE(first.Identifier(), second.Identifier());
    CSimBlock copy = first;
    EXPECT_EQ(copy.Identifier(), first.Identifier());
    EXPECT_TRUE(copy == first);
    second = first;
    EXPECT_TRUE(second == first);
}

TEST(SimBlock, EqualityComparesEveryField) {
    auto original = MakeBlock({0, 1}, {4, 5}, 6, 20);
    const std::vector<std::function<void(CSimBlock&)>> edits = {
        [](CSimBlock& b) { b.SetName("x"); },
        [](CSimBlock& b) { b.SetColour(0x0000FF); },
        [](CSimBlock& b) { b.SetFlag(1); },
        [](CSimBlock& b) { b.SetCurrentWidth(7); },
        [](CSimBlock& b) { b.SetCurrentScore(21); },
        [](CSimBlock& b) { b.SetCurrentStart(1, 6); },
        [](CSimBlock& b) { b.SetIncluded(0, false); },
        [](CSimBlock& b) { b.ShiftMembersAbove(0); },
        [](CSimBlock& b) {
            // Re-initialising with one original start changed (5 to 6) must also break equality.
            b.Init(std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{4, 6}, 6, 20, 0);
        },
    };
    // Each edit is applied alone to a fresh copy, so an edit that equality ignored would be caught
    // by its own index.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CSimBlock changed = *original;
        edits[i](changed);
        EXPECT_FALSE(changed == *original) << "edit " << i;
    }
    CSimBlock other;  // same content, another identifier
    other.Init(std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{4, 5}, 6, 20, 0);
    // Same members, starts, width and score but a different identifier: equality includes the
    // identifier.
    EXPECT_FALSE(other == *original);
}

// The order is by member count, more members first, then by score, higher first; ties keep their
// insertion order, and AddBlockSorted returns the index it inserted at.
TEST(SimBlockSet, BlocksAreOrderedByMembersThenScoreAndEqualOnesKeepTheirOrder) {
    CSimBlockSet set;
    EXPECT_EQ(set.AddBlockSorted(MakeBlock({0, 1, 2}, {0, 0, 0}, 5, 30)), 0);
    // Same member count as the score-30 block but score 40, so it goes in front at index 0.
    EXPECT_EQ(set.AddBlockSorted(MakeBlock({0, 1, 3}, {0, 0, 0}, 5, 40)), 0);
    auto equal = MakeBlock({1, 2, 3}, {0, 0, 0}, 5, 30);
    const int equalId = equal->Identifier();
    EXPECT_EQ(set.AddBlockSorted(std::move(equal)), 2);  // after the first block of score 30
    // Two members is fewer than three, so score 99 still places it last.
    EXPECT_EQ(set.AddBlockSorted(MakeBlock({0, 1}, {0, 0}, 5, 99)), 3);
    EXPECT_EQ(set.AddBlockSorted(MakeBlock({0, 1, 2, 3}, {0, 0, 0, 0}, 5, 1)), 0);
    ASSERT_EQ(set.BlockCount(), 5);
    const std::vector<int> scores = {1, 40, 30, 30, 99};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(set.BlockAt(i)->Score(CSimBlock::kOriginal), scores[i]);
    EXPECT_EQ(set.BlockAt(3)->Identifier(), equalId);
    // Indices outside 0 .. BlockCount() - 1 give nullptr on both sides.
    EXPECT_EQ(set.BlockAt(5), nullptr);
    EXPECT_EQ(set.BlockAt(-1), nullptr);
}

TEST(SimBlockSet, FindsAndRemovesBlocksByIdentifierAndPointer) {
    CSimBlockSet set;
    set.AddBlockSorted(MakeBlock({0, 1}, {0, 0}, 5, 30));
    set.AddBlockSorted(MakeBlock({0, 1}, {0, 0}, 5, 20));
    CSimBlock* second = set.BlockAt(1);
    EXPECT_EQ(set.FindBlock(second->Identifier()), second);
    EXPECT_EQ(set.FindBlock(-7), nullptr);
    const CSimBlock copy = *second;
    // IndexOfBlock compares by equality, and the copy keeps its identifier, so it matches position
    // 1.
    EXPECT_EQ(set.IndexOfBlock(copy), 1);
    // RemoveBlock goes by pointer identity: the equal copy leaves the set unchanged.
    set.RemoveBlock(&copy);  // a copy is not the block in the set
    EXPECT_EQ(set.BlockCount(), 2);
    set.RemoveBlock(second);
    EXPECT_EQ(set.BlockCount(), 1);
    EXPECT_EQ(set.IndexOfBlock(copy), -1);
}

// Block members index the set's molecule entries, so {0,3} names A0 and D3; both blocks score 9,
// so the five-member block sits at 0.
TEST(SimBlockSet, MoleculeEntriesByKeyAndMemberIndexShift) {
    CSimBlockSet set;
    for (const char* key : {"A0", "B1", "C2", "D3", "E4"})
        set.AddMolecule({key, key, "mkv"});
    set.AddBlockSorted(MakeBlock({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 2, 9));
    set.AddBlockSorted(MakeBlock({0, 3}, {0, 0}, 2, 9));
    EXPECT_EQ(set.MoleculeUse("C2"), CSimBlockSet::kInBlocks);
    EXPECT_TRUE(set.BlockHasMolecule(*set.BlockAt(1), "D3"));
    EXPECT_FALSE(set.BlockHasMolecule(*set.BlockAt(1), "B1"));
    EXPECT_EQ(set.MoleculeUse("c2"), CSimBlockSet::kNotInSet);  // keys are case-sensitive

    // Removing the only block that holds C2 moves it from kInBlocks to kInSetNoBlock while its
    // entry stays at index 2.
    set.RemoveBlock(set.BlockAt(0));
    EXPECT_EQ(set.MoleculeUse("C2"), CSimBlockSet::kInSetNoBlock);
    EXPECT_EQ(set.IndexOfMolecule("C2"), 2);
    set.RemoveMolecule("C2");
    EXPECT_EQ(set.FindMolecule("C2"), nullptr);
    EXPECT_EQ(set.MoleculeCount(), 4);

    set.AddBlockSorted(MakeBlock({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, 2, 9));
    // Trace with {0,1,2,3,4}: indices above 2 drop by one, giving {0,1,2,2,3}, matching the entry
    // list A0, B1, D3, E4 left after C2 was removed.
    set.ShiftMemberIndices(2);
    const CSimBlock& block = *set.BlockAt(0);
    EXPECT_EQ(std::vector<std::int32_t>(block.Members().begin(), block.Members().end()),
              (std::vector<std::int32_t>{0, 1, 2, 2, 3}));
    EXPECT_EQ(set.MoleculeAt(3)->Key(), "E4");
    EXPECT_EQ(set.MoleculeAt(4), nullptr);
}

TEST(SimBlockSet, CopiesAreDeepAndKeepIdentifiersAndOrder) {
    CSimBlockSet set;
    set.SetSearchParameters(33, 5);
    set.AddMolecule({"K", "name", "mkv"});
    set.AddBlockSorted(MakeBlock({0, 1}, {1, 2}, 3, 7));
    set.AddBlockSorted(MakeBlock({0, 1, 2}, {1, 2, 3}, 3, 7));
    // The copy duplicates the blocks themselves, with their identifiers and order, and the search
    // parameters and molecule entries.
    CSimBlockSet copy = set;
    copy.BlockAt(0)->SetName("changed");
    EXPECT_EQ(set.BlockAt(0)->Name(), "");
    EXPECT_EQ(copy.BlockAt(1)->Identifier(), set.BlockAt(1)->Identifier());
    EXPECT_EQ(copy.Cutoff(), 33);
    EXPECT_EQ(copy.MinSequences(), 5);
    EXPECT_EQ(*copy.MoleculeAt(0), *set.MoleculeAt(0));
    CSimBlockSet assigned;
    assigned.AddBlockSorted(MakeBlock({4, 5}, {0, 0}, 2, 1));
    // Assignment replaces the target's earlier block rather than adding to it, so two blocks
    // remain.
    assigned = set;
    ASSERT_EQ(assigned.BlockCount(), 2);
    EXPECT_TRUE(*assigned.BlockAt(1) == *set.BlockAt(1));
    CSimBlockSet never;
    // A set whose search parameters were never set reports -1 for both.
    EXPECT_EQ(never.Cutoff(), -1);
    EXPECT_EQ(never.MinSequences(), -1);
}

// The block record as written member by member, independently of CSimBlock::Serialize.
TEST(SimBlockStorage, MembersAreStoredInTheirFixedOrder) {
    // Record order: identifier, name, colour, then reserved, width and score for the original
    // layout and again for the current one, then flag, members, original starts, current starts
    // and inclusion flags.
    CArchive ar = CArchive::ForWriting();
    std::int32_t identifier = 7;
    std::string name = "ud1";
    std::uint32_t colour = 0x00FF00;
    std::int16_t reserved[2] = {3, 4};
    std::int32_t width[2] = {10, 9};
    std::int32_t score[2] = {55, 40};
    std::int32_t flag = 1;
    CIntSerialArray members{2, 5};
    CIntSerialArray original{11, 12};
    CIntSerialArray current{13, 14};
    CBoolSerialArray included{1, 0};
    ar.XMember(identifier);
    ar.XMember(name);
    ar.XMember(colour);
    for (int layout = 0; layout < 2; ++layout) {
        ar.XMember(reserved[layout]);
        ar.XMember(width[layout]);
        ar.XMember(score[layout]);
    }
    ar.XMember(flag);
    ar.XData(members);
    ar.XData(original);
    ar.XData(current);
    ar.XData(included);

    CSimBlock block;
    Load(ar.Bytes(), block);
    EXPECT_EQ(block.Identifier(), 7);
    EXPECT_EQ(block.Name(), "ud1");
    EXPECT_EQ(block.Colour(), 0x00FF00u);
    EXPECT_EQ(block.Reserved(CSimBlock::kOriginal), 3);
    EXPECT_EQ(block.Reserved(CSimBlock::kCurrent), 4);
    EXPECT_EQ(block.Width(CSimBlock::kOriginal), 10);
    EXPECT_EQ(block.Width(CSimBlock::kCurrent), 9);
    EXPECT_EQ(block.Score(CSimBlock::kOriginal), 55);
    EXPECT_EQ(block.Score(CSimBlock::kCurrent), 40);
    EXPECT_EQ(block.Flag(), 1);
    EXPECT_EQ(block.Member(1), 5);
    EXPECT_EQ(block.Start(CSimBlock::kOriginal, 0), 11);
    EXPECT_EQ(block.Start(CSimBlock::kCurrent, 1), 14);
    EXPECT_FALSE(block.IsIncluded(1));
    // Storing the loaded block reproduces the hand-written bytes, so Serialize reads and writes
    // the same fields in the same order.
    EXPECT_EQ(Store(block), ar.Bytes());
}

TEST(SimBlockStorage, BlockSetRoundTripsAndOlderRecordsHaveNoEntries) {
    CSimBlockSet set;
    set.SetSearchParameters(30, 4);
    set.AddMolecule({"K1", "one", "mkvl"});
    set.AddMolecule({"K2", "two", "mkil"});
    set.AddBlockSorted(MakeBlock({0, 1}, {0, 1}, 3, 12));
    // The exclusion must survive the round trip, since equality compares inclusion flags.
    set.BlockAt(0)->SetIncluded(1, false);
    CSimBlockSet loaded;
    Load(Store(set), loaded);
    ASSERT_EQ(loaded.BlockCount(), 1);
    EXPECT_TRUE(*loaded.BlockAt(0) == *set.BlockAt(0));
    EXPECT_EQ(loaded.Cutoff(), 30);
    EXPECT_EQ(loaded.MinSequences(), 4);
    ASSERT_EQ(loaded.MoleculeCount(), 2);
    EXPECT_EQ(*loaded.MoleculeAt(1), *set.MoleculeAt(1));

    // A record that ends after its block list.
    CArchive ar = CArchive::ForWriting();
    std::int32_t cutoff = 30, minimum = 4;
    ar.XMember(cutoff);
    ar.XMember(minimum);
    CSimBlockSerialList blocks;
    blocks.items.push_back(MakeBlock({0, 1}, {0, 1}, 3, 12));
    ar.XData(blocks);
    CSimBlockSet older;
    // The stale entry proves loading replaces the molecule list: a record ending after its blocks
    // leaves the set with no entries rather than the old ones.
    older.AddMolecule({"stale", "stale", "m"});
    Load(ar.Bytes(), older);
    EXPECT_EQ(older.BlockCount(), 1);
    EXPECT_EQ(older.MoleculeCount(), 0);
}

TEST(SimBlockStorage, NewIdentifiersStayAboveLoadedOnes) {
    CSimBlock stored;
    CArchive ar = CArchive::ForWriting();
    std::int32_t identifier = 1'000'000;
    ar.XMember(identifier);
    // The identifier is the record's first member, so overwriting the prefix with a lone stored
    // int32 changes only it.
    std::vector<std::uint8_t> bytes = Store(stored);
    // Replace the stored identifier (the first member: type code, then 4 bytes).
    std::copy(ar.Bytes().begin(), ar.Bytes().end(), bytes.begin());
    CSimBlock loaded;
    Load(bytes, loaded);
    EXPECT_EQ(loaded.Identifier(), 1'000'000);
    CSimBlock fresh;
    // Loading a block raises the identifier counter, so blocks made afterwards get identifiers
    // above any loaded one and cannot collide.
    EXPECT_GT(fresh.Identifier(), 1'000'000);
}

TEST(SimBlockStorage, InconsistentOrEmptyElementsAreFormatErrors) {
    auto block = MakeBlock({0, 1}, {0, 1}, 3, 12);
    CSimBlock shorter = *block;
    shorter.Init(std::vector<std::int32_t>{0}, std::vector<std::int32_t>{0}, 3, 12, 0);
    // Splice the one-element current starts of `shorter` into the record of `block`.
    CArchive ar = CArchive::ForWriting();
    // The hand-made record has two members and two original starts but one current start, and
    // loading that mismatch throws CArchiveException.
    std::int32_t id = 1, flag = 0;
    std::string name;
    std::uint32_t colour = 0;
    std::int16_t reserved = 0;
    std::int32_t value = 3;
    ar.XMember(id);
    ar.XMember(name);
    ar.XMember(colour);
    for (int layout = 0; layout < 2; ++layout) {
        ar.XMember(reserved);
        ar.XMember(value);
        ar.XMember(value);
    }
    ar.XMember(flag);
    CIntSerialArray two{0, 1};
    CIntSerialArray one{0};
    CBoolSerialArray included{1, 1};
    ar.XData(two);
    ar.XData(two);
    ar.XData(one);
    ar.XData(included);
    CSimBlock loaded;
    EXPECT_THROW(Load(ar.Bytes(), loaded), CArchiveException);

    CArchive list = CArchive::ForWriting();
    CSimBlockSerialList withNull;
    withNull.items.push_back(nullptr);
    withNull.Serialize(list);
    CSimBlockSerialList read;
    EXPECT_THROW(Load(list.Bytes(), read), CArchiveException);
    EXPECT_TRUE(read.items.empty());
}

// Members index only the molecules whose every residue the matrix can encode, so "w1a" is skipped
// and does not take an index; letter case does not matter.
TEST(SimBlock, LayoutScoreSumsPairsOverColumnsOfEncodableMolecules) {
    const CScoreMatrix blosum("blosum62mt");
    // W-W 11, W-Y 2, A-A 4, A-C 0, C-C 9, Y-Y 7.
    const std::vector<CSxMolEntry> molecules = {
        {"1", "one", "wwa"}, {"2", "bad", "w1a"}, {"3", "two", "WWC"}, {"4", "three", "xwya"}};
    // Members index the encodable molecules: 0 = wwa, 1 = WWC, 2 = xwya.
    auto block = MakeBlock({0, 1, 2}, {0, 0, 1}, 3, 0);
    // Columns: (w,W,w) (w,W,y) (a,C,a): 3*11 + (11+2+2) + (0+4+0).
    EXPECT_EQ(block->LayoutScore(CSimBlock::kOriginal, molecules, blosum, 0), 33 + 15 + 4);
    // Position 1 (WWC) is excluded, leaving members 0 and 2 to pair in each column.
    block->SetIncluded(1, false);
    // Only members 0 and 2: w-w, w-y, a-a.
    EXPECT_EQ(block->LayoutScore(CSimBlock::kCurrent, molecules, blosum, 0), 11 + 2 + 4);
    // Shifted by one: (w,y), (a,a), then past the end of member 0 (adds nothing).
    EXPECT_EQ(block->LayoutScore(CSimBlock::kCurrent, molecules, blosum, 1), 2 + 4);

    CSxMolEntrySerialList list;
    for (const auto& entry : molecules)
        list.items.push_back(std::make_unique<CSxMolEntry>(entry));
    // The serial-list overload gives the same 11 + 2 + 4 = 17 as the vector one.
    EXPECT_EQ(block->LayoutScore(CSimBlock::kCurrent, list, blosum, 0), 17);
    // A member index beyond the encodable molecules adds nothing.
    auto beyond = MakeBlock({0, 7}, {0, 0}, 2, 0);
    // Member 7 adds nothing, and member 0 alone has no partner, so the total is 0.
    EXPECT_EQ(beyond->LayoutScore(CSimBlock::kOriginal, molecules, blosum, 0), 0);
}

// Many members, repeated residues and a matrix that is not symmetric: the layout score still
// equals the plain sum over member pairs u < v of score(residue u, residue v).
TEST(SimBlock, LayoutScoreOfManyMembersEqualsThePairSumForAnyMatrix) {
    CScoreMatrix matrix("blosum62mt");
    matrix.SetScoreAt(0, 1, 7);  // A then B: 7, B then A stays -2.
    // A second entry whose reverse differs, so a sum that swapped a pair's order would score
    // differently.
    matrix.SetScoreAt(4, 0, -9);
    const std::string letters = "ABCDEKLW";
    // A fixed seed keeps the random molecules, and therefore the expected sum, the same on every
    // run.
    std::mt19937 random(11);
    std::vector<CSxMolEntry> molecules;
    std::vector<std::int32_t> members, starts;
    for (int i = 0; i < 150; ++i) {
        std::string text(40, 'A');
        for (char& residue : text)
            residue = letters[random() % letters.size()];
        molecules.push_back({std::to_string(i), "m" + std::to_string(i), text});
        members.push_back(i);
        starts.push_back(static_cast<std::int32_t>(random() % 10));
    }
    // Starts run 0 to 9, so start + column reaches up to 43 against 40-residue molecules; those
    // positions are skipped below.
    const int width = 35;  // Some members run past their molecule's end.
    auto block = MakeBlock(members, starts, width, 0);
    block->SetIncluded(3, false);
    long expected = 0;
    for (int c = 0; c < width; ++c) {
        for (int u = 0; u < 150; ++u) {
            for (int v = u + 1; v < 150; ++v) {
                const int pu = starts[u] + c, pv = starts[v] + c;
                if (u == 3 || v == 3 || pu >= 40 || pv >= 40)
                    continue;
                // Alphabet().find turns each residue letter into the matrix index, and the lower
                // member's residue always comes first.
                expected += matrix.ScoreAt(
                    static_cast<int>(matrix.Alphabet().find(molecules[u].Sequence()[pu])),
                    static_cast<int>(matrix.Alphabet().find(molecules[v].Sequence()[pv])));
            }
        }
    }
    EXPECT_EQ(block->LayoutScore(CSimBlock::kCurrent, molecules, matrix, 0), expected);

    // Stored starts two billion columns apart: only the columns holding residues are visited.
    // Members 1 and 2 face each other at columns 1e9 + 3 .. 1e9 + 39, member 0 meets nobody.
    auto apart = MakeBlock({0, 1, 2}, {0, -1'000'000'000, -1'000'000'003}, 2'100'000'000, 0);
    long overlap = 0;
    // p from 3 to 39 covers every residue of member 1 with a partner in member 2, from q = 0 to q
    // = 36.
    for (int p = 3; p < 40; ++p) {
        overlap += matrix.ScoreAt(
            static_cast<int>(matrix.Alphabet().find(molecules[1].Sequence()[p])),
            static_cast<int>(matrix.Alphabet().find(molecules[2].Sequence()[p - 3])));
    }
    EXPECT_EQ(apart->LayoutScore(CSimBlock::kOriginal, molecules, matrix, 0), overlap);
}

TEST(SimSegment, ContainsItsPositionsOnly) {
    // Start 10 and length 3 give positions 10, 11 and 12, and Range returns that inclusive pair.
    const CSimSegment segment(4, 10, 3);
    EXPECT_FALSE(segment.Contains(9));
    EXPECT_TRUE(segment.Contains(10));
    EXPECT_TRUE(segment.Contains(12));
    EXPECT_FALSE(segment.Contains(13));
    EXPECT_EQ(segment.Range(), std::make_pair(10, 12));
    // Start -2 and length 5 would span -2 .. 2, yet -1 is not contained while 0 is.
    const CSimSegment negative(4, -2, 5);
    EXPECT_FALSE(negative.Contains(-1));
    EXPECT_TRUE(negative.Contains(0));
}

}  // namespace

namespace {

// Adding many blocks at once gives the order that adding them one by one gives, whether the
// set was in block order before or not.
TEST(SimBlockSet, AddingManyBlocksKeepsTheOrderOfSingleInsertions) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> members(2, 5);
    // Scores 0 to 6 over blocks of two to five members make many ties, which tests that equal
    // blocks keep their insertion order.
    std::uniform_int_distribution<int> score(0, 6);
    auto randomBlock = [&] {
        std::vector<std::int32_t> molecules(members(random));
        for (std::size_t i = 0; i < molecules.size(); ++i)
            molecules[i] = static_cast<int>(i);
        // The member vector is reused as the starts; only member count and score matter for
        // ordering.
        return MakeBlock(molecules, molecules, 3, score(random));
    };
    for (bool unordered : {false, true}) {
        CSimBlockSet one;
        CSimBlockSet many;
        for (int i = 0; i < 20; ++i) {
            auto block = randomBlock();
            // `one` gets a copy, which keeps the identifier, so both sets hold the same
            // identifiers and can be compared position by position.
            one.AddBlockSorted(std::make_unique<CSimBlock>(*block));
            many.AddBlockSorted(std::move(block));
        }
        // Loading the reversed list replaces both sets' blocks with blocks out of block order, as
        // a stored record may hold them.
        if (unordered) {  // as a file may hold them
            CSimBlockSerialList reversed;
            for (int i = one.BlockCount() - 1; i >= 0; --i) {
                reversed.items.push_back(std::make_unique<CSimBlock>(*one.BlockAt(i)));
            }
            CSimBlockSet fromFile;
            CArchive ar = CArchive::ForWriting();
            std::int32_t cutoff = 1, minimum = 2;
            ar.XMember(cutoff);
            ar.XMember(minimum);
            ar.XData(reversed);
            Load(ar.Bytes(), one);
            Load(ar.Bytes(), many);
        }
        std::vector<std::unique_ptr<CSimBlock>> added;
        for (int i = 0; i < 200; ++i) {
            added.push_back(randomBlock());
            one.AddBlockSorted(std::make_unique<CSimBlock>(*added.back()));
        }
        // The batch insert must match the order produced by the 200 single insertions into `one`,
        // including where each tied block ends up.
        many.AddBlocksSorted(std::move(added));
        ASSERT_EQ(many.BlockCount(), one.BlockCount());
        for (int i = 0; i < one.BlockCount(); ++i) {
            EXPECT_EQ(many.BlockAt(i)->Identifier(), one.BlockAt(i)->Identifier()) << i;
        }
    }
}

}  // namespace
