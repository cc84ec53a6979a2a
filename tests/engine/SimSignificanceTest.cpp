// Block significance from the statistics table of the matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "BlockSignificance.h"
#include "ScoreMatrix.h"
#include "SimBlockSet.h"
#include "engine/reference/LiteralSearch.h"

namespace {

// Builds a set with one molecule per length, named by its index. Only the sequence's length
// matters to the search space, so a length of 0 gives an empty molecule that adds nothing to any
// product.
CSimBlockSet SetWithLengths(const std::vector<int>& lengths) {
    CSimBlockSet set;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        set.AddMolecule({std::to_string(i), "m", std::string(lengths[i], 'a')});
    }
    return set;
}

// Members are molecules 0..members-1, each starting at 0 in a block 5 wide. Only the score and the
// member count feed the significance checks below.
CSimBlock BlockOf(int members, int score) {
    std::vector<std::int32_t> indices(members);
    for (int i = 0; i < members; ++i)
        indices[i] = i;
    CSimBlock block;
    block.Init(indices, std::vector<std::int32_t>(members, 0), 5, score, 0);
    return block;
}

// blosum62 whose letters have no background frequency: it has no H, so blocks of every size
// take the plain elementary symmetric sum as their search space.
CScoreMatrix PlainSpaceMatrix() {
    CScoreMatrix matrix("blosum62mt");
    // Cleared so that each test sets only the constants for the sequence counts it needs.
    matrix.Statistics().Clear();
    matrix.SetFrequencies(CFreqSet({1.0}, "J"));
    return matrix;
}

// Whether the matrix has no statistics table or an empty one, the result is the same. It is not
// evaluated, with p left at 1.0, whatever the score, even 100000.
TEST(SimSignificance, MatricesWithoutStatisticsLeaveEveryBlockUnevaluated) {
    const CSimBlockSet set = SetWithLengths({100, 200, 300});
    CScoreMatrix withoutStatistics("blosum62mt");
    withoutStatistics.Statistics().Clear();
    for (const CScoreMatrix& matrix : {CScoreMatrix("idmat"), withoutStatistics}) {
        for (int score : {0, 50, 100000}) {
            const CBlockSignificance result = EvaluateBlockSignificance(
                BlockOf(2, score), &set, matrix, 0.0001, CSimBlock::kOriginal);
            EXPECT_EQ(result.state, kNotEvaluated);
            EXPECT_EQ(result.p, 1.0);
        }
    }
}

// The default matrix carries statistics, so a three-member block scoring 400 passes the 1e-4 limit
// and one scoring 20 fails. The lower score also gives the larger p.
TEST(SimSignificance, TheDefaultMatrixJudgesBlocksOutOfTheBox) {
    const CSimBlockSet set = SetWithLengths({100, 200, 300});
    const CScoreMatrix matrix = CScoreMatrix::Default();
    const CBlockSignificance high =
        EvaluateBlockSignificance(BlockOf(3, 400), &set, matrix, 0.0001, CSimBlock::kOriginal);
    EXPECT_EQ(high.state, kSignificant);
    const CBlockSignificance low =
        EvaluateBlockSignificance(BlockOf(3, 20), &set, matrix, 0.0001, CSimBlock::kOriginal);
    EXPECT_EQ(low.state, kNotSignificant);
    EXPECT_GT(low.p, high.p);
}

TEST(SimSignificance, ProbabilityFromTheSearchSpaceAndTheLimitDecides) {
    const CSimBlockSet set = SetWithLengths({100, 200, 300});
    CScoreMatrix matrix = PlainSpaceMatrix();
    // As the expected formula shows, the second value scales the score inside the exponential and
    // the third multiplies the search space. For example, exp(-12) is about 6.1e-6, times 11000 is
    // about 0.068, so p is about 0.065.
    matrix.Statistics().Set(2, 0.3, 0.1, false);
    const CSimBlock block = BlockOf(2, 40);
    // Search space 100*200 + 100*300 + 200*300 = 110000.
    const double expected = 1.0 - std::exp(-0.1 * 110000 * std::exp(-0.3 * 40));
    // A limit 1% above p gives significant, and a limit 1% below gives not significant. The limit
    // decides only the state; p is the same number both times.
    const CBlockSignificance strict =
        EvaluateBlockSignificance(block, &set, matrix, expected * 1.01, CSimBlock::kOriginal);
    EXPECT_EQ(strict.state, kSignificant);
    EXPECT_NEAR(strict.p, expected, expected * 1e-12);
    const CBlockSignificance lowered =
        EvaluateBlockSignificance(block, &set, matrix, expected * 0.99, CSimBlock::kOriginal);
    EXPECT_EQ(lowered.state, kNotSignificant);
    EXPECT_EQ(lowered.p, strict.p);

    // No constants for three sequences: a three-member block is not evaluated.
    EXPECT_EQ(
        EvaluateBlockSignificance(BlockOf(3, 40), &set, matrix, 1.0, CSimBlock::kOriginal).state,
        kNotEvaluated);
    // Without a block set there are no lengths to build a space from, so the block is not
    // evaluated.
    EXPECT_EQ(EvaluateBlockSignificance(block, nullptr, matrix, 1.0, CSimBlock::kOriginal).state,
              kNotEvaluated);
}

