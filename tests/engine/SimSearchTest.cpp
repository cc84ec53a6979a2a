// The search driver and the phases on hand-made inputs: hits, diagonals, blocks, progress,
// cancellation and the ways a search ends early.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <stdexcept>
#include <thread>

#include "ScoreMatrix.h"
#include "SimBlockParameters.h"
#include "SimBlockSet.h"
#include "SimTool.h"
#include "engine/PairHitsOf.h"
#include "engine/SearchEntries.h"
#include "search/DiagonalScan.h"
#include "search/MemoryStatus.h"

namespace {

// Records what the engine reports; can cancel at a given step and pretend memory is low.
class CRecordingTool : public CSimTool {
  public:
    using CSimTool::CSimTool;

    std::vector<std::string> events;
    std::vector<std::string> messages;
    int cancelAtStep = -1;
    bool memoryLow = false;
    int steps = 0;

  protected:
    void BeginPhase(const std::string& text, int lower, int upper, int step) override {
        events.push_back("begin " + text + " " + std::to_string(lower) + ".." +
                         std::to_string(upper) + "/" + std::to_string(step));
    }
    bool StepProgress() override { return ++steps == cancelAtStep; }
    int Finish(int ok) override {
        events.push_back("finish " + std::to_string(ok));
        return ok;
    }
    void ReportProgress(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        events.push_back("progress " + FormatText(format, args));
        va_end(args);
    }
    void SetStatusText(const std::string& text) override { events.push_back("status " + text); }
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    bool IsMemoryLow() override { return memoryLow; }
};

struct CSearch {
    CScoreMatrix matrix{"blosum62mt"};
    CSimBlockSet result;
    std::unique_ptr<CRecordingTool> tool;

