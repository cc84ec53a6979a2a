/*
 * Runs a block search over a list of molecules and writes the blocks it finds into a CSimBlockSet.
 * Run checks the molecule count and a memory estimate and encodes each sequence through the score
 * matrix. It then goes through three phases: every pair is compared for hit offsets, each hit is
 * expanded into diagonals, and each diagonal is scanned for blocks. Each phase runs tasks on
 * worker threads through RunPhase and passes each result, with its index, to a consume step that
 * gathers it. Workers share atomic counters of hits and held bytes, plus a stop reason that
 * StopCheck reads so the first failure stops them all. When a search runs out of room, ProbeCutoff
 * reruns the first two phases at other cutoffs to name one that completes.
 */
#include "SimTool.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <map>
#include <new>

#include "ScoreMatrix.h"
#include "SimBlockParameters.h"
#include "SimBlockSet.h"
#include "search/CutoffSearch.h"
#include "search/DiagonalExpansion.h"
#include "search/DiagonalScan.h"
#include "search/HitMasks.h"
#include "search/IdenticalSequences.h"
#include "search/MatrixAdapter.h"
#include "search/MemoryStatus.h"
#include "search/OrderedWork.h"
#include "search/PairScan.h"
#include "search/PairScanKernel.h"

static_assert(CSimTool::kMaxMolecules <= kMaxDiagonalMembers,
              "a diagonal can hold every molecule of a search");

namespace {

// Figures of a few significant digits: "6.7 GB", "350 MB".
std::string SizeText(std::uint64_t bytes) {
    constexpr double kGb = 1 << 30;
    constexpr double kMb = 1 << 20;
    char text[32];
    // At or above 1 GiB it shows one decimal of gigabytes, so 7,194,070,000 bytes gives "6.7 GB".
    // Below that it shows whole megabytes, and tiny sizes show as "1 MB" rather than "0 MB".
    if (bytes >= kGb)
        std::snprintf(text, sizeof text, "%.1f GB", bytes / kGb);
    else
        std::snprintf(text, sizeof text, "%.0f MB", std::max(1.0, bytes / kMb));
    return text;
}

std::uint64_t RoundUpToProfile(std::uint64_t length) {
    // Rounds up to a multiple of kProfileAlignment; a length already on a multiple stays as it is,
    // and so does zero.
    return (length + kProfileAlignment - 1) / kProfileAlignment * kProfileAlignment;
}

}  // namespace

const char* const CSimTool::kLowMemoryMessage =
    "Your system is getting low of virtual memory.\nUnable to proceed with block searching.";
const char* const CSimTool::kTooManyDiagonalsMessage =
    "The molecules match each other at so many offsets that the search would find more "
    "diagonals and blocks than memory can hold.\nRaise the pairwise score cutoff, or search "
    "fewer closely related molecules.";

const char* const CSimTool::kTooManyHitsMessage =
    "The molecules match each other at so many offsets that the pairwise comparisons would find "
    "more hits than the search can expand.\nRaise the pairwise score cutoff, or search fewer or "
    "shorter molecules.";

std::string CSimTool::NotEnoughMemoryMessage(std::uint64_t needed, std::uint64_t available) {
    return "A search of these molecules needs about " + SizeText(needed) +
           " of memory before it can compare them, and " + SizeText(available) +
           " is available.\nSearch fewer or shorter molecules.";
}