TEST(SimSignificance, LayoutDecidesSequenceCountAndScore) {
    const CSimBlockSet set = SetWithLengths({50, 60, 70});
    CScoreMatrix matrix = PlainSpaceMatrix();
    matrix.Statistics().Set(2, 0.25, 0.05, true);
    matrix.Statistics().Set(3, 0.2, 0.04, false);
    CSimBlock block = BlockOf(3, 80);
    // With member 2 excluded, the current layout counts two sequences and uses the current score
    // 30. The original layout still counts three sequences and uses the score 80.
    block.SetIncluded(2, false);
    block.SetCurrentScore(30);
    const CBlockSignificance current =
        EvaluateBlockSignificance(block, &set, matrix, 1.0, CSimBlock::kCurrent);
    // The two-sequence space still sums over all three molecules' lengths, not only the included
    // ones: 3000 + 3500 + 4200 = 10700.
    const double space2 = 50.0 * 60 + 50 * 70 + 60 * 70;
    EXPECT_NEAR(current.p, 1 - std::exp(-0.05 * space2 * std::exp(-0.25 * 30)), 1e-15);
    const CBlockSignificance original =
        EvaluateBlockSignificance(block, &set, matrix, 1.0, CSimBlock::kOriginal);
    EXPECT_NEAR(original.p, 1 - std::exp(-0.04 * 50.0 * 60 * 70 * std::exp(-0.2 * 80)), 1e-15);

    // With only one sequence left included, there is no pair to compare, so the block is not
    // evaluated and p stays 1.0.
    block.SetIncluded(1, false);
    const CBlockSignificance single =
        EvaluateBlockSignificance(block, &set, matrix, 1.0, CSimBlock::kCurrent);
    EXPECT_EQ(single.state, kNotEvaluated);
    EXPECT_EQ(single.p, 1.0);
}

TEST(SimSignificance, BlocksOfMoreThanSixteenSequencesUseTheConstantsOfSixteen) {
    const CSimBlockSet set = SetWithLengths(std::vector<int>(20, 10));
    CScoreMatrix matrix("blosum62mt");
    matrix.Statistics().Set(16, 0.01, 0.5, false);
    matrix.Statistics().Set(20, 9.0, 9.0, false);
    // Choosing all 20 molecules leaves a single product, 10^20. The constants set for 20 are
    // ignored in favour of those for 16.
    const double space = 1e20;  // 20 lengths of 10, all chosen
    const CBlockSignificance result =
        EvaluateBlockSignificance(BlockOf(20, 5000), &set, matrix, 1.0, CSimBlock::kOriginal);
    EXPECT_NEAR(result.p, 1 - std::exp(-0.5 * space * std::exp(-0.01 * 5000)), 1e-12);
}

TEST(SimSignificance, UndefinedAndTinyProbabilities) {
    const CSimBlockSet set = SetWithLengths({100, 100});
    CScoreMatrix matrix = PlainSpaceMatrix();
    // A NaN constant makes p NaN, and the state comes out not significant rather than significant.
    matrix.Statistics().Set(2, std::nan(""), 0.1, false);
    const CBlockSignificance undefined =
        EvaluateBlockSignificance(BlockOf(2, 10), &set, matrix, 0.5, CSimBlock::kOriginal);
    EXPECT_EQ(undefined.state, kNotSignificant);
    EXPECT_TRUE(std::isnan(undefined.p));

    // 0.1 * 10000 * exp(-50) is about 2e-19: reported as such, not rounded to 0.
    matrix.Statistics().Set(2, 1.0, 0.1, false);
    const CBlockSignificance tiny =
        EvaluateBlockSignificance(BlockOf(2, 50), &set, matrix, 1e-10, CSimBlock::kOriginal);
    EXPECT_EQ(tiny.state, kSignificant);
    // Computed plainly, 1 - exp(-2e-19) rounds to 0 in doubles. The 1e-30 tolerance therefore
    // needs p kept at full relative precision.
    EXPECT_NEAR(tiny.p, 1000 * std::exp(-50.0), 1e-30);
}