    CSearch(const std::vector<std::string>& sequences, int cutoff, int minSequences) {
        tool = std::make_unique<CRecordingTool>(matrix, CSimBlockParameters(cutoff, minSequences),
                                                Entries(sequences), &result);
    }
};

TEST(SimSearch, ThreeTryptophansHitOnlyOnTheirOwnDiagonalAndOnlyAtTheCutoff) {
    CSearch atCutoff({"WWW", "www"}, 33, 2);
    ASSERT_EQ(atCutoff.tool->Run(), 1);
    EXPECT_EQ(atCutoff.tool->Hits(), (std::vector<CSimHit>{{0, 1, 0}}));

    CSearch above({"WWW", "WWW"}, 34, 2);
    ASSERT_EQ(above.tool->Run(), 1);
    EXPECT_TRUE(above.tool->Hits().empty());
}

TEST(SimSearch, RunningScoreRestartsAtZeroAfterALossyStretch) {
    // On offset 0 the sums go 11, 22, 18, ... down to 0 and then 11, 22, 33; without the
    // restart they would end at 27.
    CSearch search({"WWPPPPPPPWWW", "WWWWWWWWWWWW"}, 33, 2);
    ASSERT_EQ(search.tool->Run(), 1);
    const auto& hits = search.tool->Hits();
    EXPECT_NE(std::find(hits.begin(), hits.end(), CSimHit{0, 1, 0}), hits.end());
}

TEST(SimSearch, DiagonalsNeedTheMinimumOfConsistentMolecules) {
    for (int minimum : {2, 3}) {
        CSearch pairOnly({"WWW", "WWW", "PPP"}, 33, minimum);
        ASSERT_EQ(pairOnly.tool->Run(), 1);
        EXPECT_EQ(pairOnly.tool->Hits(), (std::vector<CSimHit>{{0, 1, 0}}));
        EXPECT_EQ(pairOnly.tool->Diagonals().size(), minimum == 2 ? 1u : 0u);
    }

    // Hits (0,1,1), (0,2,2) and (1,2,1) agree: one diagonal, from the hit of its two lowest
    // members, and one block over the three tryptophans.
    CSearch three({"WWWK", "KWWW", "KKWWW"}, 33, 3);
    ASSERT_EQ(three.tool->Run(), 1);
    EXPECT_EQ(three.tool->Hits(), (std::vector<CSimHit>{{0, 1, 1}, {0, 2, 2}, {1, 2, 1}}));
    CSimDiag expected;
    expected.members = {0, 1, 2};
    expected.offsets = {0, 1, 2};
    EXPECT_EQ(three.tool->Diagonals(), std::vector<CSimDiag>{expected});
    ASSERT_EQ(three.result.BlockCount(), 1);
    const CSimBlock& block = *three.result.BlockAt(0);
    EXPECT_THAT(block.OriginalStarts(), testing::ElementsAre(0, 1, 2));
    EXPECT_EQ(block.Width(CSimBlock::kOriginal), 3);
    EXPECT_EQ(block.Score(CSimBlock::kOriginal), 3 * 3 * 11);
    EXPECT_EQ(block.Flag(), 0);
    EXPECT_TRUE(block.IsUnedited());
}

// Codes: 1 A, 2 B, 3 C, 4 D, 5 X. A-A, B-B, B-D and C-D score 1, X-X -1, all else -5.
CScoreGrid ColumnExampleGrid() {
    std::vector<int> scores(25, -5);
    auto set = [&](int a, int b, int value) {
        scores[(a - 1) * 5 + (b - 1)] = value;
        scores[(b - 1) * 5 + (a - 1)] = value;
    };
    set(1, 1, 1);
    set(2, 2, 1);
    set(2, 4, 1);
    set(3, 4, 1);
    set(5, 5, -1);
    return CScoreGrid(5, scores);
}

std::vector<std::uint8_t> Codes(const std::string& text) {
    std::vector<std::uint8_t> codes;
    for (char c : text)
        codes.push_back(c == 'X' ? 5 : static_cast<std::uint8_t>(c - 'A' + 1));
    return codes;
}

TEST(SimDiagonalScan, ThreeMembersJoinedOverOneStretchMakeOneBlock) {
    // Members 0 and 1 are joined over positions 10..13; 0-2 and 1-2 over 11..20.
    const std::string filler(10, 'X');
    const auto first = Codes(filler + "ABBBBBBBBBB" + std::string(9, 'X'));
    const auto second = Codes(filler + "ABBBCCCCCCC" + std::string(9, 'X'));
    const auto third = Codes(filler + "XDDDDDDDDDD" + std::string(9, 'X'));
    const std::vector<const std::vector<std::uint8_t>*> sequences{&first, &second, &third};
    CSimDiag diagonal;
    diagonal.members = {0, 1, 2};
    diagonal.offsets = {0, 0, 0};
    const CScoreGrid grid = ColumnExampleGrid();
    // Every pair placed at offset 0.
    const CPairHits offsets = PairHitsOf(3, [](int, int) { return std::vector<std::int32_t>{0}; });
    const std::function<bool()> goOn = [] { return false; };
    for (int minimum : {2, 3}) {
        CPlacementJoins joins(sequences, grid, 4, offsets);
        std::vector<CBlockCandidate> blocks;
        ASSERT_TRUE(ScanDiagonal(diagonal, 30, minimum, joins, goOn, blocks));
        ASSERT_EQ(blocks.size(), 1u) << minimum;
        EXPECT_EQ(blocks[0].molecules, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(blocks[0].starts, (std::vector<std::int32_t>{11, 11, 11}));
        EXPECT_EQ(blocks[0].width, 10);
        EXPECT_EQ(blocks[0].score, 3 * 3 + 7 * (-5 + 1 + 1));
    }

    // Without the third member only the pair is joined: a block of two, or none with S = 3.
    const auto unrelated = Codes(std::string(30, 'X'));
    const std::vector<const std::vector<std::uint8_t>*> pairOnly{&first, &second, &unrelated};
    CPlacementJoins joins(pairOnly, grid, 4, offsets);
    std::vector<CBlockCandidate> blocks;
    ASSERT_TRUE(ScanDiagonal(diagonal, 30, 3, joins, goOn, blocks));
    EXPECT_TRUE(blocks.empty());
    ASSERT_TRUE(ScanDiagonal(diagonal, 30, 2, joins, goOn, blocks));
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].molecules, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(blocks[0].starts, (std::vector<std::int32_t>{10, 10}));
    EXPECT_EQ(blocks[0].width, 4);
}

TEST(SimDiagonalScan, EveryWorkerGetsTheOneJoinOfAPlacement) {
    const auto first = Codes("ABBBBBBBBB");
    const auto second = Codes("XABBBBBBBB");
    const std::vector<const std::vector<std::uint8_t>*> sequences{&first, &second};
    const CPairHits hits = PairHitsOf(2, [](int, int) { return std::vector<std::int32_t>{-2, 1}; });
    const CScoreGrid grid = ColumnExampleGrid();
    CPlacementJoins joins(sequences, grid, 4, hits);

    std::vector<const CPairJoin*> seen(4);
    std::vector<std::thread> workers;
    for (std::size_t w = 0; w < seen.size(); ++w)
        workers.emplace_back([&, w] { seen[w] = &joins.Join(0, 1, 1); });
    for (std::thread& worker : workers)
        worker.join();
    for (const CPairJoin* join : seen)
        EXPECT_EQ(join, seen[0]);
    ASSERT_EQ(seen[0]->runs.size(), 1u);
    EXPECT_EQ(seen[0]->runs[0].begin, 0);
    EXPECT_EQ(seen[0]->runs[0].end, 9);

    // The pair's other hit has its own join; an offset without a hit has none.
    EXPECT_NE(&joins.Join(0, 1, -2), seen[0]);
    EXPECT_THROW(joins.Join(0, 1, 0), std::logic_error);
}

TEST(SimDiagonalScan, JoinedRunsAreTheBestPrefixesOfTheirStretches) {
    const CScoreGrid grid = ColumnExampleGrid();
    // Sums 1 2 3, then -2 ends the first stretch; the second climbs to 3 and drifts down to 1
    // at the end of the overlap, keeping only its best prefix.
    const auto a = Codes("AAAAAAAXX");
    const auto b = Codes("AAAXAAAXX");
    std::vector<CJoinedRun> runs;
    FindJoinedRuns(a.data(), b.data(), 9, grid, 3, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].begin, 0);
    EXPECT_EQ(runs[0].end, 3);
    EXPECT_EQ(runs[1].begin, 4);
    EXPECT_EQ(runs[1].end, 7);
    FindJoinedRuns(a.data(), b.data(), 9, grid, 4, runs);
    EXPECT_TRUE(runs.empty());
}