// Sums one byte per residue for the codes, plus, when profiles are used, alphabetSize + 1 int16
// rows over the aligned length. It adds the pair index, the hit masks and one scratch area per
// worker, sized by the longest molecule. For lengths {100, 200} without profiles, the per-molecule
// part is 300 bytes and 200 sizes the scratch.
std::uint64_t CSimTool::EstimateSearchBytes(const std::vector<std::size_t>& lengths,
                                            int alphabetSize, bool profiles, int workers) {
    std::uint64_t longest = 0;
    std::uint64_t bytes = 0;
    for (std::size_t length : lengths) {
        longest = std::max<std::uint64_t>(longest, length);
        bytes += length;  // the codes
        if (profiles)
            bytes += (alphabetSize + 1) * RoundUpToProfile(length) * sizeof(std::int16_t);
    }
    // the index of the hit offsets by pair (the offsets themselves come with the hits)
    bytes += CPairHits::IndexBytes(static_cast<int>(lengths.size()));
    bytes += CHitMasks::BytesFor(lengths);
    // Per worker, a running score per profile column and a mark per diagonal of a pair.
    const std::uint64_t scratch =
        (RoundUpToProfile(longest) + 1) * sizeof(std::int16_t) + 2 * longest;
    // A worker count below one still counts one scratch area.
    return bytes + static_cast<std::uint64_t>(std::max(workers, 1)) * scratch;
}

std::string CSimTool::TooManyMoleculesMessage(std::size_t count) {
    // An empty string means the count is within the limit.
    if (count <= kMaxMolecules)
        return {};
    return "A block search can compare at most " + std::to_string(kMaxMolecules) + " molecules; " +
           std::to_string(count) + " were selected. Please select fewer molecules.";
}

CSimTool::CSimTool(const CScoreMatrix& matrix, const CSimBlockParameters& parameters,
                   const std::vector<CSxMolEntry>& molecules, CSimBlockSet* result)
    : m_matrix(std::make_unique<CScoreMatrix>(matrix)),
      m_cutoff(parameters.Cutoff()),
      m_minSequences(parameters.MinSequences()),
      m_result(result),
      m_memoryWatch(std::make_unique<CMemoryWatch>()) {
    // The result's molecule list is rebuilt in the same order as m_molecules, so a molecule has
    // the same index in both.
    m_result->Clear();
    for (const CSxMolEntry& molecule : molecules) {
        m_molecules.emplace_back(molecule.Name(), molecule.Sequence());
        m_result->AddMolecule(molecule);
    }
}

CSimTool::~CSimTool() = default;

int CSimTool::LongestSequenceLength() const {
    int longest = 0;
    for (const CSimMol& molecule : m_molecules)
        longest = std::max(longest, molecule.Length());
    return longest;
}

std::vector<int> CSimTool::Lengths() const {
    std::vector<int> lengths;
    for (const CSimMol& molecule : m_molecules)
        lengths.push_back(molecule.Length());
    return lengths;
}

// A block needs two sequences, whatever smaller minimum the parameters hold.
int CSimTool::EffectiveMinSequences() const {
    return std::max(m_minSequences, 2);
}

// Resets what one search attempt gathers, the shared stop reason included, so a probe run starts
// fresh; m_failure is left to the caller.
void CSimTool::ClearFindings() {
    m_hits.clear();
    m_diagonals.clear();
    m_pairHits = CPairHits();
    m_heldBytes = 0;
    m_blockBytes = 0;
    m_foundHits = 0;
    m_stopReason = kNoFailure;
}

// Returns 1 for a completed search and 0 otherwise, always through Finish or Fail.
int CSimTool::Run() {
    m_failure = kNoFailure;
    m_failedMolecule = -1;
    m_workingCutoff = -1;
    m_copyOf.clear();
    ClearFindings();
    SetStatusText("Initializing...");
    // Only blocks are cleared; the molecules the constructor put into the result stay.
    m_result->ClearBlocks();
    if (m_molecules.size() < 2)
        return Fail(kTooFewMolecules);
    if (m_molecules.size() > kMaxMolecules) {
        ShowMessage(TooManyMoleculesMessage(m_molecules.size()));
        return Fail(kTooManyMolecules);
    }
    // Copies are found before anything can fail for lack of room, so FinishStopped can name them
    // in its message.
    FindCopies();
    try {
        if (!FitsInMemory())
            return Fail(kNotEnoughMemory);
        if (!EncodeMolecules())
            return Fail(kUnencodableSequence);
        const CScoreGrid grid = GridOf(*m_matrix);
        CHitMasks masks(Lengths());
        bool cancelled = false;
        // A stop in the first two phases lets FinishStopped probe for a cutoff that completes. A
        // stop while scanning does not probe.
        if (!ComparePairs(grid, masks, cancelled))
            return FinishStopped(grid, true);
        if (!cancelled && !ExpandDiagonals(masks, cancelled))
            return FinishStopped(grid, true);
        if (!cancelled && !ScanDiagonals(grid, cancelled))
            return FinishStopped(grid, false);
        // This is set before the cancel check, so a cancelled search also records its parameters.
        m_result->SetSearchParameters(m_cutoff, m_minSequences);
        if (cancelled)
            return Fail(kCancelled);
        return Finish(1);
    } catch (const std::bad_alloc&) {
        return Fail(kOutOfMemory);
    }
}

