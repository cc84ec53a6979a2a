#pragma once
// Phase three of the search: the blocks of one multi-molecule diagonal.
//
// Member t's residue p lies in column p + L - offset t. For every pair of members the best
// runs of their overlap that reach the cutoff join the two members over those columns. At each
// column the members fall into groups (connected through joins); a group that stays the same
// over at least two columns and has at least the minimum number of members is a block. Groups
// only change where a joined run starts or ends, so only those columns are examined.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SimDiag.h"
#include "search/PairHits.h"
#include "search/ScoreGrid.h"

struct CBlockCandidate {
    std::vector<std::int32_t> molecules;  // increasing
    std::vector<std::int32_t> starts;     // 0-based position in each molecule
    int width = 0;
    int score = 0;  // sum over columns and member pairs of grid(upper row member, lower one)
};

// A run of the overlap of two members, in overlap positions [begin, end).
struct CJoinedRun {
    int begin;
    int end;
};

// The runs that join two aligned residue strings: each maximal stretch whose running sum stays
// at or above 0 contributes its best-scoring prefix-run when that reaches the cutoff; scanning
// resumes after the residue that follows a kept run.
void FindJoinedRuns(const std::uint8_t* a, const std::uint8_t* b, int length,
                    const CScoreGrid& grid, int cutoff, std::vector<CJoinedRun>& runs);

// Two molecules in one relative placement: residue p of the first faces residue p + offset of
// the second over positions [first, end) of the first.
struct CPairJoin {
    int first = 0;
    std::vector<CJoinedRun> runs;      // in positions of the first molecule
    std::vector<std::int64_t> prefix;  // prefix[k]: the scores of positions first..first+k-1
};

// What two molecules in one relative placement give depends on nothing else, and the diagonals
// of a search share most of their placements. Every two members of a diagonal sit at the offset
// of one of their hits, so each hit placement has a slot, worked out by the first worker that
// needs it and shared by all. Thread-safe.
class CPlacementJoins {
  public:
    // `pairHits` holds the hit offsets of every pair. The sequences, the grid and the hits must
    // outlive this object.
    CPlacementJoins(const std::vector<const std::vector<std::uint8_t>*>& sequences,
                    const CScoreGrid& grid, int cutoff, const CPairHits& pairHits);

    // Molecules a < b with residue p of a facing residue p + offset of b, where offset is one of
    // their hit offsets (std::logic_error otherwise).
    const CPairJoin& Join(int a, int b, int offset);

    ~CPlacementJoins();
    CPlacementJoins(const CPlacementJoins&) = delete;
    CPlacementJoins& operator=(const CPlacementJoins&) = delete;

  private:
    std::size_t IndexOf(int a, int b, int offset) const;

    const std::vector<const std::vector<std::uint8_t>*>& m_sequences;
    const CScoreGrid& m_grid;
    int m_cutoff;
    const CPairHits& m_pairHits;
    // Per hit, at its position among all of m_pairHits' offsets, its join once made (owned), else
    // null or the mark of a join that a worker is working out. Few hits become members of one
    // diagonal together, and a slot that held an empty join would cost seven times the pointer.
    std::size_t m_slotCount;
    std::unique_ptr<std::atomic<CPairJoin*>[]> m_joins;
};

// The most members a diagonal can have: one per molecule of the largest search.
constexpr int kMaxDiagonalMembers = 4096;

// Appends the blocks of `diagonal` in the order they are made. `longest` is the length of the
// longest molecule of the search; `minSequences` is at least 2. `shouldAbort` is asked before
// each member pair's join; when it answers true the result is false and `blocks` incomplete.
bool ScanDiagonal(const CSimDiag& diagonal, int longest, int minSequences, CPlacementJoins& joins,
                  const std::function<bool()>& shouldAbort, std::vector<CBlockCandidate>& blocks);