TEST(SimTool, ReportsEveryPhaseWithItsRealRangeAndRecordsTheParameters) {
    CSearch search({"MKV", "PPG"}, 33, 5);
    EXPECT_EQ(search.tool->Run(), 1);
    const std::vector<std::string> expected = {
        "status Initializing...",
        "begin Performing pairwise comparisons... 0..1/1",
        "progress Performing pairwise comparisons (1 of 1)",
        "begin Expanding diagonals... 0..0/1",
        "begin Scanning each diagonal for blocks... 0..0/1",
        "finish 1",
    };
    EXPECT_EQ(search.tool->events, expected);
    EXPECT_EQ(search.result.BlockCount(), 0);
    EXPECT_EQ(search.result.Cutoff(), 33);
    EXPECT_EQ(search.result.MinSequences(), 5);
    ASSERT_EQ(search.result.MoleculeCount(), 2);
    EXPECT_EQ(search.result.MoleculeAt(1)->Key(), "K1");
    EXPECT_EQ(search.tool->LastFailure(), CSimTool::kNoFailure);
}

TEST(SimTool, ConstructionReplacesTheResultSetsBlocksAndEntries) {
    CScoreMatrix matrix("blosum62mt");
    CSimBlockSet result;
    result.AddMolecule({"old", "old", "mkv"});
    result.AddBlockSorted(std::make_unique<CSimBlock>());
    CSimTool tool(matrix, CSimBlockParameters(33, 2), Entries({"MKV", "MKV", "GGG"}), &result);
    EXPECT_EQ(result.BlockCount(), 0);
    ASSERT_EQ(result.MoleculeCount(), 3);
    EXPECT_EQ(result.MoleculeAt(2)->Sequence(), "GGG");
}

TEST(SimTool, CancelEndsAfterTheCurrentPairAndRunsNothingElse) {
    const std::string shared = "MKVLWWWCAGHY";
    for (int threads : {1, 2}) {
        CSearch search({shared, shared, shared, shared}, 33, 2);
        search.tool->SetThreadCount(threads);
        search.tool->cancelAtStep = 2;
        EXPECT_EQ(search.tool->Run(), 0);
        // Only pairs (0,1) and (0,2) were merged.
        for (const CSimHit& hit : search.tool->Hits()) {
            EXPECT_TRUE(hit.first == 0 && (hit.second == 1 || hit.second == 2));
        }
        EXPECT_FALSE(search.tool->Hits().empty());
        EXPECT_TRUE(search.tool->Diagonals().empty());
        EXPECT_EQ(search.tool->events.back(), "finish 0");
        EXPECT_EQ(search.tool->events.end()[-2],
                  "progress Performing pairwise comparisons (2 of 6)");
        EXPECT_EQ(search.tool->LastFailure(), CSimTool::kCancelled);
        EXPECT_EQ(search.result.Cutoff(), 33);
    }
}

