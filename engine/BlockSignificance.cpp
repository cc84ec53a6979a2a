/*
 * Turns a block's layout and the molecule lengths of its set into a Karlin-Altschul probability.
 * The search space for n members is the n-th elementary symmetric sum of the lengths, kept as a
 * logarithm when it overflows a double and, up to kEdgeCorrectedMembers, shortened using K from
 * the statistics table and H from ColumnEntropy. EvaluateBlockSignificance does this for a single
 * block, while CSignificanceEvaluator computes every member count's space once and then evaluates
 * many blocks; both end in SignificanceOf.
 */
#include "BlockSignificance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ColumnStatistics.h"
#include "ScoreMatrix.h"
#include "SimBlockSet.h"

double ElementarySymmetricSum(std::span<const double> lengths, int n) {
    // No choice of n lengths exists outside 0..size, so the sum is 0.
    if (n < 0 || n > static_cast<int>(lengths.size()))
        return 0.0;
    // sums[k] = the k-th elementary symmetric sum of the lengths taken so far.
    std::vector<double> sums(n + 1, 0.0);
    sums[0] = 1.0;
    for (double length : lengths) {
        // k runs downward so that sums[k - 1] still holds its value from before this length, and
        // no product uses a length twice. For lengths {2, 3, 4} and n = 2, sums goes [1, 2, 0],
        // [1, 5, 6], [1, 9, 26]: 2·3 + 2·4 + 3·4 = 26.
        for (int k = n; k >= 1; --k)
            sums[k] += length * sums[k - 1];
    }
    return sums[n];
}

std::vector<double> LogElementarySymmetricSums(std::span<const double> lengths, int upTo) {
    constexpr double kZero = -std::numeric_limits<double>::infinity();
    // ln(e^a + e^b) without leaving the range of a double.
    const auto logAdd = [](double a, double b) {
        // An empty sum adds nothing, and returning early avoids -infinity minus -infinity, which
        // is NaN, in the formula below.
        if (a == kZero || b == kZero)
            return std::max(a, b);
        return std::max(a, b) + std::log1p(std::exp(-std::fabs(a - b)));
    };
    std::vector<double> sums(static_cast<std::size_t>(std::max(upTo, 0)) + 1, kZero);
    sums[0] = 0.0;
    for (double length : lengths) {
        // A length that is not positive is a zero factor, whose logarithm is -infinity.
        const double logLength = length > 0 ? std::log(length) : kZero;
        for (int k = upTo; k >= 1; --k)
            sums[k] = logAdd(sums[k], logLength + sums[k - 1]);
    }
    return sums;
}

double EdgeCorrectedSpace(std::span<const double> lengths, int n, double k, double h) {
    const double space = ElementarySymmetricSum(lengths, n);
    const double width = std::log(k * space) / h;
    // The plain space is kept when h is not positive or k·space is at most 1, which makes the
    // logarithm zero, negative or NaN.
    if (!(h > 0) || !(width > 0))
        return space;
    std::vector<double> shortened;
    shortened.reserve(lengths.size());
    for (double length : lengths)
        shortened.push_back(std::max(1.0, length - width));
    return ElementarySymmetricSum(shortened, n);
}

double SearchSpace(std::span<const double> lengths, int n, const CScoreMatrix& matrix) {
    double lambda = 0.0;
    double k = 0.0;
    if (n > kEdgeCorrectedMembers || !matrix.Statistics().Lookup(n, lambda, k))
        return ElementarySymmetricSum(lengths, n);
    return EdgeCorrectedSpace(lengths, n, k, ColumnEntropy(matrix, n, lambda));
}

