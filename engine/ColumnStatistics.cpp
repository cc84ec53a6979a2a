/*
 * Computes Karlin-Altschul constants for sum-of-pairs block columns of a score matrix.
 * StatisticsFrequencies picks the background, ColumnBackground keeps the letters with a positive
 * frequency, and CCompositionEnumerator turns them into the exact score distribution of one column
 * of m residues. KarlinAltschulConstants reduces that distribution to span 1, finds lambda by
 * bisection, K from the sigma series and H from the tilted mean. ComputeColumnStatistics repeats
 * this for m = 2..largest under one progress callback, AddColumnStatistics stores rounded results
 * in the matrix's table, and ColumnEntropy serves single H queries through a small locked cache.
 */
#include "ColumnStatistics.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

#include "ScoreMatrix.h"
#include "TextTokens.h"

CFreqSet RobinsonFrequencies() {
    return CFreqSet(
        {0.07805, 0.05129, 0.04487, 0.05364, 0.01925, 0.04264, 0.06295, 0.07377, 0.02199, 0.05142,
         0.09019, 0.05744, 0.02243, 0.03856, 0.05203, 0.07120, 0.05841, 0.01330, 0.03216, 0.06441},
        "ARNDCQEGHILKMFPSTWYV");
}

CFreqSet NucleotideFrequencies() {
    return CFreqSet({0.25, 0.25, 0.25, 0.25}, "ACGT");
}

CFreqSet StatisticsFrequencies(const CScoreMatrix& matrix) {
    // The matrix's own frequencies count only when they differ from a default-constructed
    // CFreqSet; otherwise the matrix type picks the background.
    if (!(matrix.Frequencies() == CFreqSet()))
        return matrix.Frequencies();
    return matrix.Type() == kNucleotideType ? NucleotideFrequencies() : RobinsonFrequencies();
}

namespace {

// The alphabet positions of the letters with a positive frequency, each letter's first position
// only: the later ones are unreachable when sequences are encoded.
std::vector<int> BackgroundPositions(const CScoreMatrix& matrix, const CFreqSet& frequencies) {
    std::vector<int> positions;
    const std::string& alphabet = matrix.Alphabet();
    for (int i = 0; i < matrix.Size(); ++i) {
        const std::optional<double> frequency = frequencies.FrequencyOf(alphabet[i]);
        // Letters without a frequency entry, with a zero one, or repeated later in the alphabet
        // are skipped.
        if (frequency && *frequency > 0 && alphabet.find(alphabet[i]) == std::size_t(i))
            positions.push_back(i);
    }
    return positions;
}

}  // namespace

bool SameStatisticsInputs(const CScoreMatrix& a, const CScoreMatrix& b) {
    const CFreqSet frequenciesA = StatisticsFrequencies(a);
    const CFreqSet frequenciesB = StatisticsFrequencies(b);
    // The letters of each in alphabetical order, so that reordering changes nothing.
    const auto byLetter = [](const CScoreMatrix& matrix, const CFreqSet& frequencies) {
        std::vector<int> positions = BackgroundPositions(matrix, frequencies);
        // Sorting by letter lets two matrices with the same letters in different alphabet orders
        // compare equal.
        std::sort(positions.begin(), positions.end(),
                  [&](int x, int y) { return matrix.Alphabet()[x] < matrix.Alphabet()[y]; });
        return positions;
    };
    const std::vector<int> inA = byLetter(a, frequenciesA);
    const std::vector<int> inB = byLetter(b, frequenciesB);
    if (inA.size() != inB.size())
        return false;
    for (std::size_t i = 0; i < inA.size(); ++i) {
        const char letter = a.Alphabet()[inA[i]];
        if (letter != b.Alphabet()[inB[i]] ||
            frequenciesA.FrequencyOf(letter) != frequenciesB.FrequencyOf(letter))
            return false;
        // Every ordered pair of background letters is compared, so the whole score sub-matrix over
        // them must match, not only the frequencies.
        for (std::size_t j = 0; j < inA.size(); ++j) {
            if (a.ScoreAt(inA[i], inA[j]) != b.ScoreAt(inB[i], inB[j]))
                return false;
        }
    }
    return true;
}

