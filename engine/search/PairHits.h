#pragma once
// The hit offsets of every pair of molecules a < b of a search, in one array. The pairs follow
// one another in the order (0, 1), (0, 2), ..., (0, n - 1), (1, 2), ..., the order in which the
// pairwise comparisons hand them over, and each pair's offsets ascend. One 32-bit entry per pair
// locates them: a search of 4,096 molecules has 8.4 million pairs, most of them without a hit,
// and a list of its own per pair would cost more than all of their hits.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class CPairHits {
  public:
    // The offsets of all pairs together: the index holds 32-bit positions.
    static constexpr std::size_t kMaxOffsets = std::numeric_limits<std::uint32_t>::max();

    // A store for the pairs of `molecules` molecules, none of them handed over yet.
    explicit CPairHits(int molecules = 0);

    int MoleculeCount() const { return m_count; }
    // n (n - 1) / 2.
    std::size_t PairCount() const { return PairsBefore(m_count, m_count); }
    // The pair of number k (below PairCount()) in the order above, and the number of pair a < b.
    std::pair<int, int> PairAt(std::size_t k) const;
    std::size_t PairNumber(int a, int b) const { return RowStart(a) + (b - a - 1); }
    // The bytes of the index of a search of `molecules` molecules, before any hit.
    static std::size_t IndexBytes(int molecules);

    // How many pairs were handed over so far.
    std::size_t FilledPairs() const { return m_ends.size() - 1; }
    // Whether `count` more offsets fit the index.
    bool Fits(std::size_t count) const { return count <= kMaxOffsets - m_offsets.size(); }
    // Stores the ascending offsets of the next pair, PairAt(FilledPairs()). Throws
    // std::length_error when every pair is filled or the offsets do not fit.
    void Append(std::span<const std::int32_t> offsets);

    // The offsets of pair a < b, ascending; empty for a pair not handed over.
    std::span<const std::int32_t> Offsets(int a, int b) const {
        const std::size_t pair = PairNumber(a, b);
        if (pair >= FilledPairs())
            return {};
        return std::span<const std::int32_t>(m_offsets).subspan(m_ends[pair],
                                                                m_ends[pair + 1] - m_ends[pair]);
    }
    // The position among all offsets of pair a < b's hit at `offset`; nothing without that hit.
    // Inline: the block scan asks for every member pair of every diagonal.
    std::optional<std::size_t> Find(int a, int b, std::int32_t offset) const {
        const std::size_t pair = PairNumber(a, b);
        if (pair >= FilledPairs())
            return std::nullopt;
        const auto end = m_offsets.begin() + m_ends[pair + 1];
        const auto found = std::lower_bound(m_offsets.begin() + m_ends[pair], end, offset);
        if (found == end || *found != offset)
            return std::nullopt;
        return static_cast<std::size_t>(found - m_offsets.begin());
    }
    // All the offsets stored.
    std::size_t Size() const { return m_offsets.size(); }

  private:
    // The pairs of `count` molecules whose lower member is below a: the number of the first pair
    // of a as the lower member.
    static std::size_t PairsBefore(int a, int count) {
        const std::size_t rows = static_cast<std::size_t>(a);
        return rows * (2 * static_cast<std::size_t>(count) - rows - 1) / 2;
    }
    std::size_t RowStart(int a) const { return PairsBefore(a, m_count); }

    int m_count;
    // Pair p's offsets are m_offsets[m_ends[p] .. m_ends[p + 1]) for the pairs handed over.
    std::vector<std::uint32_t> m_ends;
    std::vector<std::int32_t> m_offsets;
};
