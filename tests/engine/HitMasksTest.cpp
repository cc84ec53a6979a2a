// The hit masks against a plain set of hits: every offset a pair can have, and the offsets
// around them, for molecules of very different lengths, empty ones and one-residue ones among
// them, in searches of one mask word and of several.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "search/HitMasks.h"

namespace {

void ExpectSameAsSet(const std::vector<int>& lengths, unsigned seed) {
    std::mt19937 random(seed);
    CHitMasks masks(lengths);
    std::set<std::tuple<int, int, int>> hits;  // (a, b, d) with a < b
    const int count = static_cast<int>(lengths.size());
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count; ++b) {
            for (int d = 1 - lengths[a]; d < lengths[b]; ++d) {
                if (random() % 3 == 0) {
                    masks.Add(a, b, d);
                    hits.insert({a, b, d});
                }
            }
        }
    }
    int checked = 0;
    for (int a = 0; a < count; ++a) {
        for (int b = 0; b < count; ++b) {
            if (a == b)
                continue;
            for (long d = -lengths[a] - 2; d <= lengths[b] + 2; ++d) {
                const bool expected = a < b ? hits.count({a, b, static_cast<int>(d)}) > 0
                                            : hits.count({b, a, static_cast<int>(-d)}) > 0;
                ASSERT_EQ(masks.Has(a, b, d), expected) << a << " " << b << " " << d;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    std::vector<std::size_t> sizes(lengths.begin(), lengths.end());
    EXPECT_EQ(masks.Bytes(), CHitMasks::BytesFor(sizes));
}

TEST(HitMasks, ShortAndLongMoleculesFindTheirHitsFromEitherSide) {
    ExpectSameAsSet({5, 1, 0, 40, 3, 3, 17, 0, 2}, 1);
}

TEST(HitMasks, ManyWordsPerEntryFindTheirHitsFromEitherSide) {
    std::vector<int> lengths;
    for (int i = 0; i < 150; ++i)
        lengths.push_back(i % 7 == 0 ? 0 : (i * 13) % 9 + 1);
    lengths[77] = 60;
    ExpectSameAsSet(lengths, 2);
}

// One molecule of 100,000 residues among 500 of 300: the masks hold the summed lengths twice
// over, instead of every molecule over the longest one's offsets (about 6.4 GB).
TEST(HitMasks, OneLongMoleculeAmongManyShortOnesCostsItsOwnLength) {
    std::vector<std::size_t> lengths(500, 300);
    lengths.push_back(100000);
    const std::uint64_t entries = 500 * 599 + 199999;
    EXPECT_EQ(CHitMasks::BytesFor(lengths), entries * 8 * sizeof(std::uint64_t));
    EXPECT_LT(CHitMasks::BytesFor(lengths), std::uint64_t{40} << 20);
    EXPECT_EQ(CHitMasks::BytesFor(std::vector<std::size_t>{0, 0}), 0u);
}

}  // namespace
