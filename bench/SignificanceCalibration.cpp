// How often blocks of random proteins are judged significant. Random sets of proteins, residues
// drawn independently from the matrix's background frequencies, are searched with the matrix's
// default cutoff and blocks of 2 or more members; for each number of members m the program
// reports the share of sets whose best block of m members has P below the limit. A well
// calibrated P gives about the limit itself at every m.
//
//   tb_calibrate_significance [--uncorrected] [--sets 1000] [--threads 1] [--seed 1] [--matrix
//   blosum62mt]
//                             [--molecules 20] [--shortest 200] [--longest 400] [--limit 0.05]
//
// Sets are seeded by their index, so the figures do not depend on the number of threads.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BlockSignificance.h"
#include "ColumnStatistics.h"
#include "ScoreMatrix.h"
#include "SimBlockParameters.h"
#include "SimBlockSet.h"
#include "SimTool.h"

namespace {

struct CCalibrationOptions {
    int sets = 1000;
    int threads = 1;
    unsigned seed = 1;
    std::string matrix = kDefaultMatrixName;
    int molecules = 20;
    int shortest = 200;
    int longest = 400;
    double limit = 0.05;
    bool uncorrected = false;  // search spaces without the correction for the molecules' ends
};

bool ParseOptions(int argc, char** argv, CCalibrationOptions& options) {
    int i = 1;
    if (argc > 1 && std::string(argv[1]) == "--uncorrected") {
        options.uncorrected = true;
        i = 2;
    }
    for (; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--sets")
            options.sets = std::atoi(value);
        else if (name == "--threads")
            options.threads = std::max(1, std::atoi(value));
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (name == "--matrix")
            options.matrix = value;
        else if (name == "--molecules")
            options.molecules = std::atoi(value);
        else if (name == "--shortest")
            options.shortest = std::atoi(value);
        else if (name == "--longest")
            options.longest = std::atoi(value);
        else if (name == "--limit")
            options.limit = std::atof(value);
        else
            return false;
    }
    return i == argc && options.sets > 0 && options.molecules >= 2 && options.shortest > 0 &&
           options.longest >= options.shortest;
}

// Draws residues with the background frequencies the matrix's constants assume.
class CResidueSource {
  public:
    explicit CResidueSource(const CFreqSet& frequencies) {
        std::vector<double> weights;
        for (int i = 0; i < frequencies.Count(); ++i) {
            m_letters += frequencies.Letter(i);
            weights.push_back(frequencies.Frequency(i));
        }
        m_pick = std::discrete_distribution<int>(weights.begin(), weights.end());
    }
    std::string Protein(std::mt19937_64& random, int length) {
        std::string text(static_cast<std::size_t>(length), ' ');
        for (char& c : text)
            c = m_letters[static_cast<std::size_t>(m_pick(random))];
        return text;
    }