TEST(SimTool, ASequenceOutsideTheAlphabetEndsTheRunSilently) {
    CSearch search({"MKVL", "MK1V", "MKVL"}, 33, 2);
    EXPECT_EQ(search.tool->Run(), 0);
    EXPECT_EQ(search.tool->events,
              (std::vector<std::string>{"status Initializing...", "finish 0"}));
    EXPECT_TRUE(search.tool->messages.empty());
    EXPECT_EQ(search.tool->LastFailure(), CSimTool::kUnencodableSequence);
    EXPECT_EQ(search.tool->FailedMolecule(), 1);
    EXPECT_EQ(search.result.Cutoff(), -1);
}

TEST(SimTool, FewerThanTwoMoleculesEndBeforeAnyPhase) {
    CSearch search({"MKVL"}, 33, 2);
    EXPECT_EQ(search.tool->Run(), 0);
    EXPECT_EQ(search.tool->events,
              (std::vector<std::string>{"status Initializing...", "finish 0"}));
    EXPECT_EQ(search.tool->LastFailure(), CSimTool::kTooFewMolecules);
}

TEST(SimTool, LowMemoryDuringExpansionShowsTheMessageOnceAndFails) {
    CSearch search({"WWWK", "KWWW", "KKWWW"}, 33, 2);
    search.tool->memoryLow = true;
    EXPECT_EQ(search.tool->Run(), 0);
    EXPECT_EQ(search.tool->messages,
              std::vector<std::string>{"Your system is getting low of virtual memory.\n"
                                       "Unable to proceed with block searching."});
    EXPECT_EQ(search.tool->LastFailure(), CSimTool::kLowMemory);
    EXPECT_TRUE(search.tool->Diagonals().empty());
}

// A sequence whose two ends match each other (offset 14, and no other offset but 0 reaches the
// cutoff 40) lets every copy sit on either of two diagonals: the copies at offsets drawn from
// {0, 14}, or from {-14, 0}, relative to the first
// are all maximal diagonals, 2^n - 1 of them for n copies. The count is what the search defines,
// so no expansion can avoid it; the budget below is what stops large families of this kind.
TEST(SimTool, CopiesOfASelfSimilarSequenceDoubleTheDiagonalsWithEachCopy) {
    const std::string sequence = "WWWWNIGTPVQGLRWWWW";
    for (int copies = 2; copies <= 8; ++copies) {
        CSearch search(std::vector<std::string>(copies, sequence), 40, 2);
        ASSERT_EQ(search.tool->Run(), 1);
        EXPECT_EQ(search.tool->Diagonals().size(), (std::size_t{1} << copies) - 1) << copies;
    }
}

TEST(SimTool, DiagonalsBeyondTheBudgetStopTheSearchWithTheirOwnMessage) {
    for (int threads : {1, 2}) {
        CSearch overBudget({"WWWK", "KWWW", "KKWWW", "WWWKK"}, 33, 2);
        overBudget.tool->SetThreadCount(threads);
        overBudget.tool->SetMemoryBudget(1);
        EXPECT_EQ(overBudget.tool->Run(), 0);
        // No diagonal fits one byte: only a cutoff above the best pair (WWWK against WWWKK,
        // 33 + 5) completes.
        EXPECT_EQ(overBudget.tool->WorkingCutoff(), 39);
        EXPECT_EQ(overBudget.tool->messages, std::vector<std::string>{CSimTool::OutOfRoomMessage(
                                                 CSimTool::kTooManyDiagonals, 39)});
        EXPECT_EQ(overBudget.tool->LastFailure(), CSimTool::kTooManyDiagonals);
        EXPECT_EQ(overBudget.result.BlockCount(), 0);
    }
    EXPECT_EQ(CSimTool::OutOfRoomMessage(CSimTool::kTooManyDiagonals, -1),
              CSimTool::kTooManyDiagonalsMessage);
    EXPECT_NE(CSimTool::OutOfRoomMessage(CSimTool::kTooManyDiagonals, 39).find("cutoff 39"),
              std::string::npos);
}