TEST(SimSignificance, RecurrenceMatchesTheSumOverEveryChoiceOfLengths) {
    const std::vector<double> three = {100, 200, 300};
    EXPECT_EQ(ElementarySymmetricSum(three, 2), 110000.0);
    // Choosing no lengths gives the empty product 1. Choosing more lengths than exist gives 0.
    EXPECT_EQ(ElementarySymmetricSum(three, 0), 1.0);
    EXPECT_EQ(ElementarySymmetricSum(three, 4), 0.0);
    std::mt19937 random(8);
    std::uniform_real_distribution<double> length(0, 1500);
    for (int round = 0; round < 60; ++round) {
        // The fixed seed makes every round repeatable, and the list sizes cycle through 1 to 14.
        std::vector<double> lengths(1 + round % 14);
        for (double& value : lengths)
            value = std::floor(length(random));
        const int count = static_cast<int>(lengths.size());
        const std::vector<double> logs = LogElementarySymmetricSums(lengths, count + 1);
        // Asking one count past the list size gives the log of an empty sum, which is minus
        // infinity.
        EXPECT_EQ(logs[count + 1], -INFINITY);
        for (int n = 1; n <= count; ++n) {
            const double expected = literal::SearchSpace(lengths, n);
            EXPECT_NEAR(ElementarySymmetricSum(lengths, n), expected, expected * 1e-12);
            if (expected > 0) {
                // The tolerance grows with the size of the log, since large logs hold fewer
                // absolute digits.
                EXPECT_NEAR(logs[n], std::log(expected), 1e-12 * (1 + std::fabs(logs[n])));
            }
        }
    }
}

TEST(SimSignificance, EdgeCorrectionShortensEveryLengthByTheWidthOfASignificantBlock) {
    const std::vector<double> lengths = {100, 200, 300};
    // K space = 0.1 * 110000, so blocks are ln(11000) / 0.5 = 18.6 columns wide.
    const double width = std::log(11000.0) / 0.5;
    // Every length is shortened by the same width. Here ln(11000) is about 9.3, and divided by H =
    // 0.5 that gives about 18.6.
    const double a = 100 - width;
    const double b = 200 - width;
    const double c = 300 - width;
    EXPECT_NEAR(EdgeCorrectedSpace(lengths, 2, 0.1, 0.5), a * b + a * c + b * c, 1e-9);
    // Three members: K space = 0.1 * 6000000, a wider block.
    const double width3 = std::log(600000.0) / 0.5;
    EXPECT_NEAR(EdgeCorrectedSpace(lengths, 3, 0.1, 0.5),
                (100 - width3) * (200 - width3) * (300 - width3), 1e-6);
    // A molecule shorter than the width still counts with one position, never a negative one.
    const std::vector<double> withShort = {5, 200, 300};
    // The width comes from the uncorrected space. The length of 5 falls below it and is clamped to
    // 1, so its products reduce to the other factor alone.
    const double wide = std::log(0.1 * ElementarySymmetricSum(withShort, 2)) / 0.5;
    EXPECT_NEAR(EdgeCorrectedSpace(withShort, 2, 0.1, 0.5),
                (200 - wide) + (300 - wide) + (200 - wide) * (300 - wide), 1e-9);
    // Nothing to correct: a space too small for one chance block, or no H.
    EXPECT_EQ(EdgeCorrectedSpace(lengths, 2, 1e-6, 0.5), 110000.0);
    EXPECT_EQ(EdgeCorrectedSpace(lengths, 2, 0.1, 0.0), 110000.0);
    // Four members drawn from three lengths have no choice at all, so the space is 0.
    EXPECT_EQ(EdgeCorrectedSpace(lengths, 4, 0.1, 0.5), 0.0);
}

TEST(SimSignificance, OnlyBlocksOfTwoAndThreeMembersHaveTheirSpaceCorrected) {
    const std::vector<double> lengths = {250, 310, 220, 400, 205};
    const CScoreMatrix matrix = CScoreMatrix::Default();
    for (int n = 2; n <= 5; ++n) {
        const double plain = ElementarySymmetricSum(lengths, n);
        const double space = SearchSpace(lengths, n, matrix);
        // Only counts up to kEdgeCorrectedMembers are corrected. Larger blocks take the plain sum.
        if (n <= kEdgeCorrectedMembers) {
            // Blocks 10 to 40 columns wide on 200-400 residues: a tenth to a half less space.
            EXPECT_LT(space, 0.9 * plain) << n;
            EXPECT_GT(space, 0.5 * plain) << n;
        } else {
            EXPECT_EQ(space, plain) << n;
        }
    }
    // Without constants for two sequences, or without H, the lengths count in full.
    CScoreMatrix noPairs = CScoreMatrix::Default();
    // Each count is corrected only with its own constants. With constants for three sequences
    // only, pairs keep the full space and triples are shortened.
    noPairs.Statistics().Clear();
    noPairs.Statistics().Set(3, 0.2, 0.05, false);
    EXPECT_EQ(SearchSpace(lengths, 2, noPairs), ElementarySymmetricSum(lengths, 2));
    EXPECT_LT(SearchSpace(lengths, 3, noPairs), ElementarySymmetricSum(lengths, 3));
    // With pair constants present but no H, the correction still does nothing.
    CScoreMatrix plain = PlainSpaceMatrix();
    plain.Statistics().Set(2, 0.3176, 0.134, false);
    EXPECT_EQ(SearchSpace(lengths, 2, plain), ElementarySymmetricSum(lengths, 2));
}

}  // namespace

