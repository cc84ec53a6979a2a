#include "search/DiagonalExpansion.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <span>

namespace {

bool IsEmpty(const std::vector<std::uint64_t>& set) {
    return std::all_of(set.begin(), set.end(), [](std::uint64_t word) { return word == 0; });
}

int CountOf(const std::vector<std::uint64_t>& set) {
    int count = 0;
    for (std::uint64_t word : set)
        count += std::popcount(word);
    return count;
}

// Calls visit(v) for every element of `set` in increasing order.
template <class Visit>
void ForEach(const std::vector<std::uint64_t>& set, Visit visit) {
    for (std::size_t w = 0; w < set.size(); ++w) {
        for (std::uint64_t word = set[w]; word != 0; word &= word - 1) {
            visit(static_cast<int>(w * 64 + std::countr_zero(word)));
        }
    }
}

// Whether a loop over placements asks whether to abort at step `step`: every few steps, each
// of which tests up to a few thousand placement pairs.
bool IsCheckDue(std::size_t step) {
    return step % 16 == 0;
}

// How many times longer than the other member's partner list one must be to be searched by
// halving rather than walked.
constexpr std::size_t kWalkRatio = 16;

// The order of the (member, offset) sequences of diagonals that grew from one hit.
bool ComesBefore(const CSimDiag& a, const CSimDiag& b) {
    const std::size_t common = std::min(a.members.size(), b.members.size());
    for (std::size_t t = 0; t < common; ++t) {
        if (a.members[t] != b.members[t])
            return a.members[t] < b.members[t];
        if (a.offsets[t] != b.offsets[t])
            return a.offsets[t] < b.offsets[t];
    }
    return a.members.size() < b.members.size();
}

}  // namespace

CDiagonalExpander::CDiagonalExpander(const CHitMasks& masks, const CPairHits& pairHits,
                                     int minSequences, std::atomic<std::size_t>& heldBytes)
    : m_masks(masks),
      m_partners(std::make_shared<const CPartners>(PartnersOf(pairHits))),
      m_minSequences(minSequences),
      m_heldBytes(heldBytes) {}

bool CDiagonalExpander::Expand(const CSimHit& hit, const std::function<bool()>& shouldAbort,
                               std::vector<CSimDiag>& kept) {
    m_hit = hit;
    m_shouldAbort = &shouldAbort;
    m_found.clear();
    if (shouldAbort())
        return false;
    CollectPlacements(hit);
    if (m_candidateCount + 2 < m_minSequences)
        return true;
    const std::optional<bool> dominated = SomeExcludedJoinsEveryCandidate();
    if (!dominated)
        return false;
    if (*dominated) {
        // No diagonal of this hit can be kept; the search would only find that out slowly.
        return true;
    }
    // A family that matches everywhere gives a hit tens of thousands of placements, and the
    // table grows with their square: the budget sees it before it is allocated, while it is used.
    m_words = (m_placements.size() + 63) / 64;
    const std::size_t tableBytes = m_placements.size() * m_words * sizeof(std::uint64_t);
    m_heldBytes += tableBytes;
    struct CRelease {
        std::atomic<std::size_t>& heldBytes;
        std::size_t bytes;
        ~CRelease() { heldBytes -= bytes; }
    } release{m_heldBytes, tableBytes};
    if (shouldAbort() || !BuildAdjacency())
        return false;

    CVertexSet candidates(m_words, 0);
    CVertexSet excluded(m_words, 0);
    for (int v = 0; v < static_cast<int>(m_placements.size()); ++v) {
        (v < m_candidateCount ? candidates : excluded)[v / 64] |= std::uint64_t{1} << (v % 64);
    }
    std::vector<int> clique;
    if (!Search(clique, std::move(candidates), std::move(excluded)))
        return false;
    std::sort(m_found.begin(), m_found.end(), ComesBefore);
    kept.insert(kept.end(), m_found.begin(), m_found.end());
    return true;
}

CDiagonalExpander::CPartners CDiagonalExpander::PartnersOf(const CPairHits& pairHits) {
    const int count = pairHits.MoleculeCount();
    CPartners partners(count);
    // Offsets are stored ascending for the lower molecule of each pair; seen from the higher
    // one they are negated, so they are read backwards to come out ascending too.
    for (int a = 0; a < count; ++a) {
        std::vector<std::uint64_t>& list = partners[a];
        for (int b = 0; b < a; ++b) {
            const std::span<const std::int32_t> offsets = pairHits.Offsets(b, a);
            for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
                list.push_back(PartnerKey(b, -*offset));
        }
        for (int b = a + 1; b < count; ++b) {
            for (std::int32_t offset : pairHits.Offsets(a, b))
                list.push_back(PartnerKey(b, offset));
        }
    }
    return partners;
}