CColumnBackground ColumnBackground(const CScoreMatrix& matrix, const CFreqSet& frequencies) {
    CColumnBackground background;
    const std::vector<int> indexes = BackgroundPositions(matrix, frequencies);
    for (int i : indexes)
        background.frequencies.push_back(*frequencies.FrequencyOf(matrix.Alphabet()[i]));
    // The kept frequencies are rescaled to sum 1, so letters dropped above give their share to the
    // rest.
    const double total =
        std::accumulate(background.frequencies.begin(), background.frequencies.end(), 0.0);
    for (double& frequency : background.frequencies)
        frequency /= total;
    // Scores are row-major over the kept letters only, so entry i·letters + j pairs frequencies[i]
    // with frequencies[j].
    for (int row : indexes) {
        for (int column : indexes)
            background.scores.push_back(matrix.ScoreAt(row, column));
    }
    return background;
}

namespace {

double Compositions(int residues, int letters) {
    // C(residues + letters - 1, letters - 1), as a double: only shares of it are used.
    double count = 1.0;
    // The count is formed as a running product of ratios, each exact as a binomial. With 2
    // residues and 3 letters: 1·3/1 = 3, then 3·4/2 = 6, the six ways to split two residues among
    // three letters.
    for (int i = 1; i < letters; ++i)
        count = count * (residues + i) / i;
    return count;
}

// Enumerates the compositions of a column of m residues depth-first, one letter per level,
// keeping for every later letter b the score it would add per copy (its row sum against the
// residues placed so far), so that each composition costs a few integer operations.
class CCompositionEnumerator {
  public:
    CCompositionEnumerator(const CColumnBackground& background, int sequences,
                           const ColumnProgress& progress)
        : m_scores(background.scores),
          m_letters(background.Letters()),
          m_sequences(sequences),
          m_progress(progress),
          m_rowSums(static_cast<std::size_t>(m_letters + 1) * m_letters, 0) {
        // m_power[a][c] = p(a)^c / c!; the multinomial's m! is applied once at the end.
        m_power.resize(static_cast<std::size_t>(m_letters) * (sequences + 1));
        for (int a = 0; a < m_letters; ++a) {
            double value = 1.0;
            for (int c = 0; c <= sequences; ++c) {
                if (c > 0)
                    value *= background.frequencies[a] / c;
                m_power[Index(a, c)] = value;
            }
        }
        // Each pair scores between the lowest and highest matrix entries, so a column scores
        // within those bounds times the pair count; for m = 3 and entries -4..11 the histogram
        // covers -12..33, 46 slots.
        const auto [low, high] = std::minmax_element(m_scores.begin(), m_scores.end());
        const int pairs = sequences * (sequences - 1) / 2;
        m_lowest = *low * pairs;
        m_histogram.assign(static_cast<std::size_t>(*high - *low) * pairs + 1, 0.0);
        m_total = Compositions(sequences, m_letters);
    }

    bool Run(CScoreDistribution& distribution) {
        Place(0, m_sequences, 0, 1.0);
        if (m_cancelled)
            return false;
        // tgamma(m + 1) is m!, which turns the products of p(a)^c / c! into multinomial
        // probabilities. Run moves the histogram out, so each enumerator runs once.
        const double factorial = std::tgamma(m_sequences + 1.0);
        for (double& probability : m_histogram)
            probability *= factorial;
        distribution.lowest = m_lowest;
        distribution.probabilities = std::move(m_histogram);
        return true;
    }

  private:
    std::size_t Index(int letter, int count) const {
        return static_cast<std::size_t>(letter) * (m_sequences + 1) + count;
    }
    int Score(int a, int b) const { return m_scores[static_cast<std::size_t>(a) * m_letters + b]; }
    static int Pairs(int count) { return count * (count - 1) / 2; }

