// The placements that can join a hit, found from partner lists of very different lengths: one
// long molecule holds 200 copies of the place where twenty short ones meet each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "engine/PairHitsOf.h"
#include "search/DiagonalExpansion.h"
#include "search/HitMasks.h"

namespace {

constexpr int kShorts = 20;
constexpr int kStretches = 200;
constexpr int kShortLength = 30;
constexpr int kLongLength = kStretches * 100 + kShorts;

// Molecule `longIndex` is the long one. At stretch m the short s (numbered in molecule order
// without the long one) starts at residue m * 100 + s of the long molecule, so every two short
// ones face each other at offset s - t, and all twenty-one molecules make one diagonal per
// stretch.
struct CLayout {
    int longIndex;
    int count = kShorts + 1;

    int ShortNumber(int molecule) const { return molecule < longIndex ? molecule : molecule - 1; }
    // Where `molecule` sits relative to the long one at stretch m.
    int Placement(int molecule, int m) const {
        return molecule == longIndex ? 0 : -(m * 100 + ShortNumber(molecule));
    }
    int Offset(int a, int b, int m) const { return Placement(b, m) - Placement(a, m); }
};

void ExpectOneDiagonalPerStretch(const CLayout& layout) {
    std::vector<int> lengths(layout.count, kShortLength);
    lengths[layout.longIndex] = kLongLength;
    CHitMasks masks(lengths);
    const CPairHits pairOffsets = PairHitsOf(layout.count, [&](int a, int b) {
        const bool withLong = a == layout.longIndex || b == layout.longIndex;
        std::vector<std::int32_t> offsets;
        for (int m = 0; m < (withLong ? kStretches : 1); ++m)
            offsets.push_back(layout.Offset(a, b, m));
        std::sort(offsets.begin(), offsets.end());
        for (std::int32_t d : offsets)
            masks.Add(a, b, d);
        return offsets;
    });
    std::atomic<std::size_t> held{0};
    CDiagonalExpander expander(masks, pairOffsets, 2, held);
    const std::function<bool()> goOn = [] { return false; };
    for (int m = 0; m < kStretches; m += 37) {
        std::vector<CSimDiag> kept;
        ASSERT_TRUE(expander.Expand({0, 1, layout.Offset(0, 1, m)}, goOn, kept));
        CSimDiag expected;
        for (int t = 0; t < layout.count; ++t)
            expected.Append(t, layout.Offset(0, t, m));
        ASSERT_EQ(kept.size(), 1u) << layout.longIndex << " " << m;
        EXPECT_EQ(kept[0], expected) << layout.longIndex << " " << m;
    }
}

TEST(DiagonalExpansion, ALongFirstMemberFindsThePlacementsFromTheShortOnesList) {
    ExpectOneDiagonalPerStretch({0});
}

TEST(DiagonalExpansion, ALongSecondMemberIsSearchedForTheShortOnesPlacements) {
    ExpectOneDiagonalPerStretch({1});
}

}  // namespace