  private:
    std::string m_letters;
    std::discrete_distribution<int> m_pick;
};

struct CSetOutcome {
    std::map<int, double> best;  // the least P of the blocks of each member count found
    // attainable[m] = the chance that a block of m members reaches P < limit if P were exact:
    // scores are whole numbers, so the first score below the limit gives a P below it.
    std::vector<double> attainable;
};

// P of a block of `members` scoring `score` in `space`, from the matrix's constants (1 when
// there are none), as the program computes it from the space.
double ChanceOf(const CScoreMatrix& matrix, double space, int members, double score) {
    double lambda = 0.0;
    double k = 0.0;
    if (!matrix.Statistics().Lookup(std::min(members, CStatTable::kLargestSequences), lambda, k))
        return 1.0;
    return -std::expm1(-k * space * std::exp(-lambda * score));
}

double AttainableShare(const CScoreMatrix& matrix, double space, int members, double limit) {
    double lambda = 0.0;
    double k = 0.0;
    if (!matrix.Statistics().Lookup(std::min(members, CStatTable::kLargestSequences), lambda, k) ||
        !(space > 0))
        return 0.0;
    const double expected = -std::log1p(-limit);
    return ChanceOf(matrix, space, members,
                    std::floor(std::log(k * space / expected) / lambda) + 1);
}

CSetOutcome SearchRandomSet(const CScoreMatrix& matrix, const CCalibrationOptions& options,
                            int setIndex) {
    std::seed_seq seeds{options.seed, static_cast<unsigned>(setIndex)};
    std::mt19937_64 random(seeds);
    CResidueSource residues(StatisticsFrequencies(matrix));
    std::uniform_int_distribution<int> length(options.shortest, options.longest);
    std::vector<CSxMolEntry> molecules;
    for (int i = 0; i < options.molecules; ++i) {
        const std::string name = "r" + std::to_string(i + 1);
        molecules.emplace_back(name, name, residues.Protein(random, length(random)));
    }
    CSimBlockSet result;
    CSimTool search(matrix, CSimBlockParameters(*matrix.DefaultCutoff(), 2), molecules, &result);
    search.SetThreadCount(1);
    CSetOutcome outcome;
    std::map<int, double>& best = outcome.best;
    if (search.Run() != 1)
        return outcome;
    // The program's search spaces, or with --uncorrected the plain elementary symmetric sums.
    const CSignificanceEvaluator evaluator(result, matrix, options.limit);
    std::vector<double> lengths;
    for (const CSxMolEntry& molecule : molecules)
        lengths.push_back(static_cast<double>(molecule.Sequence().size()));
    std::vector<double> spaces(static_cast<std::size_t>(options.molecules) + 1, 0.0);
    outcome.attainable.assign(spaces.size(), 0.0);
    for (int m = 2; m <= options.molecules; ++m) {
        const auto at = static_cast<std::size_t>(m);
        spaces[at] = options.uncorrected ? ElementarySymmetricSum(lengths, m) : evaluator.Space(m);
        outcome.attainable[at] = AttainableShare(matrix, spaces[at], m, options.limit);
    }
    for (int b = 0; b < result.BlockCount(); ++b) {
        const CSimBlock& block = *result.BlockAt(b);
        const int members = block.SequenceCount(CSimBlock::kOriginal);
        const double p = ChanceOf(matrix, spaces[static_cast<std::size_t>(members)], members,
                                  block.Score(CSimBlock::kOriginal));
        const auto found = best.find(members);
        if (found == best.end() || p < found->second)
            best[members] = p;
    }
    return outcome;
}

// The Wilson score interval (95 %) of `hits` successes in `trials`.
std::pair<double, double> WilsonInterval(int hits, int trials) {
    const double z = 1.959964;
    const double n = trials;
    const double share = hits / n;
    const double centre = (share + z * z / (2 * n)) / (1 + z * z / n);
    const double half =
        z * std::sqrt(share * (1 - share) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {centre - half, centre + half};
}

void PrintShare(const std::string& label, int hits, int withBlock, int sets, double attainable) {
    const auto [low, high] = WilsonInterval(hits, sets);
    std::printf("%-8s %7d %6d %7.2f %%  [%5.2f, %5.2f] %%", label.c_str(), withBlock, hits,
                100.0 * hits / sets, 100.0 * low, 100.0 * high);
    if (attainable > 0)
        std::printf("  %6.2f %%", 100.0 * attainable / sets);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    CCalibrationOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--uncorrected] [--sets N] [--threads N] [--seed N] [--matrix NAME] "
            "[--molecules N] [--shortest N] [--longest N] [--limit P]\n",
            argv[0]);
        return 2;
    }
    CScoreMatrix matrix;
    if (!matrix.LoadBuiltin(options.matrix, kProteinType) || matrix.Statistics().IsEmpty()) {
        std::fprintf(stderr, "%s: no built-in protein matrix with statistics\n",
                     options.matrix.c_str());
        return 2;
    }
    std::vector<CSetOutcome> outcomes(static_cast<std::size_t>(options.sets));
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < options.threads; ++t) {
        workers.emplace_back([&] {
            for (int set = next++; set < options.sets; set = next++)
                outcomes[static_cast<std::size_t>(set)] = SearchRandomSet(matrix, options, set);
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    std::printf("%s, %d sets of %d proteins of %d-%d residues, seed %u, cutoff %d, %s\n",
                options.matrix.c_str(), options.sets, options.molecules, options.shortest,
                options.longest, options.seed, *matrix.DefaultCutoff(),
                options.uncorrected ? "spaces uncorrected" : "spaces as the program takes them");
    std::printf("members  blocks  P<%g   share   95 %% interval    if P were exact\n",
                options.limit);
    int largest = 2;
    for (const CSetOutcome& set : outcomes)
        largest = set.best.empty() ? largest : std::max(largest, set.best.rbegin()->first);
    for (int m = 2; m <= largest; ++m) {
        int hits = 0;
        int withBlock = 0;
        double attainable = 0.0;
        for (const CSetOutcome& set : outcomes) {
            const auto found = set.best.find(m);
            withBlock += found != set.best.end();
            hits += found != set.best.end() && found->second < options.limit;
            if (static_cast<std::size_t>(m) < set.attainable.size())
                attainable += set.attainable[static_cast<std::size_t>(m)];
        }
        PrintShare(std::to_string(m), hits, withBlock, options.sets, attainable);
    }
    // The share of sets with a block of three or more members below the limit.
    int anyHits = 0;
    int anyWith = 0;
    for (const CSetOutcome& set : outcomes) {
        const auto first = set.best.lower_bound(3);
        anyWith += first != set.best.end();
        anyHits += std::any_of(first, set.best.end(),
                               [&](const auto& entry) { return entry.second < options.limit; });
    }
    PrintShare(">=3 any", anyHits, anyWith, options.sets, 0.0);
    return 0;
}