    // Places 0..remaining copies of `letter`, then the later letters. m_rowSums row `letter`
    // holds, for each later letter, its score against every residue placed before.
    void Place(int letter, int remaining, int score, double probability) {
        // After a cancelling callback every pending level returns at once, and Run reports
        // failure.
        if (m_cancelled)
            return;
        const int* rows = &m_rowSums[static_cast<std::size_t>(letter) * m_letters];
        if (letter == m_letters - 1) {
            // All remaining residues are copies of the last letter: each scores its sum against
            // the earlier residues, plus C(remaining, 2) pairs among themselves.
            Add(score + remaining * rows[letter] + Pairs(remaining) * Score(letter, letter),
                probability * m_power[Index(letter, remaining)]);
            return;
        }
        if (letter == m_letters - 2) {
            PlaceLastTwo(remaining, score, probability, rows);
            return;
        }
        int* next = &m_rowSums[static_cast<std::size_t>(letter + 1) * m_letters];
        // Only the later letters' sums are read below this level.
        std::copy(rows + letter + 1, rows + m_letters, next + letter + 1);
        const int* own = &m_scores[static_cast<std::size_t>(letter) * m_letters];
        const bool lastTwoFollow = letter + 1 == m_letters - 2;
        int added = 0;  // score of the copies so far among themselves and with earlier residues
        for (int count = 0; count <= remaining; ++count) {
            if (count > 0) {
                // The count-th copy scores rows[letter] against earlier residues and own[letter]
                // against each of the count - 1 copies before it: with no earlier residues and a
                // self score of 5, two copies give 0, then 5.
                added += rows[letter] + (count - 1) * own[letter];
                for (int b = letter + 1; b < m_letters; ++b)
                    next[b] += own[b];
            }
            const double placed = probability * m_power[Index(letter, count)];
            // The last two letters are placed by one loop in PlaceLastTwo instead of two more
            // recursion levels.
            if (lastTwoFollow)
                PlaceLastTwo(remaining - count, score + added, placed, next);
            else
                Place(letter + 1, remaining - count, score + added, placed);
            // Reporting at the third letter keeps each step well under a second for m = 16.
            if (letter == std::min(2, m_letters - 3))
                ReportDone(Compositions(remaining - count, m_letters - letter - 1));
        }
    }

    void PlaceLastTwo(int remaining, int score, double probability, const int* rows) {
        const int a = m_letters - 2;
        const int b = m_letters - 1;
        const int saa = Score(a, a);
        const int sab = Score(a, b);
        const int sbb = Score(b, b);
        const double* powerA = &m_power[Index(a, 0)];
        const double* powerB = &m_power[Index(b, 0)];
        for (int count = 0; count <= remaining; ++count) {
            const int rest = remaining - count;
            // The a copies score rows[a] each and C(count, 2)·saa among themselves; the b copies
            // score rows[b] each, count·sab against the a copies and C(rest, 2)·sbb among
            // themselves.
            const int total = score + count * rows[a] + Pairs(count) * saa +
                              rest * (rows[b] + count * sab) + Pairs(rest) * sbb;
            Add(total, probability * powerA[count] * powerB[rest]);
        }
        // With two letters the recursion never reaches a reporting level, so this single call
        // reports every composition.
        if (m_letters == 2)
            ReportDone(m_total);
    }

    void Add(int score, double probability) { m_histogram[score - m_lowest] += probability; }

    // `compositions` more compositions are done.
    void ReportDone(double compositions) {
        m_done += compositions;
        // Progress is capped at 1 against rounding in the double counts; a false return stops the
        // enumeration.
        if (m_progress && !m_progress(std::min(1.0, m_done / m_total)))
            m_cancelled = true;
    }

    const std::vector<int>& m_scores;
    int m_letters;
    int m_sequences;
    const ColumnProgress& m_progress;
    std::vector<int> m_rowSums;
    std::vector<double> m_power;
    std::vector<double> m_histogram;
    int m_lowest = 0;
    double m_total = 1.0;
    double m_done = 0.0;
    bool m_cancelled = false;
};

}  // namespace

