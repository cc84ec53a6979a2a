#pragma once
// Which pairs of molecules have a hit at which offset: per molecule a, entry d holds bit b when
// molecules a and b have a hit at offset d = (position in b) - (position in a). An entry is as
// many 64-bit words as the search has molecules to tell apart; a search of up to 64 molecules has
// one word per entry, and its lookups need no division.
//
// Molecule a keeps the entries of the offsets its own length allows, -(length - 1) to
// length - 1. A hit of a and b lies within the entries of the longer of the two, so a lookup
// that falls outside a's entries reads b's. The masks thus grow with the summed lengths, not
// with the molecules times the longest: one long molecule among many short ones costs little.

#include <cstdint>
#include <vector>

class CHitMasks {
  public:
    explicit CHitMasks(const std::vector<int>& lengths) : m_words(WordsFor(lengths.size())) {
        std::size_t entries = 0;
        for (int length : lengths) {
            const long reach = static_cast<long>(length) - 1;
            const unsigned long count = length > 0 ? 2 * static_cast<unsigned long>(reach) + 1 : 0;
            m_ranges.push_back({entries + reach, reach, count});
            entries += count;
        }
        m_masks.assign(entries * m_words, 0);
    }

    // The 64-bit words an entry needs for `moleculeCount` molecules (at least one).
    static std::size_t WordsFor(std::size_t moleculeCount) {
        return moleculeCount <= 64 ? 1 : (moleculeCount + 63) / 64;
    }
    // The bytes of the masks of molecules of these lengths.
    static std::uint64_t BytesFor(const std::vector<std::size_t>& lengths) {
        std::uint64_t entries = 0;
        for (std::size_t length : lengths)
            entries += length > 0 ? 2 * static_cast<std::uint64_t>(length) - 1 : 0;
        return entries * WordsFor(lengths.size()) * sizeof(std::uint64_t);
    }

    // Records a hit of a and b at offset d (-(length of a) < d < length of b).
    void Add(int a, int b, int d) {
        if (Within(a, d))
            m_masks[Index(a, d, b)] |= Bit(b);
        if (Within(b, -d))
            m_masks[Index(b, -d, a)] |= Bit(a);
    }
    // Whether a and b have a hit at offset d; false for offsets no hit of theirs can have.
    bool Has(int a, int b, long d) const {
        if (Within(a, d))
            return (m_masks[Index(a, d, b)] & Bit(b)) != 0;
        return Within(b, -d) && (m_masks[Index(b, -d, a)] & Bit(a)) != 0;
    }
    std::size_t Bytes() const { return m_masks.size() * sizeof(std::uint64_t); }

  private:
    struct CRange {
        std::size_t centre;   // the entry of offset 0
        long reach;           // length - 1: offsets -reach .. reach
        unsigned long count;  // 2 * reach + 1, and 0 for an empty molecule
    };

    static std::uint64_t Bit(int b) { return std::uint64_t{1} << (b & 63); }
    bool Within(int a, long d) const {
        const CRange& range = m_ranges[a];
        return static_cast<unsigned long>(d + range.reach) < range.count;
    }
    // The word of entry d of molecule a that holds bit b.
    std::size_t Index(int a, long d, int b) const {
        const std::size_t entry = m_ranges[a].centre + d;
        return m_words == 1 ? entry : entry * m_words + (b >> 6);
    }

    std::size_t m_words;
    std::vector<CRange> m_ranges;
    std::vector<std::uint64_t> m_masks;
};