std::vector<const std::vector<std::uint8_t>*> CSimTool::EncodedSequences() const {
    // The pointers refer to each molecule's stored codes and stay valid only while m_molecules is
    // not resized.
    std::vector<const std::vector<std::uint8_t>*> sequences;
    for (const CSimMol& molecule : m_molecules)
        sequences.push_back(&molecule.Codes());
    return sequences;
}

int CSimTool::Fail(Failure failure) {
    m_failure = failure;
    return Finish(0);
}

int CSimTool::FinishStopped(const CScoreGrid& grid, bool probe) {
    // Only the two out-of-room failures get a message here; EndPhase has already reported low
    // memory.
    if (m_failure == kTooManyHits || m_failure == kTooManyDiagonals) {
        if (probe)
            m_workingCutoff = ProbeCutoff(grid);
        std::vector<std::string> names;
        for (const CSimMol& molecule : m_molecules)
            names.push_back(molecule.Name());
        const std::string copies = CountCopies(m_copyOf) > 0 ? DescribeCopies(m_copyOf, names) : "";
        ShowOutOfRoomMessage(OutOfRoomMessage(m_failure, m_workingCutoff, copies));
    }
    return Finish(0);
}

std::string CSimTool::OutOfRoomMessage(Failure failure, int workingCutoff,
                                       const std::string& copies) {
    std::string message = failure == kTooManyHits ? kTooManyHitsMessage : kTooManyDiagonalsMessage;
    // A negative cutoff means no probe ran or it found none, and the line is left out.
    if (workingCutoff >= 0) {
        message += "\nA search with pairwise score cutoff " + std::to_string(workingCutoff) +
                   " completes.";
    }
    // Copies multiply what the search keeps: a search without them may fit.
    if (!copies.empty())
        message += "\nSome molecules have identical sequences: " + copies + ".";
    return message;
}

void CSimTool::FindCopies() {
    std::vector<std::string_view> sequences;
    for (const CSimMol& molecule : m_molecules)
        sequences.push_back(molecule.Sequence());
    m_copyOf = FindIdenticalSequences(sequences);
}

// Finds a cutoff at which the pair and expansion phases complete, or -1 if none does. A sampled
// pass, expanding only about kSampledHits spread-out hits, gives a cheap first answer, and an
// exact pass is then started from it. The cutoff and failure are saved and restored, and
// ClearFindings drops what the trial runs gathered.
int CSimTool::ProbeCutoff(const CScoreGrid& grid) {
    const Failure failure = m_failure;
    const int cutoff = m_cutoff;
    m_probing = true;
    // A sample of few hits is all of them: what it finds is exact, and is not run again.
    std::map<int, bool> exact;
    const auto judge = [&](bool sampled) {
        return [this, &grid, &exact, sampled](int tried) -> std::optional<bool> {
            if (const auto known = exact.find(tried); known != exact.end())
                return known->second;
            const std::optional<bool> fits = FitsWithCutoff(grid, tried, sampled);
            // With fewer than 2 * kSampledHits hits, hits / kSampledHits is 0 or 1, so the stride
            // is 1 and the sample is every hit. Only then, or unsampled, is a verdict stored; a
            // nullopt is never stored.
            if (fits && (!sampled || m_hits.size() < 2 * kSampledHits))
                exact[tried] = *fits;
            return fits;
        };
    };
    std::optional<int> working = LowestFittingCutoff(cutoff, cutoff + 1, judge(true));
    if (working)
        working = LowestFittingCutoff(cutoff, std::max(*working, cutoff + 1), judge(false));
    m_probing = false;
    m_cutoff = cutoff;
    m_failure = failure;
    ClearFindings();
    return working.value_or(-1);
}