// Twelve copies of a sequence with a run of four W at both ends: at cutoff 44 or below every
// copy also meets every other one shifted by 14 (the runs face each other, 4 x 11), so there are
// 4,095 maximal diagonals; from 45 on only the copies' own diagonal is left.
TEST(SimTool, AFamilyOverTheBudgetNamesTheLowestCutoffThatCompletes) {
    const std::vector<std::string> family(12, "WWWWNIGTPVQGLRWWWW");
    constexpr std::size_t kBudget = 100 << 10;
    auto search = [&](int cutoff) {
        auto run = std::make_unique<CSearch>(family, cutoff, 2);
        run->tool->SetThreadCount(2);
        run->tool->SetMemoryBudget(kBudget);
        run->tool->Run();
        return run;
    };
    const auto failed = search(40);
    EXPECT_EQ(failed->tool->LastFailure(), CSimTool::kTooManyDiagonals);
    const int working = failed->tool->WorkingCutoff();
    EXPECT_EQ(working, 45);
    EXPECT_EQ(search(working)->tool->LastFailure(), CSimTool::kNoFailure);
    EXPECT_EQ(search(working)->tool->Diagonals().size(), 1u);
    EXPECT_EQ(search(working - 1)->tool->LastFailure(), CSimTool::kTooManyDiagonals);
    // The search and every cutoff it tried end with nothing kept.
    EXPECT_TRUE(failed->tool->Diagonals().empty());
    EXPECT_EQ(failed->result.BlockCount(), 0);
}

