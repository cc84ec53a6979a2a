#include "ColumnStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BuiltinMatrices.h"
#include "ScoreMatrix.h"

namespace {

// A matrix over `letters` with the scores given row by row.
CScoreMatrix SmallMatrix(const std::string& letters, const std::vector<int>& scores) {
    CScoreMatrix matrix;
    matrix.SetAlphabet(letters);
    const int n = static_cast<int>(letters.size());
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column)
            matrix.SetScoreAt(row, column, scores[static_cast<std::size_t>(row * n + column)]);
    }
    return matrix;
}

std::map<int, double> AsMap(const CScoreDistribution& distribution) {
    std::map<int, double> map;
    for (std::size_t i = 0; i < distribution.probabilities.size(); ++i) {
        if (distribution.probabilities[i] != 0)
            map[distribution.lowest + static_cast<int>(i)] = distribution.probabilities[i];
    }
    return map;
}

// The distribution by going through every ordered column of `sequences` residues.
std::map<int, double> BruteForce(const CColumnBackground& background, int sequences) {
    const int letters = background.Letters();
    std::map<int, double> map;
    std::vector<int> column(static_cast<std::size_t>(sequences), 0);
    while (true) {
        int score = 0;
        double probability = 1.0;
        for (int i = 0; i < sequences; ++i) {
            probability *= background.frequencies[column[i]];
            for (int j = 0; j < i; ++j)
                score += background.scores[column[i] * letters + column[j]];
        }
        map[score] += probability;
        int position = 0;
        while (position < sequences && ++column[position] == letters)
            column[position++] = 0;
        if (position == sequences)
            return map;
    }
}

CColumnConstants ConstantsFor(const CScoreMatrix& matrix, const CFreqSet& frequencies, int m) {
    CColumnConstants constants;
    EXPECT_TRUE(KarlinAltschulConstants(
        ColumnScoreDistribution(ColumnBackground(matrix, frequencies), m), constants));
    return constants;
}

}  // namespace

TEST(ColumnStatistics, CompositionsGiveTheSameDistributionAsEveryOrderedColumn) {
    // Four letters with uneven frequencies and asymmetric-looking scores (the matrix is
    // symmetric, as score matrices are); X has no frequency and must not take part.
    const CScoreMatrix matrix = SmallMatrix("ACGTX", {3,  -1, -2, 0,  9,  //
                                                      -1, 5,  -3, 1,  9,  //
                                                      -2, -3, 2,  -1, 9,  //
                                                      0,  1,  -1, 4,  9,  //
                                                      9,  9,  9,  9,  9});
    const CColumnBackground background =
        ColumnBackground(matrix, CFreqSet({0.1, 0.2, 0.3, 0.2}, "ACGT"));
    ASSERT_EQ(background.Letters(), 4);
    EXPECT_DOUBLE_EQ(background.frequencies[0], 0.125);  // renormalised from a sum of 0.8
    for (int m : {1, 2, 3, 6}) {
        const std::map<int, double> exact = AsMap(ColumnScoreDistribution(background, m));
        const std::map<int, double> brute = BruteForce(background, m);
        ASSERT_EQ(exact.size(), brute.size()) << m;
        for (const auto& [score, probability] : brute)
            EXPECT_NEAR(exact.at(score), probability, 1e-14) << "m " << m << " score " << score;
    }
}

TEST(ColumnStatistics, PlusMinusOneWalkHasClosedFormConstants) {
    // P(+1) = 1/16, P(-1) = 15/16: lambda = ln 15, K = (q - p)^2 / q, H = lambda (q - p).
    const CScoreMatrix matrix = SmallMatrix("AR", {1, -1, -1, -1});
    const CColumnConstants c = ConstantsFor(matrix, CFreqSet({0.25, 0.75}, "AR"), 2);
    const double p = 1.0 / 16;
    const double q = 15.0 / 16;
    EXPECT_NEAR(c.lambda, std::log(15.0), 1e-12);
    EXPECT_NEAR(c.k, (q - p) * (q - p) / q, 1e-9);
    EXPECT_NEAR(c.h, std::log(15.0) * (q - p), 1e-12);
}