// Runs the pair and expansion phases at the given cutoff, without scanning for blocks, and says
// whether they complete. A nullopt means there is no verdict: the run was cancelled or memory ran
// low.
std::optional<bool> CSimTool::FitsWithCutoff(const CScoreGrid& grid, int cutoff, bool sampled) {
    ClearFindings();
    m_failure = kNoFailure;
    m_cutoff = cutoff;
    CHitMasks masks(Lengths());
    bool cancelled = false;
    bool complete = ComparePairs(grid, masks, cancelled) && !cancelled;
    if (complete) {
        // With stride s, only hits 0, s, 2s and so on are expanded, and OutOfRoom scales the
        // diagonal budget down by s to match.
        m_sampleStride = sampled ? std::max<std::size_t>(1, m_hits.size() / kSampledHits) : 1;
        complete = ExpandDiagonals(masks, cancelled);
        // Reset so that later runs expand every hit.
        m_sampleStride = 1;
    }
    if (cancelled || m_failure == kLowMemory || m_failure == kOutOfMemory)
        return std::nullopt;
    return complete;
}

void CSimTool::StartPhase(const std::string& text, int total) {
    if (m_probing) {
        BeginPhase("Trying cutoff " + std::to_string(m_cutoff) + ": " + text, 0, total, 1);
    } else {
        BeginPhase(text, 0, total, 1);
    }
}

bool CSimTool::FitsInMemory() {
    std::vector<std::size_t> lengths;
    for (const CSimMol& molecule : m_molecules)
        lengths.push_back(molecule.Sequence().size());
    const bool profiles = CPairScanner::UsesProfiles(GridOf(*m_matrix), m_cutoff);
    // The estimate covers only the fixed needs; the budgets set below hold diagonals and blocks.
    const std::uint64_t needed =
        EstimateSearchBytes(lengths, m_matrix->Size(), profiles, WorkerCount(m_threadCount));
    const std::uint64_t available = AvailableMemory();
    if (needed > available) {
        ShowMessage(NotEnoughMemoryMessage(needed, available));
        return false;
    }
    m_diagonalBudget = m_fixedBudget.value_or(kDefaultMemoryBudget);
    // Here needed is at most available, so the subtraction cannot wrap. When AvailableMemory has
    // no figures, the leftover is near the uint64 maximum and BlockBudgetFor caps it.
    m_blockBudget = m_fixedBudget.value_or(BlockBudgetFor(available - needed));
    return true;
}

std::size_t CSimTool::BlockBudgetFor(std::uint64_t available) {
    // Takes kBlockShareOfAvailable of the leftover memory, capped at the largest size_t and never
    // below kDefaultMemoryBudget.
    const double share = static_cast<double>(available) * kBlockShareOfAvailable;
    const double most = static_cast<double>(std::numeric_limits<std::size_t>::max());
    return std::max(kDefaultMemoryBudget, static_cast<std::size_t>(std::min(share, most)));
}

bool CSimTool::EncodeMolecules() {
    for (std::size_t i = 0; i < m_molecules.size(); ++i) {
        std::vector<std::uint8_t> codes;
        // Stops at the first sequence the matrix cannot encode and records its index; molecules
        // before it keep their codes.
        if (!m_matrix->Encode(m_molecules[i].Sequence(), codes)) {
            m_failedMolecule = static_cast<int>(i);
            return false;
        }
        m_molecules[i].SetCodes(std::move(codes));
    }
    return true;
}