// The same family with one copy in lower case and one unrelated molecule among them: the
// message names the copies by the molecule they copy, beside the cutoff.
TEST(SimTool, AFamilyOfCopiesOverTheBudgetNamesTheCopies) {
    std::vector<std::string> family(12, "WWWWNIGTPVQGLRWWWW");
    family[5] = "wwwwnigtpvqglrwwww";
    family.insert(family.begin() + 2, "MKVLAAGICHSTY");
    CSearch search(family, 40, 2);
    search.tool->SetMemoryBudget(100 << 10);
    EXPECT_EQ(search.tool->Run(), 0);
    const std::vector<int> copyOf = search.tool->CopyOf();
    EXPECT_EQ(copyOf, std::vector<int>({-1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const std::string copies = "m1, m3, m4, m5, m6, m7, m8 and 4 more are copies of m0";
    EXPECT_EQ(search.tool->messages, std::vector<std::string>{CSimTool::OutOfRoomMessage(
                                         CSimTool::kTooManyDiagonals, 45, copies)});
    EXPECT_NE(search.tool->messages.at(0).find("cutoff 45 completes.\nSome molecules have "
                                               "identical sequences: " +
                                               copies + "."),
              std::string::npos);
}

// Cancelling while the failed search looks for a cutoff ends it with the failure and no cutoff.
TEST(SimTool, CancelWhileLookingForACutoffNamesNone) {
    class CCancelWhileProbing : public CRecordingTool {
      public:
        using CRecordingTool::CRecordingTool;

      protected:
        void BeginPhase(const std::string& text, int lower, int upper, int step) override {
            CRecordingTool::BeginPhase(text, lower, upper, step);
            if (text.rfind("Trying cutoff", 0) == 0)
                m_probing = true;
        }
        bool IsCancelled() override { return m_probing.load(); }

      private:
        std::atomic<bool> m_probing{false};
    };
    CScoreMatrix matrix("blosum62mt");
    CSimBlockSet result;
    CCancelWhileProbing tool(matrix, CSimBlockParameters(40, 2),
                             Entries(std::vector<std::string>(12, "WWWWNIGTPVQGLRWWWW")), &result);
    tool.SetMemoryBudget(100 << 10);
    EXPECT_EQ(tool.Run(), 0);
    EXPECT_EQ(tool.LastFailure(), CSimTool::kTooManyDiagonals);
    EXPECT_EQ(tool.WorkingCutoff(), -1);
    EXPECT_EQ(tool.messages,
              std::vector<std::string>{std::string(CSimTool::kTooManyDiagonalsMessage) +
                                       "\nSome molecules have identical sequences: m1, m2, m3, "
                                       "m4, m5, m6, m7 and 4 more are copies of m0."});
}

int SelfScore(const CScoreMatrix& matrix, const std::string& sequence) {
    std::vector<std::uint8_t> codes;
    EXPECT_TRUE(matrix.Encode(sequence, codes));
    int score = 0;
    for (std::uint8_t code : codes)
        score += matrix.Score(code, code);
    return score;
}

// Two proteins that match neither each other nor themselves at another offset, copied into 200
// molecules: every third one is the second protein. Each protein's copies make one diagonal of
// more members than a word holds, and one block of all of them.
TEST(SimTool, CopiesSpreadOverSeveralMaskWordsMakeOneDiagonalAndOneBlockEach) {
    const std::string first = "MKVLAAGIVGLLLAQRTEPWSHYCDFN";
    const std::string second = "GSEDKRQHPTNCYWFMVILAEDKRSTGP";
    std::vector<std::string> sequences;
    std::vector<int> firstCopies;
    std::vector<int> secondCopies;
    for (int i = 0; i < 200; ++i) {
        const bool isSecond = i % 3 == 1;
        sequences.push_back(isSecond ? second : first);
        (isSecond ? secondCopies : firstCopies).push_back(i);
    }
    ASSERT_EQ(secondCopies.size(), 67u);
    CSearch search(sequences, 33, 5);
    search.tool->SetThreadCount(2);
    ASSERT_EQ(search.tool->Run(), 1);
    EXPECT_EQ(search.tool->events[1], "begin Performing pairwise comparisons... 0..19900/1");
    const std::size_t pairs = 133 * 132 / 2 + 67 * 66 / 2;
    EXPECT_EQ(search.tool->Hits().size(), pairs);
    ASSERT_EQ(search.tool->Diagonals().size(), 2u);
    EXPECT_EQ(search.tool->Diagonals()[0].MemberCount(), 133);
    EXPECT_EQ(search.tool->Diagonals()[1].MemberCount(), 67);

    // Blocks are ordered by member count, the larger first.
    ASSERT_EQ(search.result.BlockCount(), 2);
    const struct {
        const std::string& sequence;
        const std::vector<int>& copies;
    } expected[] = {{first, firstCopies}, {second, secondCopies}};
    for (int b = 0; b < 2; ++b) {
        const CSimBlock& block = *search.result.BlockAt(b);
        const auto& members = block.Members();
        EXPECT_EQ(std::vector<int>(members.begin(), members.end()), expected[b].copies);
        EXPECT_EQ(block.Width(CSimBlock::kOriginal), static_cast<int>(expected[b].sequence.size()));
        const int n = static_cast<int>(expected[b].copies.size());
        EXPECT_EQ(block.Score(CSimBlock::kOriginal),
                  n * (n - 1) / 2 * SelfScore(search.matrix, expected[b].sequence));
    }
}

TEST(SimTool, MoreThan4096MoleculesAreRefusedBeforeAnythingRuns) {
    EXPECT_EQ(CSimTool::TooManyMoleculesMessage(4096), "");
    const std::string refusal = CSimTool::TooManyMoleculesMessage(4097);
    EXPECT_NE(refusal.find("4096"), std::string::npos);
    EXPECT_NE(refusal.find("4097"), std::string::npos);

    CSearch tooMany(std::vector<std::string>(4097, "MKV"), 33, 5);
    EXPECT_EQ(tooMany.tool->Run(), 0);
    EXPECT_EQ(tooMany.tool->LastFailure(), CSimTool::kTooManyMolecules);
    EXPECT_EQ(tooMany.tool->messages, std::vector<std::string>{refusal});
    EXPECT_EQ(tooMany.tool->events,
              (std::vector<std::string>{"status Initializing...", "finish 0"}));
}

}  // namespace

namespace {

TEST(SimMemoryStatus, FiguresCountSwapAndLowMeansUnderATwentieth) {
    const auto figures = ParseMemInfo(
        "MemTotal:       16000000 kB\nMemFree:          100000 kB\n"
        "MemAvailable:     700000 kB\nSwapTotal:       4000000 kB\nSwapFree:         250000 kB\n");
    ASSERT_TRUE(figures.has_value());
    EXPECT_EQ(figures->totalKb, 20000000u);
    EXPECT_EQ(figures->availableKb, 950000u);
    EXPECT_TRUE(IsLowOnMemory(*figures));
    EXPECT_FALSE(IsLowOnMemory({1000001, 20000000}));
    EXPECT_FALSE(ParseMemInfo("MemTotal: 100 kB\nMemFree: 50 kB\n").has_value());
}

}  // namespace
