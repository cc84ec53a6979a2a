#pragma once
// Karlin-Altschul constants of a score matrix for blocks of m sequences. The score of one
// block column is the sum over its m(m-1)/2 residue pairs; with residues drawn independently
// from background frequencies its distribution is exact, built by enumerating how many of each
// residue the column holds (the order of residues does not change the score).

#include <functional>
#include <string>
#include <vector>

#include "FreqSet.h"

class CScoreMatrix;

// The exact distribution of an integer score: probabilities[i] is P(score = lowest + i).
struct CScoreDistribution {
    int lowest = 0;
    std::vector<double> probabilities;
};

struct CColumnConstants {
    int sequences = 0;
    double lambda = 0.0;
    double k = 0.0;
    double h = 0.0;  // relative entropy, nats per column
};

// Letters of a matrix that have a background frequency, with their scores and frequencies
// scaled to sum 1.
struct CColumnBackground {
    std::vector<int> scores;  // letters x letters
    std::vector<double> frequencies;
    int Letters() const { return static_cast<int>(frequencies.size()); }
};

// Called with the share of the work done (0..1); returning false cancels the computation.
using ColumnProgress = std::function<bool(double done)>;

// The Robinson and Robinson (1991) amino-acid background, the usual one for these constants.
CFreqSet RobinsonFrequencies();
// Equal shares of A, C, G and T: the default set holds amino-acid frequencies, which mean
// nothing for the letters of a nucleotide matrix.
CFreqSet NucleotideFrequencies();
// The frequencies the constants of `matrix` are computed with: its own set when it is not the
// program's default one, otherwise Robinson and Robinson for proteins and equal nucleotide
// shares for nucleic acids.
CFreqSet StatisticsFrequencies(const CScoreMatrix& matrix);
// The alphabet letters of `matrix` that have a positive frequency in `frequencies` (first
// occurrence of each letter), renormalised.
CColumnBackground ColumnBackground(const CScoreMatrix& matrix, const CFreqSet& frequencies);

// The distribution of the sum-of-pairs score of one column of `sequences` residues; empty
// when there are no letters or the computation was cancelled.
CScoreDistribution ColumnScoreDistribution(const CColumnBackground& background, int sequences,
                                           const ColumnProgress& progress = {});

// lambda, K and H of a score distribution (sequences left 0). False when they do not exist:
// the expected score is not negative or no score is positive.
bool KarlinAltschulConstants(const CScoreDistribution& distribution, CColumnConstants& constants);

// Whether `a` and `b` have the same column statistics: the same letters with a background
// frequency (under StatisticsFrequencies), alike frequent, and every pair of them scoring the
// same, wherever the letters stand in the alphabets. Scores of letters without a frequency
// (B, Z and X in a protein matrix) do not count.
bool SameStatisticsInputs(const CScoreMatrix& a, const CScoreMatrix& b);

// H, the relative entropy in nats per column, of columns of `sequences` residues of `matrix`
// under StatisticsFrequencies with the given lambda: lambda E[X exp(lambda X)]. 0 when it is
// not positive or there are no letters. The last few answers are kept, as blocks ask one by one.
double ColumnEntropy(const CScoreMatrix& matrix, int sequences, double lambda);

struct CColumnStatisticsResult {
    std::vector<CColumnConstants> constants;  // for 2..largest sequences, in order
    bool cancelled = false;
    std::string error;  // why there are no constants, when there are none and not cancelled
};

// The constants for columns of 2..`largest` sequences of `matrix` under `frequencies`.
// Deterministic; progress is reported in proportion to the compositions enumerated.
CColumnStatisticsResult ComputeColumnStatistics(const CScoreMatrix& matrix,
                                                const CFreqSet& frequencies, int largest,
                                                const ColumnProgress& progress = {});

// Computes the constants of `matrix` for 2..CStatTable::kLargestSequences sequences under
// StatisticsFrequencies and, unless cancelled or impossible, replaces its statistics with
// them, rounded as a matrix file writes them so that a saved copy scores the same.
CColumnStatisticsResult AddColumnStatistics(CScoreMatrix& matrix,
                                            const ColumnProgress& progress = {});