bool CSimTool::ComparePairs(const CScoreGrid& grid, CHitMasks& masks, bool& cancelled) {
    // Sized for the molecule count; PairAt maps a task index k to its pair (i, j).
    m_pairHits = CPairHits(static_cast<int>(m_molecules.size()));
    const std::size_t pairs = m_pairHits.PairCount();
    const int total = static_cast<int>(pairs);
    StartPhase("Performing pairwise comparisons...", total);

    const CPairScanner scanner(grid, m_cutoff, EncodedSequences());

    struct CComparison {
        std::vector<std::int32_t> offsets;
        Failure stop = kNoFailure;
    };
    const std::function<CComparison(std::size_t, int)> scan = [&](std::size_t k, int) {
        CComparison comparison;
        // Behind one reference: a progress that captures two fits in the std::function itself,
        // where a third capture cost an allocation for each of millions of pairs.
        struct CCounting {
            std::function<bool()> shouldStop;
            std::size_t counted = 0;
        } counting{StopCheck(comparison.stop)};
        // m_foundHits is shared by all workers and grows while a pair is being scanned, so the hit
        // limit can stop a pair part way. counted turns the running total into increments: reports
        // of 10 and then 25 hits add 10 and then 15.
        const CScanProgress progress = [this, &counting](std::size_t hitsSoFar) {
            m_foundHits += hitsSoFar - counting.counted;
            counting.counted = hitsSoFar;
            return !counting.shouldStop();
        };
        const auto [i, j] = m_pairHits.PairAt(k);
        scanner.Scan(i, j, comparison.offsets, progress);
        return comparison;
    };
    bool stopped = false;
    const std::function<bool(std::size_t, CComparison&)> merge = [&](std::size_t k,
                                                                     CComparison& comparison) {
        ReportProgress("Performing pairwise comparisons (%d of %d)", static_cast<int>(k) + 1,
                       total);
        // The index addresses 4 billion offsets; a hit limit above that is met here.
        if (comparison.stop == kNoFailure && !m_pairHits.Fits(comparison.offsets.size()))
            comparison.stop = kTooManyHits;
        if (comparison.stop != kNoFailure) {
            stopped = EndPhase(comparison.stop, cancelled);
            return false;
        }
        const auto [i, j] = m_pairHits.PairAt(k);
        // A pair's hits go into m_hits, the masks and the pair index together, which keeps the
        // three in step.
        for (std::int32_t d : comparison.offsets) {
            m_hits.push_back({i, j, d});
            masks.Add(i, j, d);
        }
        m_pairHits.Append(comparison.offsets);
        cancelled = StepProgress();
        return !cancelled;
    };
    RunPhase(pairs, scan, merge);
    // Returns false only when a failure stopped the phase; a cancel returns true with cancelled
    // set.
    return !stopped;
}

