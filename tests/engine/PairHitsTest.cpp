// The store of hit offsets by pair: the numbering of the pairs, pairs without hits, pairs not
// handed over (a search stopped part way) and the limit of its 32-bit index.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "search/PairHits.h"

namespace {

using COffsets = std::vector<std::int32_t>;

COffsets ToVector(std::span<const std::int32_t> offsets) {
    return {offsets.begin(), offsets.end()};
}

}  // namespace

TEST(PairHits, PairsAreNumberedRowByRow) {
    for (int count : {2, 3, 7, 65}) {
        const CPairHits hits(count);
        std::size_t k = 0;
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b, ++k) {
                EXPECT_EQ(hits.PairAt(k), std::make_pair(a, b)) << count << " " << k;
                EXPECT_EQ(hits.PairNumber(a, b), k);
            }
        }
        EXPECT_EQ(hits.PairCount(), k);
    }
}

TEST(PairHits, TheRowsOfTheLargestSearchMeetWhereTheyShould) {
    // Where rounding of the estimate would show: the first and last pair of every row.
    constexpr int kCount = 4096;
    const CPairHits hits(kCount);
    EXPECT_EQ(hits.PairCount(), std::size_t{kCount} * (kCount - 1) / 2);
    for (int a = 0; a + 1 < kCount; ++a) {
        const std::size_t first = hits.PairNumber(a, a + 1);
        const std::size_t last = hits.PairNumber(a, kCount - 1);
        ASSERT_EQ(hits.PairAt(first), std::make_pair(a, a + 1));
        ASSERT_EQ(hits.PairAt(last), std::make_pair(a, kCount - 1));
    }
    EXPECT_EQ(hits.PairAt(hits.PairCount() - 1), std::make_pair(kCount - 2, kCount - 1));
}

TEST(PairHits, FewerThanTwoMoleculesHaveNoPairs) {
    for (int count : {0, 1}) {
        CPairHits hits(count);
        EXPECT_EQ(hits.PairCount(), 0u);
        EXPECT_EQ(hits.FilledPairs(), 0u);
        EXPECT_THROW(hits.Append({}), std::length_error);
    }
}

TEST(PairHits, EachPairFindsItsOwnOffsetsAmongAll) {
    // Pairs of 4 molecules in order: (0,1) (0,2) (0,3) (1,2) (1,3) (2,3).
    const std::vector<COffsets> perPair{{-3, 2}, {}, {5}, {}, {}, {-1, 0, 7}};
    CPairHits hits(4);
    for (const COffsets& offsets : perPair)
        hits.Append(offsets);
    EXPECT_EQ(hits.FilledPairs(), 6u);
    EXPECT_EQ(hits.Size(), 6u);
    EXPECT_THROW(hits.Append(COffsets{1}), std::length_error);

    EXPECT_EQ(ToVector(hits.Offsets(0, 1)), (COffsets{-3, 2}));
    EXPECT_TRUE(hits.Offsets(0, 2).empty());
    EXPECT_EQ(ToVector(hits.Offsets(0, 3)), (COffsets{5}));
    EXPECT_TRUE(hits.Offsets(1, 3).empty());
    EXPECT_EQ(ToVector(hits.Offsets(2, 3)), (COffsets{-1, 0, 7}));

    // Positions run through the pairs in order; a pair's other offsets and empty pairs find none.
    EXPECT_EQ(hits.Find(0, 1, -3), 0u);
    EXPECT_EQ(hits.Find(0, 1, 2), 1u);
    EXPECT_EQ(hits.Find(0, 3, 5), 2u);
    EXPECT_EQ(hits.Find(2, 3, -1), 3u);
    EXPECT_EQ(hits.Find(2, 3, 7), 5u);
    EXPECT_EQ(hits.Find(0, 1, 0), std::nullopt);
    EXPECT_EQ(hits.Find(0, 1, 5), std::nullopt);  // another pair's offset
    EXPECT_EQ(hits.Find(2, 3, 8), std::nullopt);  // past the last offset of all
    EXPECT_EQ(hits.Find(1, 2, 0), std::nullopt);
}

TEST(PairHits, PairsNotHandedOverHaveNoHits) {
    // A search stopped after its first two pairs.
    CPairHits hits(3);
    hits.Append(COffsets{4});
    hits.Append(COffsets{-2, 4});
    EXPECT_EQ(hits.FilledPairs(), 2u);
    EXPECT_EQ(ToVector(hits.Offsets(0, 2)), (COffsets{-2, 4}));
    EXPECT_TRUE(hits.Offsets(1, 2).empty());
    EXPECT_EQ(hits.Find(1, 2, 4), std::nullopt);
}

TEST(PairHits, TheIndexRefusesOffsetsItCannotAddress) {
    CPairHits hits(3);
    EXPECT_TRUE(hits.Fits(CPairHits::kMaxOffsets));
    EXPECT_FALSE(hits.Fits(CPairHits::kMaxOffsets + 1));
    hits.Append(COffsets{1, 2, 3});
    EXPECT_TRUE(hits.Fits(CPairHits::kMaxOffsets - 3));
    EXPECT_FALSE(hits.Fits(CPairHits::kMaxOffsets - 2));
}
