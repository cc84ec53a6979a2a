#include "search/DiagonalScan.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <stdexcept>

#include "search/MemberSet.h"

void FindJoinedRuns(const std::uint8_t* a, const std::uint8_t* b, int length,
                    const CScoreGrid& grid, int cutoff, std::vector<CJoinedRun>& runs) {
    runs.clear();
    int k = 0;
    while (k < length) {
        // One stretch from `begin`: it ends where the running sum falls below 0, or at the end.
        const int begin = k;
        long long sum = 0;
        long long best = 0;
        int bestEnd = begin;
        for (;; ++k) {
            sum += grid(a[k], b[k]);
            if (sum > best) {
                best = sum;
                bestEnd = k + 1;
            }
            if (sum < 0 || k == length - 1)
                break;
        }
        if (best >= cutoff) {
            if (bestEnd > begin)
                runs.push_back({begin, bestEnd});
            k = bestEnd + 1;
        } else {
            k = k + 1;
        }
    }
}

namespace {

struct CJoinEvent {
    int column;
    bool starts;  // a join starts at this column (else it ends here)
    int a;
    int b;
};

// The group that a sweep from `root` collects: the members reachable from it through joins to
// members above it. Roots go up from member 0, and a member reached from a lower root collects
// nothing, so that is the root's connected set when the root is the lowest member of the set,
// else nothing; a lone member makes no group either.
template <class Set>
Set GroupRootedAt(int root, const Set& component) {
    return component.Lowest() == root && component.HasSeveral() ? component : Set{};
}

// The members connected to `start` through joins (itself too); the search ends early once it
// reaches a member of `enough`.
template <class Set>
Set ReachedFrom(int start, const Set* joins, const Set& enough = {}) {
    Set reached = Set::Single(start);
    Set frontier = reached;
    while (!frontier.IsEmpty() && !reached.Intersects(enough)) {
        const int node = frontier.TakeLowest();
        const Set next = joins[node].Without(reached);
        reached |= next;
        frontier |= next;
    }
    return reached;
}

// One value per member of a diagonal: on the stack for diagonals of up to 64 members, which
// nearly all are.
template <class Value, int Capacity = Value::kCapacity>
auto PerMember(int count) {
    if constexpr (Capacity <= 64) {
        (void)count;
        return std::array<Value, 64>{};
    } else {
        return std::vector<Value>(count);
    }
}

// Whether a and b are connected through joins.
template <class Set>
bool Connected(int a, int b, const Set* joins) {
    return ReachedFrom(a, joins, Set::Single(b)).Contains(b);
}

class CDiagonalScanner {
  public:
    CDiagonalScanner(const CSimDiag& diagonal, int longest, CPlacementJoins& joins)
        : m_diagonal(diagonal), m_joins(joins) {
        for (int t = 0; t < diagonal.MemberCount(); ++t) {
            m_firstColumn.push_back(longest - diagonal.offsets[t]);
        }
        m_pairScores.resize(diagonal.MemberCount() * diagonal.MemberCount());
    }

    // False when `shouldAbort` answered true.
    bool CollectJoins(const std::function<bool()>& shouldAbort) {
        const int count = m_diagonal.MemberCount();
        for (int a = 0; a < count; ++a) {
            // Once a row: the check reads the clock, and a pair's join is mostly looked up.
            if (shouldAbort())
                return false;
            for (int b = a + 1; b < count; ++b) {
                const int offset = m_diagonal.offsets[b] - m_diagonal.offsets[a];
                const CPairJoin& join =
                    m_joins.Join(m_diagonal.members[a], m_diagonal.members[b], offset);
                m_pairScores[a * count + b] = {join.prefix.data(), m_firstColumn[a] + join.first};
                for (const CJoinedRun& run : join.runs) {
                    m_events.push_back({m_firstColumn[a] + run.begin, true, a, b});
                    m_events.push_back({m_firstColumn[a] + run.end, false, a, b});
                }
            }
        }
        SortEventsByColumn();
        return true;
    }

    // The sweep over the columns, on member sets as wide as the diagonal needs.
    void Sweep(int minSequences, std::vector<CBlockCandidate>& blocks) {
        const int count = m_diagonal.MemberCount();
        if (count <= CMemberSet<1>::kCapacity)
            SweepWith<CMemberSet<1>>(minSequences, blocks);
        else if (count <= CMemberSet<4>::kCapacity)
            SweepWith<CMemberSet<4>>(minSequences, blocks);
        else if (count <= CMemberSet<16>::kCapacity)
            SweepWith<CMemberSet<16>>(minSequences, blocks);
        else
            SweepWith<CMemberSet<kMaxDiagonalMembers / 64>>(minSequences, blocks);
    }