CScoreDistribution ColumnScoreDistribution(const CColumnBackground& background, int sequences,
                                           const ColumnProgress& progress) {
    CScoreDistribution distribution;
    // No letters, or fewer than one sequence, give an empty distribution, the same result as
    // cancellation.
    if (background.Letters() == 0 || sequences < 1)
        return distribution;
    CCompositionEnumerator enumerator(background, sequences, progress);
    if (!enumerator.Run(distribution))
        return {};
    return distribution;
}

namespace {

// The distribution with zero-probability ends removed and scores divided by their greatest
// common divisor (the lattice span), which the K series assumes to be 1. Returns the span.
int ReduceToLattice(const CScoreDistribution& in, CScoreDistribution& out) {
    const std::vector<double>& p = in.probabilities;
    int first = 0;
    int last = static_cast<int>(p.size()) - 1;
    // Zero-probability ends are skipped so that only attainable scores set the range and the span.
    while (first <= last && p[first] <= 0)
        ++first;
    while (last >= first && p[last] <= 0)
        --last;
    int span = 0;
    for (int i = first; i <= last; ++i) {
        // std::gcd takes absolute values and gcd(0, s) is s, so scores -2, 0 and 4 give span 2 and
        // become -1, 0 and 2.
        if (p[i] > 0)
            span = std::gcd(span, in.lowest + i);
    }
    if (span == 0)
        return 0;
    // The lowest attainable score and every other one are multiples of span, so this division and
    // the index (i - first) / span are exact.
    out.lowest = (in.lowest + first) / span;
    out.probabilities.assign(static_cast<std::size_t>((last - first) / span) + 1, 0.0);
    for (int i = first; i <= last; ++i)
        out.probabilities[static_cast<std::size_t>((i - first) / span)] += p[i];
    return span;
}

// E[exp(lambda X)] - 1.
double MomentMinusOne(const CScoreDistribution& d, double lambda) {
    double sum = 0.0;
    for (std::size_t i = 0; i < d.probabilities.size(); ++i)
        sum += d.probabilities[i] * std::exp(lambda * (d.lowest + static_cast<int>(i)));
    return sum - 1.0;
}

// The positive root of E[exp(lambda X)] = 1, by bisection (deterministic and always
// converging: the function is convex, negative just above 0 and growing without bound).
double SolveLambda(const CScoreDistribution& d) {
    // The bracket starts at 1 / highest score and doubles until the moment exceeds 1; with some
    // positive score the moment grows without bound, so the loop ends.
    double high = 1.0 / std::max(1, d.lowest + static_cast<int>(d.probabilities.size()) - 1);
    while (MomentMinusOne(d, high) <= 0)
        high *= 2;
    double low = 0.0;
    // Each midpoint replaces the end on its side, keeping high's moment above 1; the loop stops
    // after 200 halvings or at a relative width of 1e-15.
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
        const double middle = 0.5 * (low + high);
        (MomentMinusOne(d, middle) > 0 ? high : low) = middle;
    }
    return 0.5 * (low + high);
}

// E[X exp(lambda X)]: the mean score of the high-scoring columns, H / lambda.
double TiltedMean(const CScoreDistribution& d, double lambda) {
    double mean = 0.0;
    for (std::size_t i = 0; i < d.probabilities.size(); ++i) {
        const int score = d.lowest + static_cast<int>(i);
        mean += d.probabilities[i] * score * std::exp(lambda * score);
    }
    return mean;
}

// Probabilities this small are dropped from the ends of the partial-sum distributions of the K
// series: each term changes by at most this much per dropped score.
constexpr double kNegligible = 1e-40;
constexpr int kMaxSeriesTerms = 2000;
constexpr double kSeriesTolerance = 1e-12;

void TrimEnds(CScoreDistribution& d) {
    std::vector<double>& p = d.probabilities;
    std::size_t first = 0;
    // One entry always survives, so the distribution is never empty; lowest moves up by the
    // entries dropped in front.
    while (first + 1 < p.size() && p[first] < kNegligible)
        ++first;
    std::size_t end = p.size();
    while (end > first + 1 && p[end - 1] < kNegligible)
        --end;
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(end), p.end());
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(first));
    d.lowest += static_cast<int>(first);
}

