#pragma once
// Which pairs of molecules have a hit at which offset: per molecule a, entry L + d holds bit b
// when molecules a and b have a hit at offset d = (position in b) - (position in a). An entry is
// as many 64-bit words as the search has molecules to tell apart; a search of up to 64 molecules
// has one word per entry, and its lookups need no division.

#include <cstdint>
#include <vector>

class CHitMasks {
  public:
    CHitMasks(int moleculeCount, int longest)
        : m_longest(longest),
          m_entries(2 * static_cast<std::size_t>(longest) + 1),
          m_words(WordsFor(moleculeCount)),
          m_masks(moleculeCount * m_entries * m_words, 0) {}

    // The 64-bit words an entry needs for `moleculeCount` molecules (at least one).
    static std::size_t WordsFor(std::size_t moleculeCount) {
        return moleculeCount <= 64 ? 1 : (moleculeCount + 63) / 64;
    }

    int Longest() const { return m_longest; }
    // Records a hit of a and b at offset d in both directions.
    void Add(int a, int b, int d) {
        m_masks[Index(a, m_longest + d, b)] |= Bit(b);
        m_masks[Index(b, m_longest - d, a)] |= Bit(a);
    }
    // Whether a and b have a hit at offset d; false for offsets outside the masks.
    bool Has(int a, int b, long d) const {
        const long p = m_longest + d;
        return p >= 0 && p < static_cast<long>(m_entries) && (m_masks[Index(a, p, b)] & Bit(b));
    }

  private:
    static std::uint64_t Bit(int b) { return std::uint64_t{1} << (b & 63); }
    // The word of entry p of molecule a that holds bit b.
    std::size_t Index(int a, long p, int b) const {
        const std::size_t entry = a * m_entries + p;
        return m_words == 1 ? entry : entry * m_words + (b >> 6);
    }

    int m_longest;
    std::size_t m_entries;
    std::size_t m_words;
    std::vector<std::uint64_t> m_masks;
};