  private:
    template <class Set>
    void SweepWith(int minSequences, std::vector<CBlockCandidate>& blocks) {
        const int count = m_diagonal.MemberCount();
        auto joins = PerMember<Set>(count);
        auto component = PerMember<Set>(count);  // per member, the members it is connected to
        for (int t = 0; t < count; ++t)
            component[t] = Set::Single(t);
        auto previous = PerMember<Set>(count);
        auto runStart = PerMember<int, Set::kCapacity>(count);
        for (std::size_t e = 0; e < m_events.size();) {
            const int column = m_events[e].column;
            const std::size_t first = e;
            for (; e < m_events.size() && m_events[e].column == column; ++e) {
                const CJoinEvent& event = m_events[e];
                if (event.starts) {
                    joins[event.a].Add(event.b);
                    joins[event.b].Add(event.a);
                } else {
                    joins[event.a].Remove(event.b);
                    joins[event.b].Remove(event.a);
                }
            }
            if (!GroupsChanged(first, e, joins.data(), component.data()))
                continue;
            UpdateComponents(count, joins.data(), component.data());
            for (int root = 0; root + 1 < count; ++root) {
                const Set group = GroupRootedAt(root, component[root]);
                if (group == previous[root])
                    continue;
                if (!previous[root].IsEmpty() && previous[root].Count() >= minSequences &&
                    column - runStart[root] >= 2) {
                    blocks.push_back(MakeBlock(previous[root], runStart[root], column));
                }
                if (!group.IsEmpty())
                    runStart[root] = column;
                previous[root] = group;
            }
        }
    }

    // Orders the events by column (a counting sort: columns are below 3L).
    void SortEventsByColumn() {
        int columns = 0;
        for (const CJoinEvent& event : m_events)
            columns = std::max(columns, event.column + 1);
        std::vector<int> firstOfColumn(columns + 1, 0);
        for (const CJoinEvent& event : m_events)
            ++firstOfColumn[event.column + 1];
        for (int c = 0; c < columns; ++c)
            firstOfColumn[c + 1] += firstOfColumn[c];
        std::vector<CJoinEvent> sorted(m_events.size());
        for (const CJoinEvent& event : m_events)
            sorted[firstOfColumn[event.column]++] = event;
        m_events = std::move(sorted);
    }

    // Whether the joins changed by events [first, end) split or merge any connected set: a new
    // join between two sets, or an ended join whose members are no longer connected.
    template <class Set>
    bool GroupsChanged(std::size_t first, std::size_t end, const Set* joins,
                       const Set* component) const {
        for (std::size_t e = first; e < end; ++e) {
            const CJoinEvent& event = m_events[e];
            const bool changed = event.starts ? !component[event.a].Contains(event.b)
                                              : !Connected(event.a, event.b, joins);
            if (changed)
                return true;
        }
        return false;
    }

    template <class Set>
    static void UpdateComponents(int count, const Set* joins, Set* component) {
        Set done;
        for (int t = 0; t < count; ++t) {
            if (done.Contains(t))
                continue;
            const Set reached = ReachedFrom(t, joins);
            reached.ForEach([&](int member) { component[member] = reached; });
            done |= reached;
        }
    }

    template <class Set>
    CBlockCandidate MakeBlock(const Set& group, int firstColumn, int endColumn) const {
        CBlockCandidate block;
        block.width = endColumn - firstColumn;
        std::vector<int> members;
        const int size = group.Count();
        members.reserve(size);
        block.molecules.reserve(size);
        block.starts.reserve(size);
        group.ForEach([&](int t) {
            members.push_back(t);
            block.molecules.push_back(m_diagonal.members[t]);
            block.starts.push_back(firstColumn - m_firstColumn[t]);
        });
        const int count = m_diagonal.MemberCount();
        std::int64_t score = 0;
        for (std::size_t u = 0; u < members.size(); ++u) {
            for (std::size_t v = u + 1; v < members.size(); ++v) {
                const CPairScores& pair = m_pairScores[members[u] * count + members[v]];
                score += pair.prefix[endColumn - pair.firstColumn] -
                         pair.prefix[firstColumn - pair.firstColumn];
            }
        }
        // Thousands of near-identical members can pass what a block's score can hold.
        block.score = static_cast<int>(std::clamp<std::int64_t>(score, INT_MIN, INT_MAX));
        return block;
    }