bool CSimTool::ExpandDiagonals(const CHitMasks& masks, bool& cancelled) {
    // Rounds up so a last partial stride still counts: 10 hits with stride 3 expand hits 0, 3, 6
    // and 9, which is four tasks.
    const std::size_t count = (m_hits.size() + m_sampleStride - 1) / m_sampleStride;
    const int total = static_cast<int>(count);
    StartPhase("Expanding diagonals...", total);
    const int workers = WorkerCount(m_threadCount);
    // Each worker gets its own copy of the expander, indexed by the worker number the task
    // receives.
    std::vector<CDiagonalExpander> expanders(
        workers, CDiagonalExpander(masks, m_pairHits, EffectiveMinSequences(), m_heldBytes));
    struct CExpansion {
        std::vector<CSimDiag> diagonals;
        Failure stop = kNoFailure;
    };
    const std::function<CExpansion(std::size_t, int)> expand = [&](std::size_t k, int worker) {
        CExpansion expansion;
        expanders[worker].Expand(m_hits[k * m_sampleStride], StopCheck(expansion.stop),
                                 expansion.diagonals);
        return expansion;
    };
    bool stopped = false;
    const std::function<bool(std::size_t, CExpansion&)> keep = [&](std::size_t k,
                                                                   CExpansion& expansion) {
        ReportProgress("Expanding diagonals (hit %d of %d)", static_cast<int>(k) + 1, total);
        if (expansion.stop != kNoFailure) {
            stopped = EndPhase(expansion.stop, cancelled);
            return false;
        }
        // A probe counts the diagonals (their bytes stay held), and keeps none.
        if (!m_probing) {
            m_diagonals.insert(m_diagonals.end(),
                               std::make_move_iterator(expansion.diagonals.begin()),
                               std::make_move_iterator(expansion.diagonals.end()));
        }
        cancelled = StepProgress();
        return !cancelled;
    };
    RunPhase(count, expand, keep);
    return !stopped;
}

// Checks the hit count, then diagonal bytes, then block bytes, then the system's memory state.
// With stride 4 and a 1000-byte diagonal budget, 251 held bytes already count as too many
// diagonals.
CSimTool::Failure CSimTool::OutOfRoom() {
    if (m_foundHits.load() > m_hitLimit)
        return kTooManyHits;
    // A sample's diagonals stand for m_sampleStride times as many.
    if (m_heldBytes.load() > m_diagonalBudget / m_sampleStride ||
        m_blockBytes.load() > m_blockBudget)
        return kTooManyDiagonals;
    return IsMemoryLow() ? kLowMemory : kNoFailure;
}

std::function<bool()> CSimTool::StopCheck(Failure& reason) {
    // The closure writes to reason, which must outlive it; each task keeps its reason in the
    // result it returns.
    return [this, &reason] {
        reason = m_stopReason.load();
        if (reason == kNoFailure) {
            reason = IsCancelled() ? kCancelled : OutOfRoom();
            // The first reason seen stops every worker: memory that a stopped task gives back
            // must not let the others go on.
            Failure none = kNoFailure;
            // If the exchange fails, none now holds the reason another worker set first, and this
            // worker reports that reason.
            if (reason != kNoFailure && !m_stopReason.compare_exchange_strong(none, reason))
                reason = none;
        }
        return reason != kNoFailure;
    };
}

// Returns true when a failure, not a cancel, stopped the phase; the failure is recorded in
// m_failure.
bool CSimTool::EndPhase(Failure reason, bool& cancelled) {
    if (reason == kCancelled) {
        cancelled = true;
        return false;
    }
    m_failure = reason;
    // A search out of room says so once it knows which cutoff completes (FinishStopped); the
    // blocks' budget and low memory have nothing to probe.
    const bool outOfRoom = reason == kTooManyHits || reason == kTooManyDiagonals;
    if (!m_probing && !outOfRoom)
        ShowMessage(kLowMemoryMessage);
    return true;
}

template <class Result>
void CSimTool::RunPhase(std::size_t count, const std::function<Result(std::size_t, int)>& task,
                        const std::function<bool(std::size_t, Result&)>& consume) {
    const CThreadStarter start = [this](std::function<void()> work) {
        return StartWorker(std::move(work));
    };
    RunInOrder(WorkerCount(m_threadCount), count, task, consume, start);
}