TEST(ColumnStatistics, ScoresOnACoarserLatticeScaleLambdaButNotK) {
    const CScoreMatrix single = SmallMatrix("AR", {1, -1, -1, -1});
    const CScoreMatrix triple = SmallMatrix("AR", {3, -3, -3, -3});
    const CFreqSet frequencies({0.25, 0.75}, "AR");
    for (int m : {2, 3}) {
        const CColumnConstants a = ConstantsFor(single, frequencies, m);
        const CColumnConstants b = ConstantsFor(triple, frequencies, m);
        EXPECT_NEAR(b.lambda * 3, a.lambda, 1e-12);
        EXPECT_NEAR(b.k, a.k, 1e-12);
        EXPECT_NEAR(b.h, a.h, 1e-12);
    }
}

TEST(ColumnStatistics, Blosum62PairsReproduceThePublishedUngappedConstants) {
    const CScoreMatrix blosum62("blosum62mt");
    const CColumnConstants c = ConstantsFor(blosum62, RobinsonFrequencies(), 2);
    EXPECT_NEAR(c.lambda, 0.3176, 5e-5);
    EXPECT_NEAR(c.k, 0.134, 5e-4);
    EXPECT_NEAR(c.h, 0.40, 5e-3);
    // The doubled table: half the lambda, the same K.
    const CColumnConstants doubled =
        ConstantsFor(CScoreMatrix("blosum62mt2"), RobinsonFrequencies(), 2);
    EXPECT_NEAR(doubled.lambda * 2, c.lambda, 1e-12);
    EXPECT_NEAR(doubled.k, c.k, 1e-12);
}

// H as blocks ask for it: from the matrix's scores under its statistics frequencies and the
// lambda they give, which for blosum62 pairs is the published 0.40 nats.
TEST(ColumnStatistics, EntropyOfColumnsForTheLambdaAsked) {
    CScoreMatrix blosum62("blosum62mt");
    for (int m : {2, 3}) {
        const CColumnConstants c = ConstantsFor(blosum62, RobinsonFrequencies(), m);
        EXPECT_NEAR(ColumnEntropy(blosum62, m, c.lambda), c.h, 1e-9 * c.h) << m;
    }
    const double pairs = ColumnEntropy(blosum62, 2, 0.3176);
    EXPECT_NEAR(pairs, 0.40, 5e-3);
    EXPECT_GT(ColumnEntropy(blosum62, 3, 0.3176), pairs);
    // Answers kept from earlier calls belong to the same lambda and the same scores only:
    // doubled scores at half the lambda weigh every column alike.
    const double lower = ColumnEntropy(blosum62, 2, 0.2);
    EXPECT_NE(lower, pairs);
    EXPECT_NEAR(ColumnEntropy(CScoreMatrix("blosum62mt2"), 2, 0.1), lower, 1e-12);
    EXPECT_NE(ColumnEntropy(CScoreMatrix("blosum62mt2"), 2, 0.3176), pairs);
    blosum62.SetScoreAt(0, 0, blosum62.ScoreAt(0, 0) + 3);
    EXPECT_GT(ColumnEntropy(blosum62, 2, 0.3176), pairs);

    EXPECT_EQ(ColumnEntropy(CScoreMatrix("blosum62mt"), 2, 0.0), 0.0);
    EXPECT_EQ(ColumnEntropy(CScoreMatrix("blosum62mt"), 1, 0.3), 0.0);
    // No letter with a background frequency: nothing to take H from.
    CScoreMatrix unknownLetters("blosum62mt");
    unknownLetters.SetFrequencies(CFreqSet({1.0}, "J"));
    EXPECT_EQ(ColumnEntropy(unknownLetters, 2, 0.3176), 0.0);
}

// `matrix` with its alphabet reversed, every letter pair keeping its score.
CScoreMatrix Reversed(const CScoreMatrix& matrix) {
    CScoreMatrix reversed = matrix;
    const std::string letters(matrix.Alphabet().rbegin(), matrix.Alphabet().rend());
    reversed.SetAlphabet(letters);
    const int last = matrix.Size() - 1;
    for (int row = 0; row <= last; ++row) {
        for (int column = 0; column <= last; ++column)
            reversed.SetScoreAt(row, column, matrix.ScoreAt(last - row, last - column));
    }
    return reversed;
}

