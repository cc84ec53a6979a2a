#pragma once
// A set of member indices 0 .. 64 * Words - 1 held in a fixed number of 64-bit words, so that a
// scan of a diagonal of up to 64 members works on single words, and a wider one on as many
// words as its members need.

#include <array>
#include <bit>
#include <cstdint>

template <int Words>
class CMemberSet {
  public:
    static constexpr int kCapacity = 64 * Words;

    static CMemberSet Single(int member) {
        CMemberSet set;
        set.Add(member);
        return set;
    }

    void Add(int member) { m_words[member >> 6] |= Bit(member); }
    void Remove(int member) { m_words[member >> 6] &= ~Bit(member); }
    bool Contains(int member) const { return (m_words[member >> 6] & Bit(member)) != 0; }

    bool IsEmpty() const {
        for (std::uint64_t word : m_words) {
            if (word != 0)
                return false;
        }
        return true;
    }
    int Count() const {
        int count = 0;
        for (std::uint64_t word : m_words)
            count += std::popcount(word);
        return count;
    }
    // The smallest member; -1 for an empty set.
    int Lowest() const {
        for (int w = 0; w < Words; ++w) {
            if (m_words[w] != 0)
                return 64 * w + std::countr_zero(m_words[w]);
        }
        return -1;
    }
    // Whether the set holds more than one member.
    bool HasSeveral() const {
        int seen = 0;
        for (std::uint64_t word : m_words) {
            if (word == 0)
                continue;
            if ((word & (word - 1)) != 0 || ++seen > 1)
                return true;
        }
        return false;
    }
    bool Intersects(const CMemberSet& other) const {
        for (int w = 0; w < Words; ++w) {
            if ((m_words[w] & other.m_words[w]) != 0)
                return true;
        }
        return false;
    }
    CMemberSet& operator|=(const CMemberSet& other) {
        for (int w = 0; w < Words; ++w)
            m_words[w] |= other.m_words[w];
        return *this;
    }
    // The members of this set that `other` lacks.
    CMemberSet Without(const CMemberSet& other) const {
        CMemberSet rest;
        for (int w = 0; w < Words; ++w)
            rest.m_words[w] = m_words[w] & ~other.m_words[w];
        return rest;
    }
    // Removes the smallest member and returns it; -1 for an empty set.
    int TakeLowest() {
        for (int w = 0; w < Words; ++w) {
            if (m_words[w] != 0) {
                const int member = 64 * w + std::countr_zero(m_words[w]);
                m_words[w] &= m_words[w] - 1;
                return member;
            }
        }
        return -1;
    }
    // Calls visit(member) for every member in increasing order.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (int w = 0; w < Words; ++w) {
            for (std::uint64_t word = m_words[w]; word != 0; word &= word - 1)
                visit(64 * w + std::countr_zero(word));
        }
    }
    bool operator==(const CMemberSet&) const = default;

  private:
    static std::uint64_t Bit(int member) { return std::uint64_t{1} << (member & 63); }

    std::array<std::uint64_t, Words> m_words{};
};