bool CSimTool::ScanDiagonals(const CScoreGrid& grid, bool& cancelled) {
    const int total = static_cast<int>(m_diagonals.size());
    BeginPhase("Scanning each diagonal for blocks...", 0, total, 1);
    const std::vector<const std::vector<std::uint8_t>*> sequences = EncodedSequences();
    const int longest = LongestSequenceLength();
    CPlacementJoins joins(sequences, grid, m_cutoff, m_pairHits);
    using CBlocks = std::vector<std::unique_ptr<CSimBlock>>;
    struct CScan {
        CBlocks made;
        Failure stop = kNoFailure;
    };
    // Blocks are built by the workers; identifiers are handed out here, in diagonal order.
    const std::function<CScan(std::size_t, int)> scan = [&](std::size_t k, int) {
        CScan result;
        std::vector<CBlockCandidate> candidates;
        // A diagonal whose scan stops early yields no blocks, only its stop reason.
        if (!ScanDiagonal(m_diagonals[k], longest, EffectiveMinSequences(), joins,
                          StopCheck(result.stop), candidates))
            return result;
        for (CBlockCandidate& candidate : candidates) {
            // Blocks are made without an identifier; the consume step assigns one.
            result.made.push_back(std::make_unique<CSimBlock>(CSimBlock::CDeferredIdentifier{}));
            result.made.back()->Init(candidate.molecules, candidate.starts, candidate.width,
                                     candidate.score, 0);
        }
        return result;
    };
    CBlocks blocks;
    bool stopped = false;
    const std::function<bool(std::size_t, CScan&)> make = [&](std::size_t k, CScan& result) {
        ReportProgress("Scanning each diagonal for blocks (diagonal %d of %d)",
                       static_cast<int>(k) + 1, total);
        for (std::unique_ptr<CSimBlock>& block : result.made) {
            // Identifiers are taken here, so they follow diagonal order whatever the timing of the
            // workers.
            block->TakeNewIdentifier();
            // Blocks count against the block budget at their unedited size.
            m_blockBytes += CSimBlock::UneditedBytes(block->MemberCount());
            blocks.push_back(std::move(block));
        }
        // The budgets are also checked here, just after this diagonal's blocks were counted.
        const Failure stop = result.stop != kNoFailure ? result.stop : OutOfRoom();
        if (stop != kNoFailure) {
            stopped = EndPhase(stop, cancelled);
            return false;
        }
        cancelled = StepProgress();
        return !cancelled;
    };
    RunPhase(m_diagonals.size(), scan, make);
    if (stopped)
        return false;
    // This is also reached after a cancel, which leaves the blocks made before it in the result.
    m_result->AddBlocksSorted(std::move(blocks));
    return true;
}

void CSimTool::BeginPhase(const std::string&, int, int, int) {}

// Returns true to stop, which here happens whenever a cancel was requested.
bool CSimTool::StepProgress() {
    return IsCancelled();
}

// Returns its argument unchanged: 1 for success and 0 for failure.
int CSimTool::Finish(int ok) {
    return ok;
}

void CSimTool::ReportProgress(const char*, ...) {}

void CSimTool::SetStatusText(const std::string&) {}

bool CSimTool::IsCancelled() {
    return m_cancelRequested.load(std::memory_order_relaxed);
}

void CSimTool::ShowMessage(const std::string&) {}

void CSimTool::ShowOutOfRoomMessage(const std::string& message) {
    ShowMessage(message);
}

bool CSimTool::IsMemoryLow() {
    return m_memoryWatch->IsLow();
}

std::uint64_t CSimTool::AvailableMemory() {
    // Without the figures the search goes on: it cannot tell, and must not refuse to run.
    return AvailableMemoryBytes().value_or(std::numeric_limits<std::uint64_t>::max());
}

std::thread CSimTool::StartWorker(std::function<void()> work) {
    return StartThread(std::move(work));
}

// Formats in two passes: the first measures the text, the second writes it.
std::string CSimTool::FormatText(const char* format, va_list args) {
    va_list copy;
    // The first vsnprintf consumes a va_list, so it gets a copy and the second call uses args.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An encoding error or empty output gives an empty string.
    if (length <= 0)
        return {};
    // One extra byte holds the terminator vsnprintf writes, trimmed afterwards: "%d of %d" with 3
    // and 10 measures 7, writes into 8 bytes and keeps 7.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