TEST(ColumnStatistics, OnlyScoresOfLettersWithAFrequencyChangeTheInputs) {
    const CScoreMatrix blosum62("blosum62mt");
    EXPECT_TRUE(SameStatisticsInputs(blosum62, blosum62));
    EXPECT_TRUE(SameStatisticsInputs(blosum62, Reversed(blosum62)));
    EXPECT_FALSE(SameStatisticsInputs(blosum62, CScoreMatrix("blosum62mt2")));

    const auto at = [&](char letter) { return static_cast<int>(blosum62.Alphabet().find(letter)); };
    // One score of two background letters, on one side of the diagonal only.
    CScoreMatrix edited = blosum62;
    edited.SetScoreAt(at('W'), at('Y'), blosum62.ScoreAt(at('W'), at('Y')) + 1);
    EXPECT_FALSE(SameStatisticsInputs(blosum62, edited));
    EXPECT_FALSE(SameStatisticsInputs(edited, blosum62));
    // X and B have no background frequency.
    CScoreMatrix unknown = blosum62;
    unknown.SetScoreAt(at('X'), at('A'), 9);
    unknown.SetScoreAt(at('B'), at('B'), -9);
    EXPECT_TRUE(SameStatisticsInputs(blosum62, unknown));

    // Letters: one without a frequency may come or go, one with a frequency may not.
    CScoreMatrix withJ = blosum62;
    ASSERT_TRUE(withJ.InsertLetters(0, "J"));
    EXPECT_TRUE(SameStatisticsInputs(blosum62, withJ));
    CScoreMatrix withoutW = blosum62;
    ASSERT_TRUE(withoutW.DeleteLetters(static_cast<std::size_t>(at('W')), "W"));
    EXPECT_FALSE(SameStatisticsInputs(blosum62, withoutW));
    EXPECT_FALSE(SameStatisticsInputs(withoutW, blosum62));

    // The frequencies the constants are computed with count, not the set a matrix names:
    // the default set stands for Robinson and Robinson's.
    CScoreMatrix robinson = blosum62;
    robinson.SetFrequencies(RobinsonFrequencies());
    EXPECT_TRUE(SameStatisticsInputs(blosum62, robinson));
    CScoreMatrix ownBackground = blosum62;
    ownBackground.SetFrequencies(CFreqSet({0.5, 0.5}, "AR"));
    EXPECT_FALSE(SameStatisticsInputs(blosum62, ownBackground));
}

TEST(ColumnStatistics, LambdaFallsWithTheNumberOfSequencesAndKStaysPositive) {
    const CScoreMatrix blosum62("blosum62mt");
    const CColumnStatisticsResult result =
        ComputeColumnStatistics(blosum62, StatisticsFrequencies(blosum62), 6);
    ASSERT_EQ(result.constants.size(), 5u);
    for (std::size_t i = 0; i < result.constants.size(); ++i) {
        const CColumnConstants& c = result.constants[i];
        EXPECT_EQ(c.sequences, static_cast<int>(i) + 2);
        EXPECT_GT(c.k, 0);
        EXPECT_LT(c.k, 1);
        if (i > 0) {
            EXPECT_LT(c.lambda, result.constants[i - 1].lambda);
        }
    }
}

TEST(ColumnStatistics, RunsAreDeterministic) {
    const CScoreMatrix pam120("pam120mt");
    const CColumnStatisticsResult a = ComputeColumnStatistics(pam120, RobinsonFrequencies(), 4);
    const CColumnStatisticsResult b = ComputeColumnStatistics(pam120, RobinsonFrequencies(), 4);
    ASSERT_EQ(a.constants.size(), 3u);
    for (std::size_t i = 0; i < a.constants.size(); ++i) {
        EXPECT_EQ(a.constants[i].lambda, b.constants[i].lambda);
        EXPECT_EQ(a.constants[i].k, b.constants[i].k);
    }
}

