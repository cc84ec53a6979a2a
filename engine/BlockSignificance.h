#pragma once
// Whether a block's score is higher than chance gives for that many sequences of those lengths:
// Karlin-Altschul statistics with the constants of the matrix's statistics table.

#include <span>
#include <vector>

#include "SimBlock.h"

class CScoreMatrix;
class CSimBlockSet;

enum SignificanceState { kNotSignificant = 0, kNotEvaluated = 1, kSignificant = 2 };

struct CBlockSignificance {
    int state = kNotEvaluated;
    double p = 1.0;  // 1.0 whenever the state is kNotEvaluated
};

// The significance of `block`'s layout within `blockSet` (null: not evaluated). The search space
// is the n-th elementary symmetric sum of the lengths of the set's molecules, n being the
// layout's sequence count (edge-corrected for 2 and 3, see SearchSpace); constants are those of
// min(n, 16) sequences.
CBlockSignificance EvaluateBlockSignificance(const CSimBlock& block, const CSimBlockSet* blockSet,
                                             const CScoreMatrix& matrix, double expectationLimit,
                                             CSimBlock::Layout layout);

// Evaluates many blocks of one set as EvaluateBlockSignificance does, working out the search
// space of each sequence count once (a list of tens of thousands of blocks asks for all).
class CSignificanceEvaluator {
  public:
    CSignificanceEvaluator(const CSimBlockSet& blockSet, const CScoreMatrix& matrix,
                           double expectationLimit);
    CBlockSignificance Evaluate(const CSimBlock& block, CSimBlock::Layout layout) const;
    // The search space of blocks of n members (SearchSpace).
    double Space(int n) const;

  private:
    const CScoreMatrix& m_matrix;
    double m_expectationLimit;
    // spaces[n] = the search space of blocks of n members; logSpaces[n] its logarithm, kept only
    // when some space is too large for a double.
    std::vector<double> m_spaces;
    std::vector<double> m_logSpaces;
};

// The sum over every choice of n different lengths of their product.
double ElementarySymmetricSum(std::span<const double> lengths, int n);
// The natural logarithms of the sums for 0 .. upTo lengths chosen (-infinity for a sum of 0):
// hundreds of members of hundreds of molecules make sums far beyond the range of a double.
std::vector<double> LogElementarySymmetricSums(std::span<const double> lengths, int upTo);

// Blocks of at most this many members have their search space corrected for the molecules' ends.
inline constexpr int kEdgeCorrectedMembers = 3;

// The search space of blocks of n members among molecules of `lengths`. A chance block that just
// reaches significance is about ln(K space) / H columns wide and cannot start within that many
// columns of a molecule's end, so for n up to kEdgeCorrectedMembers each length is shortened by
// that width (never below 1) before the n-th elementary symmetric sum is taken; K and H are
// those of n sequences in `matrix` (H from its scores, ColumnEntropy). Larger blocks, and
// matrices without constants for n or without a positive H, use the lengths as they are.
double SearchSpace(std::span<const double> lengths, int n, const CScoreMatrix& matrix);

// The n-th elementary symmetric sum of the lengths, each shortened by the expected width
// ln(k space) / h of a block in the uncorrected space (not when k space <= 1) and kept >= 1.
double EdgeCorrectedSpace(std::span<const double> lengths, int n, double k, double h);