void CDiagonalExpander::CollectPlacements(const CSimHit& hit) {
    m_placements.clear();
    std::vector<CPlacement> excluded;
    // A placement (k, o) relative to the first member joins the hit when the second member has
    // a hit with k at o - d. It is found from either member's ordered list: from the first's as
    // (k, o) with (k, o - d) in the second's, or from the second's as (k, o - d) with (k, o) in
    // the first's. Lists of similar length are walked together in one pass; a molecule far longer
    // than the others has a far longer list, and that one is searched by halving instead, once
    // per key of the shorter one.
    const std::vector<std::uint64_t>& ofFirst = (*m_partners)[hit.first];
    const std::vector<std::uint64_t>& ofSecond = (*m_partners)[hit.second];
    const bool fromSecond = ofFirst.size() > kWalkRatio * ofSecond.size();
    const std::vector<std::uint64_t>& walked = fromSecond ? ofSecond : ofFirst;
    const std::vector<std::uint64_t>& searched = fromSecond ? ofFirst : ofSecond;
    const int other = fromSecond ? hit.first : hit.second;
    // What turns an offset of the walked list into one of the searched list.
    const std::int32_t shift = fromSecond ? hit.offset : -hit.offset;
    const bool halving = searched.size() > kWalkRatio * walked.size();
    auto next = searched.begin();
    for (std::uint64_t key : walked) {
        const int molecule = static_cast<int>(key >> 32);
        if (molecule == other)
            continue;
        const std::int32_t offset = static_cast<std::int32_t>(std::uint32_t(key) ^ 0x80000000u);
        const std::uint64_t wanted = PartnerKey(molecule, offset + shift);
        if (halving) {
            next = std::lower_bound(next, searched.end(), wanted);
        } else {
            while (next != searched.end() && *next < wanted)
                ++next;
        }
        if (next == searched.end())
            break;
        if (*next != wanted)
            continue;
        const std::int32_t relative = fromSecond ? offset + hit.offset : offset;
        (molecule > hit.second ? m_placements : excluded).push_back({molecule, relative});
    }
    m_candidateCount = static_cast<int>(m_placements.size());
    m_placements.insert(m_placements.end(), excluded.begin(), excluded.end());
}

std::size_t CDiagonalExpander::BytesOf(const CSimDiag& diagonal) {
    constexpr std::size_t kAllocationOverhead = 16;
    return sizeof(CSimDiag) + 2 * kAllocationOverhead +
           diagonal.members.size() * (sizeof(std::uint16_t) + sizeof(std::int32_t));
}

bool CDiagonalExpander::Joins(const CPlacement& a, const CPlacement& b) const {
    return a.molecule != b.molecule &&
           m_masks.Has(a.molecule, b.molecule, static_cast<long>(b.offset) - a.offset);
}

std::optional<bool> CDiagonalExpander::SomeExcludedJoinsEveryCandidate() const {
    const auto candidates = m_placements.begin() + m_candidateCount;
    for (auto excluded = candidates; excluded != m_placements.end(); ++excluded) {
        if (IsCheckDue(excluded - candidates) && (*m_shouldAbort)())
            return std::nullopt;
        if (std::all_of(m_placements.begin(), candidates,
                        [&](const CPlacement& candidate) { return Joins(*excluded, candidate); }))
            return true;
    }
    return false;
}

bool CDiagonalExpander::BuildAdjacency() {
    const std::size_t count = m_placements.size();
    m_adjacency.assign(count * m_words, 0);
    for (std::size_t u = 0; u < count; ++u) {
        if (IsCheckDue(u) && (*m_shouldAbort)())
            return false;
        for (std::size_t v = u + 1; v < count; ++v) {
            if (!Joins(m_placements[u], m_placements[v]))
                continue;
            m_adjacency[u * m_words + v / 64] |= std::uint64_t{1} << (v % 64);
            m_adjacency[v * m_words + u / 64] |= std::uint64_t{1} << (u % 64);
        }
    }
    return true;
}

bool CDiagonalExpander::Search(std::vector<int>& clique, CVertexSet candidates,
                               CVertexSet excluded) {
    if ((*m_shouldAbort)())
        return false;
    if (IsEmpty(candidates)) {
        if (IsEmpty(excluded))
            Report(clique);
        return true;
    }
    // Even taking every candidate would leave the diagonal too small.
    if (static_cast<int>(clique.size()) + 2 + CountOf(candidates) < m_minSequences)
        return true;

    const std::uint64_t* pivotNeighbours =
        &m_adjacency[ChoosePivot(candidates, excluded) * m_words];
    CVertexSet branches(m_words);
    for (std::size_t w = 0; w < m_words; ++w)
        branches[w] = candidates[w] & ~pivotNeighbours[w];

    bool ok = true;
    ForEach(branches, [&](int v) {
        if (!ok)
            return;
        const std::uint64_t* neighbours = &m_adjacency[v * m_words];
        CVertexSet nextCandidates(m_words);
        CVertexSet nextExcluded(m_words);
        for (std::size_t w = 0; w < m_words; ++w) {
            nextCandidates[w] = candidates[w] & neighbours[w];
            nextExcluded[w] = excluded[w] & neighbours[w];
        }
        clique.push_back(v);
        ok = Search(clique, std::move(nextCandidates), std::move(nextExcluded));
        clique.pop_back();
        candidates[v / 64] &= ~(std::uint64_t{1} << (v % 64));
        excluded[v / 64] |= std::uint64_t{1} << (v % 64);
    });
    return ok;
}

int CDiagonalExpander::ChoosePivot(const CVertexSet& candidates, const CVertexSet& excluded) const {
    int pivot = -1;
    int best = -1;
    auto consider = [&](int u) {
        const std::uint64_t* neighbours = &m_adjacency[u * m_words];
        int shared = 0;
        for (std::size_t w = 0; w < m_words; ++w)
            shared += std::popcount(candidates[w] & neighbours[w]);
        if (shared > best) {
            best = shared;
            pivot = u;
        }
    };
    ForEach(candidates, consider);
    ForEach(excluded, consider);
    return pivot;
}

void CDiagonalExpander::Report(const std::vector<int>& clique) {
    if (static_cast<int>(clique.size()) + 2 < m_minSequences)
        return;
    std::vector<CPlacement> others;
    for (int v : clique)
        others.push_back(m_placements[v]);
    std::sort(others.begin(), others.end(),
              [](const CPlacement& a, const CPlacement& b) { return a.molecule < b.molecule; });
    CSimDiag diagonal(m_hit);
    for (const CPlacement& placement : others)
        diagonal.Append(placement.molecule, placement.offset);
    m_heldBytes += BytesOf(diagonal);
    m_found.push_back(std::move(diagonal));
}