    const CSimDiag& m_diagonal;
    CPlacementJoins& m_joins;
    // The running scores of a member pair a < b (index a * count + b) by column: prefix[k] sums
    // the columns firstColumn .. firstColumn + k - 1.
    struct CPairScores {
        const std::int64_t* prefix = nullptr;
        int firstColumn = 0;
    };
    std::vector<CPairScores> m_pairScores;
    std::vector<int> m_firstColumn;
    std::vector<CJoinEvent> m_events;
};

}  // namespace

namespace {

// Residue p of `a` facing residue p + offset of `b`, over the positions of a whose partner exists.
CPairJoin JoinOf(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int offset,
                 const CScoreGrid& grid, int cutoff) {
    CPairJoin join;
    join.first = std::max(0, -offset);
    const int length = static_cast<int>(a.size());
    const int end = std::max(join.first, std::min(length, static_cast<int>(b.size()) - offset));
    const std::uint8_t* residuesA = a.data() + join.first;
    const std::uint8_t* residuesB = b.data() + join.first + offset;
    join.prefix.assign(end - join.first + 1, 0);
    for (int k = 0; k < end - join.first; ++k)
        join.prefix[k + 1] = join.prefix[k] + grid(residuesA[k], residuesB[k]);
    if (end > join.first) {
        FindJoinedRuns(residuesA, residuesB, end - join.first, grid, cutoff, join.runs);
        for (CJoinedRun& run : join.runs) {
            run.begin += join.first;
            run.end += join.first;
        }
    }
    return join;
}

// The mark of a placement's slot while a worker works out its join.
CPairJoin workingMark;
CPairJoin* const kWorking = &workingMark;

}  // namespace

CPlacementJoins::CPlacementJoins(const std::vector<const std::vector<std::uint8_t>*>& sequences,
                                 const CScoreGrid& grid, int cutoff, const CPairHits& pairHits)
    : m_sequences(sequences),
      m_grid(grid),
      m_cutoff(cutoff),
      m_pairHits(pairHits),
      m_slotCount(pairHits.Size()),
      m_joins(std::make_unique<std::atomic<CPairJoin*>[]>(m_slotCount)) {}

CPlacementJoins::~CPlacementJoins() {
    for (std::size_t index = 0; index < m_slotCount; ++index) {
        if (CPairJoin* join = m_joins[index].load(); join != kWorking)
            delete join;
    }
}

std::size_t CPlacementJoins::IndexOf(int a, int b, int offset) const {
    const std::optional<std::size_t> index = m_pairHits.Find(a, b, offset);
    if (!index)
        throw std::logic_error("two members of a diagonal without a hit at their offset");
    return *index;
}

const CPairJoin& CPlacementJoins::Join(int a, int b, int offset) {
    std::atomic<CPairJoin*>& slot = m_joins[IndexOf(a, b, offset)];
    for (;;) {
        CPairJoin* seen = slot.load(std::memory_order_acquire);
        if (seen == kWorking) {
            // Another worker is working it out (rarely: each takes a few microseconds).
            slot.wait(seen, std::memory_order_acquire);
            continue;
        }
        if (seen != nullptr)
            return *seen;
        if (!slot.compare_exchange_strong(seen, kWorking))
            continue;
        std::unique_ptr<CPairJoin> made;
        try {
            made = std::make_unique<CPairJoin>(
                JoinOf(*m_sequences[a], *m_sequences[b], offset, m_grid, m_cutoff));
        } catch (...) {
            // Out of memory: the slot is free again, so that no worker waits for it forever.
            slot.store(nullptr, std::memory_order_release);
            slot.notify_all();
            throw;
        }
        slot.store(made.get(), std::memory_order_release);
        slot.notify_all();
        return *made.release();
    }
}

bool ScanDiagonal(const CSimDiag& diagonal, int longest, int minSequences, CPlacementJoins& joins,
                  const std::function<bool()>& shouldAbort, std::vector<CBlockCandidate>& blocks) {
    if (diagonal.MemberCount() > kMaxDiagonalMembers)
        throw std::length_error("a diagonal of more members than a search can hold");
    CDiagonalScanner scanner(diagonal, longest, joins);
    if (!scanner.CollectJoins(shouldAbort))
        return false;
    scanner.Sweep(minSequences, blocks);
    return true;
}