CScoreDistribution Convolve(const CScoreDistribution& a, const CScoreDistribution& b) {
    CScoreDistribution sum;
    sum.lowest = a.lowest + b.lowest;
    // Every pair of scores adds, so the sum spans both lowests added up to both highests added,
    // sizes adding minus one.
    sum.probabilities.assign(a.probabilities.size() + b.probabilities.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.probabilities.size(); ++i) {
        const double pa = a.probabilities[i];
        double* out = &sum.probabilities[i];
        for (std::size_t j = 0; j < b.probabilities.size(); ++j)
            out[j] += pa * b.probabilities[j];
    }
    return sum;
}

// sigma = sum over k >= 1 of (E[exp(lambda S_k); S_k < 0] + P(S_k >= 0)) / k, S_k being the
// sum of k independent scores (Karlin and Altschul 1990).
double KarlinSigma(const CScoreDistribution& step, double lambda) {
    // The step is trimmed once and reused, so partial is the k-fold sum of trimmed steps, itself
    // trimmed after each convolution.
    CScoreDistribution partial = step;
    TrimEnds(partial);
    CScoreDistribution trimmedStep = partial;
    double sigma = 0.0;
    for (int k = 1; k <= kMaxSeriesTerms; ++k) {
        if (k > 1) {
            partial = Convolve(partial, trimmedStep);
            TrimEnds(partial);
        }
        double term = 0.0;
        for (std::size_t i = 0; i < partial.probabilities.size(); ++i) {
            const int score = partial.lowest + static_cast<int>(i);
            term += partial.probabilities[i] * (score < 0 ? std::exp(lambda * score) : 1.0);
        }
        sigma += term / k;
        // The series stops once a term adds less than a relative 1e-12 to sigma, or after
        // kMaxSeriesTerms terms.
        if (term / k < kSeriesTolerance * sigma)
            break;
    }
    return sigma;
}

}  // namespace

bool KarlinAltschulConstants(const CScoreDistribution& distribution, CColumnConstants& constants) {
    CScoreDistribution d;
    // The K formula below needs span 1, so everything is computed on the reduced lattice.
    const int span = ReduceToLattice(distribution, d);
    if (span == 0)
        return false;
    double mean = 0.0;
    for (std::size_t i = 0; i < d.probabilities.size(); ++i)
        mean += d.probabilities[i] * (d.lowest + static_cast<int>(i));
    const int highest = d.lowest + static_cast<int>(d.probabilities.size()) - 1;
    // Lambda exists only for a negative mean and some positive score; otherwise false leaves
    // `constants` untouched.
    if (!(mean < 0) || highest <= 0)
        return false;
    const double lambda = SolveLambda(d);
    const double tiltedMean = TiltedMean(d, lambda);
    const double sigma = KarlinSigma(d, lambda);
    // Dividing by span gives lambda for the matrix's own scores; H is unchanged by that rescaling,
    // and K follows e^(-2 sigma) / (E[X e^(lambda X)]·(1 - e^(-lambda))).
    constants.lambda = lambda / span;
    constants.h = lambda * tiltedMean;
    constants.k = std::exp(-2.0 * sigma) / (tiltedMean * -std::expm1(-lambda));
    return true;
}