namespace {

std::vector<double> MoleculeLengths(const CSimBlockSet& blockSet) {
    std::vector<double> lengths;
    for (const auto& entry : blockSet.Molecules().items)
        lengths.push_back(static_cast<double>(entry->Sequence().size()));
    return lengths;
}

// The significance of a layout of n sequences scoring `score` in a search space `space`, whose
// logarithm `logSpace` serves when the space itself is too large for a double.
CBlockSignificance SignificanceOf(int n, int score, double space, double logSpace,
                                  const CScoreMatrix& matrix, double expectationLimit) {
    CBlockSignificance result;
    double lambda = 0.0;
    double k = 0.0;
    // Counts above CStatTable::kLargestSequences reuse that largest entry's constants; fewer than
    // two sequences, or no entry, leave kNotEvaluated with p = 1.
    if (n < 2 || !matrix.Statistics().Lookup(std::min(n, CStatTable::kLargestSequences), lambda, k))
        return result;
    // Once the space is infinite, the same product is formed from logarithms, so a high enough
    // score still gives a finite expectation.
    const double expected = std::isfinite(space)
                                ? k * space * std::exp(-lambda * score)
                                : std::exp(std::log(k) + logSpace - lambda * score);
    // 1 - exp(-x), without losing small probabilities to rounding.
    result.p = -std::expm1(-expected);
    // The probability, not the expectation, is compared with the limit; for small expectations
    // they nearly agree (0.01 gives p ≈ 0.00995).
    result.state = result.p < expectationLimit ? kSignificant : kNotSignificant;
    return result;
}

}  // namespace

CBlockSignificance EvaluateBlockSignificance(const CSimBlock& block, const CSimBlockSet* blockSet,
                                             const CScoreMatrix& matrix, double expectationLimit,
                                             CSimBlock::Layout layout) {
    const int n = block.SequenceCount(layout);
    if (!blockSet || n < 2)
        return {};
    const std::vector<double> lengths = MoleculeLengths(*blockSet);
    const double space = SearchSpace(lengths, n, matrix);
    // The log sums are computed only when the direct space overflowed; they run from 0 to n, so
    // index n exists.
    const double logSpace =
        std::isfinite(space) ? std::log(space) : LogElementarySymmetricSums(lengths, n)[n];
    return SignificanceOf(n, block.Score(layout), space, logSpace, matrix, expectationLimit);
}

CSignificanceEvaluator::CSignificanceEvaluator(const CSimBlockSet& blockSet,
                                               const CScoreMatrix& matrix, double expectationLimit)
    : m_matrix(matrix), m_expectationLimit(expectationLimit) {
    const std::vector<double> lengths = MoleculeLengths(blockSet);
    // One pass builds the plain sums for every count from 0 to the number of molecules, by the
    // recurrence of ElementarySymmetricSum.
    m_spaces.assign(lengths.size() + 1, 0.0);
    m_spaces[0] = 1.0;
    for (double length : lengths) {
        for (std::size_t k = lengths.size(); k >= 1; --k)
            m_spaces[k] += length * m_spaces[k - 1];
    }
    // Only the small counts are then replaced by their edge-corrected spaces.
    for (int n = 2; n <= kEdgeCorrectedMembers && n < static_cast<int>(m_spaces.size()); ++n)
        m_spaces[static_cast<std::size_t>(n)] = SearchSpace(lengths, n, matrix);
    // Log spaces exist only when some entry overflowed, which is the only case in which Evaluate
    // reads them.
    if (!std::all_of(m_spaces.begin(), m_spaces.end(), [](double v) { return std::isfinite(v); }))
        m_logSpaces = LogElementarySymmetricSums(lengths, static_cast<int>(lengths.size()));
}

double CSignificanceEvaluator::Space(int n) const {
    // More members than molecules choose from no lengths at all, as the plain sum gives.
    return n >= 0 && n < static_cast<int>(m_spaces.size()) ? m_spaces[static_cast<std::size_t>(n)]
                                                           : 0.0;
}

CBlockSignificance CSignificanceEvaluator::Evaluate(const CSimBlock& block,
                                                    CSimBlock::Layout layout) const {
    const int n = block.SequenceCount(layout);
    if (n < 2)
        return {};
    const double space = Space(n);
    const double logSpace = std::isfinite(space) ? std::log(space) : m_logSpaces[n];
    return SignificanceOf(n, block.Score(layout), space, logSpace, m_matrix, m_expectationLimit);
}