// The evaluator for many blocks answers exactly what the one-block evaluation answers, for every
// sequence count (with and without constants), both layouts, and more members than molecules.
TEST(SimSignificance, EvaluatorOfManyBlocksAgreesWithOneByOne) {
    const CSimBlockSet set = SetWithLengths({120, 35, 410, 88, 260});
    CScoreMatrix matrix("blosum62mt");
    matrix.Statistics().Set(2, 0.25, 0.05, true);
    matrix.Statistics().Set(3, 0.2, 0.04, false);
    matrix.Statistics().Set(5, 0.15, 0.02, false);
    // The evaluator takes the set, matrix and limit once, then judges each block by its layout
    // alone. The answers must match the one-block call field for field.
    const CSignificanceEvaluator evaluator(set, matrix, 1e-3);
    std::mt19937 random(7);
    // The counts run 1 to 6. They cover single sequences, counts without constants (4), and 6
    // members over 5 molecules.
    for (int members = 1; members <= 6; ++members) {
        for (int trial = 0; trial < 20; ++trial) {
            CSimBlock block = BlockOf(members, std::uniform_int_distribution(0, 200)(random));
            // Member 0 is excluded on odd trials, so the current layout has one sequence fewer
            // than the original.
            block.SetIncluded(0, trial % 2 == 0);
            block.SetCurrentScore(std::uniform_int_distribution(0, 200)(random));
            for (CSimBlock::Layout layout : {CSimBlock::kOriginal, CSimBlock::kCurrent}) {
                const CBlockSignificance one =
                    EvaluateBlockSignificance(block, &set, matrix, 1e-3, layout);
                const CBlockSignificance many = evaluator.Evaluate(block, layout);
                EXPECT_EQ(many.state, one.state) << members << " members, trial " << trial;
                EXPECT_DOUBLE_EQ(many.p, one.p) << members << " members, trial " << trial;
            }
        }
    }
}

TEST(SimSignificance, SpacesBeyondTheRangeOfADoubleStillDecide) {
    // 450 of 600 molecules of 150 residues (and an empty one): the space is about e^2588.
    std::vector<int> sizes(600, 150);
    // The empty molecule adds 0 to every product that includes it, so only choices among the 600
    // others count.
    sizes.push_back(0);
    const CSimBlockSet set = SetWithLengths(sizes);
    const std::vector<double> lengths(sizes.begin(), sizes.end());
    // Plain doubles overflow to infinity here, so the result must come from the log sums.
    ASSERT_FALSE(std::isfinite(ElementarySymmetricSum(lengths, 450)));
    // The log of choosing 450 of 600 is ln 600! - ln 450! - ln 150!, and each choice contributes
    // 150^450.
    const double logChoices = std::lgamma(601.0) - std::lgamma(451.0) - std::lgamma(151.0);
    EXPECT_NEAR(LogElementarySymmetricSums(lengths, 450)[450], logChoices + 450 * std::log(150.0),
                1e-9 * 2588);

    CScoreMatrix matrix("blosum62mt");
    matrix.Statistics().Set(16, 0.01, 0.5, false);
    const CSignificanceEvaluator evaluator(set, matrix, 1e-4);
    // Against a log space near 2588 with K = 0.5, a score of 300000 leaves an exponent of about
    // -412, so it is significant. A score of 200000 leaves about +587, which makes p 1.
    for (const auto& [score, state] :
         {std::pair{300000, kSignificant}, std::pair{200000, kNotSignificant}}) {
        const CSimBlock block = BlockOf(450, score);
        const CBlockSignificance one =
            EvaluateBlockSignificance(block, &set, matrix, 1e-4, CSimBlock::kOriginal);
        EXPECT_EQ(one.state, state) << score;
        // An infinite space times an underflowed exp(-3000) would be NaN, so p must come from the
        // logs.
        EXPECT_FALSE(std::isnan(one.p)) << score;
        const CBlockSignificance many = evaluator.Evaluate(block, CSimBlock::kOriginal);
        EXPECT_EQ(many.state, one.state) << score;
        EXPECT_DOUBLE_EQ(many.p, one.p) << score;
    }
}