CColumnStatisticsResult ComputeColumnStatistics(const CScoreMatrix& matrix,
                                                const CFreqSet& frequencies, int largest,
                                                const ColumnProgress& progress) {
    CColumnStatisticsResult result;
    const CColumnBackground background = ColumnBackground(matrix, frequencies);
    if (background.Letters() == 0) {
        result.error = "no letter of the matrix has a background frequency";
        return result;
    }
    double total = 0.0;
    // Each m gets a share of the progress in proportion to its compositions: with 20 letters and
    // largest 3, 210 and 1540 compositions give m = 2 a share of 0.12.
    for (int m = 2; m <= largest; ++m)
        total += Compositions(m, background.Letters());
    double before = 0.0;
    for (int m = 2; m <= largest; ++m) {
        const double share = Compositions(m, background.Letters()) / total;
        // Maps this m's 0..1 progress into [before, before + share] of the whole; without a
        // callback it always continues.
        const ColumnProgress scaled = [&](double done) {
            return !progress || progress((before + share * done));
        };
        const CScoreDistribution distribution = ColumnScoreDistribution(background, m, scaled);
        // With letters present and m at least 2, an empty distribution can only come from
        // cancellation; the constants already found are discarded.
        if (distribution.probabilities.empty()) {
            result.cancelled = true;
            result.constants.clear();
            return result;
        }
        CColumnConstants constants;
        if (!KarlinAltschulConstants(distribution, constants)) {
            // Any m without constants fails the whole range, so a result never holds only part of
            // 2..largest.
            result.constants.clear();
            result.error =
                "the expected score of a residue pair is not negative or no score is "
                "positive, so chance alignments have no Karlin-Altschul constants";
            return result;
        }
        constants.sequences = m;
        result.constants.push_back(constants);
        before += share;
    }
    return result;
}

CColumnStatisticsResult AddColumnStatistics(CScoreMatrix& matrix, const ColumnProgress& progress) {
    CColumnStatisticsResult result = ComputeColumnStatistics(
        matrix, StatisticsFrequencies(matrix), CStatTable::kLargestSequences, progress);
    // Cancelled or impossible results leave the matrix's table as it was.
    if (result.constants.empty())
        return result;
    // Each value is formatted to CStatTable::kDigits significant digits and read back, so the
    // stored value equals what a saved file reads.
    const auto asWritten = [](double value) {
        double rounded = value;
        ParseNumber(SignificantNumber(value, CStatTable::kDigits), rounded);
        return rounded;
    };
    CStatTable& table = matrix.Statistics();
    // Clearing first ensures that no entry from earlier constants stays beside the new ones.
    table.Clear();
    for (const CColumnConstants& constants : result.constants)
        table.Set(constants.sequences, asWritten(constants.lambda), asWritten(constants.k), false);
    return result;
}

namespace {

// The entropies asked for last, so that evaluating the blocks of a list one by one enumerates
// each column distribution once.
struct CEntropyCacheEntry {
    // The key holds the whole background, scores and renormalised frequencies, with the sequence
    // count and lambda, so matrices with equal inputs share entries.
    std::vector<int> scores;
    std::vector<double> frequencies;
    int sequences = 0;
    double lambda = 0.0;
    double h = 0.0;
};

}  // namespace

double ColumnEntropy(const CScoreMatrix& matrix, int sequences, double lambda) {
    // Fewer than two sequences have no pairs, and lambda must be positive; both cases give 0
    // without any enumeration.
    if (sequences < 2 || !(lambda > 0))
        return 0.0;
    const CColumnBackground background = ColumnBackground(matrix, StatisticsFrequencies(matrix));
    if (background.Letters() == 0)
        return 0.0;
    constexpr std::size_t kCacheSize = 4;
    static std::mutex cacheMutex;
    static std::vector<CEntropyCacheEntry> cache;
    {
        const std::lock_guard lock(cacheMutex);
        for (const CEntropyCacheEntry& entry : cache) {
            // A hit needs an exactly equal lambda as well as an equal background.
            if (entry.sequences == sequences && entry.lambda == lambda &&
                entry.scores == background.scores && entry.frequencies == background.frequencies)
                return entry.h;
        }
    }
    // The enumeration runs outside the lock, so other callers are not held up; two callers asking
    // the same question at once may both compute it.
    const double tilted = TiltedMean(ColumnScoreDistribution(background, sequences), lambda);
    // A non-finite or non-positive tilted mean gives 0, which EdgeCorrectedSpace treats as no
    // correction.
    const double h = std::isfinite(tilted) && tilted > 0 ? lambda * tilted : 0.0;
    const std::lock_guard lock(cacheMutex);
    // With kCacheSize entries held, the oldest one goes first, so the cache keeps the latest
    // answers.
    if (cache.size() == kCacheSize)
        cache.erase(cache.begin());
    cache.push_back({background.scores, background.frequencies, sequences, lambda, h});
    return h;
}
