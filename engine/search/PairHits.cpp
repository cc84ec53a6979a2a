#include "search/PairHits.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

CPairHits::CPairHits(int molecules) : m_count(std::max(molecules, 0)) {
    // Every pair gets its entry: reserved at once, the index never holds a second copy of itself
    // while it grows.
    m_ends.reserve(PairCount() + 1);
    m_ends.push_back(0);
}

std::size_t CPairHits::IndexBytes(int molecules) {
    const int count = std::max(molecules, 0);
    return (PairsBefore(count, count) + 1) * sizeof(std::uint32_t);
}

std::pair<int, int> CPairHits::PairAt(std::size_t k) const {
    // Row a starts at pair a (2n - a - 1) / 2: the largest a whose start is at most k solves a
    // quadratic. The double's estimate is exact but for rounding, which the steps mend.
    const double last = 2.0 * m_count - 1;
    const double root = std::sqrt(std::max(0.0, last * last - 8.0 * static_cast<double>(k)));
    int a = std::clamp(static_cast<int>((last - root) / 2), 0, std::max(m_count - 2, 0));
    while (a > 0 && RowStart(a) > k)
        --a;
    while (a + 2 < m_count && RowStart(a + 1) <= k)
        ++a;
    return {a, a + 1 + static_cast<int>(k - RowStart(a))};
}

void CPairHits::Append(std::span<const std::int32_t> offsets) {
    if (FilledPairs() >= PairCount())
        throw std::length_error("hit offsets for more pairs than the molecules have");
    if (!Fits(offsets.size()))
        throw std::length_error("more hit offsets than the pair index can address");
    m_offsets.insert(m_offsets.end(), offsets.begin(), offsets.end());
    m_ends.push_back(static_cast<std::uint32_t>(m_offsets.size()));
}