TEST(ColumnStatistics, ProgressRisesToTheEndAndCanCancel) {
    const CScoreMatrix blosum62("blosum62mt");
    std::vector<double> seen;
    const CColumnStatisticsResult done =
        ComputeColumnStatistics(blosum62, RobinsonFrequencies(), 5, [&](double share) {
            seen.push_back(share);
            return true;
        });
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_NEAR(seen.back(), 1.0, 1e-12);
    EXPECT_FALSE(done.cancelled);

    int calls = 0;
    const CColumnStatisticsResult cancelled =
        ComputeColumnStatistics(blosum62, RobinsonFrequencies(), 5, [&](double share) {
            ++calls;
            return share < 0.5;
        });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.constants.empty());
    EXPECT_LT(calls, static_cast<int>(seen.size()));
}

TEST(ColumnStatistics, MatricesWithoutNegativeExpectedScoreHaveNoConstants) {
    const CScoreMatrix identity("idmat");
    const CColumnStatisticsResult result =
        ComputeColumnStatistics(identity, RobinsonFrequencies(), 3);
    EXPECT_TRUE(result.constants.empty());
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.error.empty());

    const CScoreMatrix allNegative = SmallMatrix("AR", {-1, -2, -2, -1});
    CColumnConstants unused;
    EXPECT_FALSE(KarlinAltschulConstants(
        ColumnScoreDistribution(ColumnBackground(allNegative, CFreqSet({0.5, 0.5}, "AR")), 2),
        unused));
}

TEST(ColumnStatistics, BackgroundIsRobinsonOrEqualNucleotidesUnlessTheMatrixHasItsOwn) {
    CScoreMatrix matrix("blosum62mt");
    EXPECT_EQ(StatisticsFrequencies(matrix), RobinsonFrequencies());
    const CFreqSet own({0.5, 0.5}, "AC");
    matrix.SetFrequencies(own);
    EXPECT_EQ(StatisticsFrequencies(matrix), own);
    CScoreMatrix nucleotide("swgapdnamt", kNucleotideType);
    EXPECT_EQ(StatisticsFrequencies(nucleotide), NucleotideFrequencies());
    nucleotide.SetFrequencies(own);
    EXPECT_EQ(StatisticsFrequencies(nucleotide), own);
    // Match 10, mismatch -9 over equal shares: the expected pair score is -4.25, so there are
    // constants; with amino-acid shares the ambiguity letters made it positive.
    EXPECT_EQ(ComputeColumnStatistics(CScoreMatrix("swgapdnamt", kNucleotideType),
                                      NucleotideFrequencies(), 2)
                  .constants.size(),
              1u);
}

// The shipped tables: a matrix carries constants for 2 to 16 sequences exactly when its
// expected pair score is negative, their pair constants are what the code computes now, λ
// falls with the number of sequences and K stays positive.
TEST(ColumnStatistics, BuiltInMatricesShipTheConstantsTheirScoresGive) {
    int withConstants = 0;
    for (const CBuiltinMatrix& builtin : BuiltinMatrices()) {
        const std::string name(builtin.name);
        const CScoreMatrix matrix(name, builtin.type);
        const CColumnStatisticsResult pairs =
            ComputeColumnStatistics(matrix, StatisticsFrequencies(matrix), 2);
        if (pairs.constants.empty()) {
            EXPECT_TRUE(builtin.statistics.empty()) << name;
            continue;
        }
        ++withConstants;
        ASSERT_EQ(builtin.statistics.size(), 15u) << name;
        EXPECT_NEAR(builtin.statistics[0].lambda, pairs.constants[0].lambda,
                    1e-5 * pairs.constants[0].lambda)
            << name;
        EXPECT_NEAR(builtin.statistics[0].k, pairs.constants[0].k, 1e-5 * pairs.constants[0].k)
            << name;
        for (std::size_t i = 0; i < builtin.statistics.size(); ++i) {
            EXPECT_EQ(builtin.statistics[i].sequences, static_cast<int>(i) + 2) << name;
            EXPECT_GT(builtin.statistics[i].k, 0) << name;
            if (i > 0) {
                EXPECT_LT(builtin.statistics[i].lambda, builtin.statistics[i - 1].lambda)
                    << name << " " << i + 2;
            }
        }
    }
    EXPECT_EQ(withConstants, 18);  // not idmat and clustalvdnamt: no score is negative
}
