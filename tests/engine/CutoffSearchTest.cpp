// The search for the lowest cutoff that fits, over a test whose boundary the test knows: the
// answer for every guess, how many cutoffs it tries, and stopping.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "search/CutoffSearch.h"

namespace {

// Fits from `boundary` on, and records the cutoffs tried.
struct CBoundary {
    int boundary;
    std::vector<int> tried;
    CFitsTest Test() {
        return [this](int cutoff) -> std::optional<bool> {
            tried.push_back(cutoff);
            return cutoff >= boundary;
        };
    }
};

TEST(CutoffSearch, EveryGuessFindsTheBoundaryAndTriesEachCutoffOnce) {
    for (int boundary : {2, 3, 17, 45, 1000}) {
        for (int guess = 2; guess <= 1100; guess += guess < 60 ? 1 : 97) {
            CBoundary fits{boundary, {}};
            EXPECT_EQ(LowestFittingCutoff(1, guess, fits.Test()), boundary)
                << boundary << " " << guess;
            EXPECT_EQ(fits.tried.front(), guess);
            EXPECT_EQ(std::set<int>(fits.tried.begin(), fits.tried.end()).size(),
                      fits.tried.size());
            // The boundary and the cutoff below it (unless that one is known) are both tried.
            EXPECT_NE(std::find(fits.tried.begin(), fits.tried.end(), boundary), fits.tried.end());
            if (boundary - 1 > 1) {
                EXPECT_NE(std::find(fits.tried.begin(), fits.tried.end(), boundary - 1),
                          fits.tried.end());
            }
        }
    }
}

TEST(CutoffSearch, AGoodGuessCostsTwoTestsAndAFarOneOnlyItsLogarithm) {
    CBoundary exact{45, {}};
    EXPECT_EQ(LowestFittingCutoff(40, 45, exact.Test()), 45);
    EXPECT_EQ(exact.tried, std::vector<int>({45, 44}));

    CBoundary aboveByOne{45, {}};
    EXPECT_EQ(LowestFittingCutoff(1, 46, aboveByOne.Test()), 45);
    EXPECT_EQ(aboveByOne.tried, std::vector<int>({46, 45, 44}));
    CBoundary aboveByTwo{45, {}};
    EXPECT_EQ(LowestFittingCutoff(1, 47, aboveByTwo.Test()), 45);
    EXPECT_EQ(aboveByTwo.tried, std::vector<int>({47, 46, 45, 43, 44}));
    CBoundary aboveByMany{45, {}};
    EXPECT_EQ(LowestFittingCutoff(1, 1000, aboveByMany.Test()), 45);
    EXPECT_LE(aboveByMany.tried.size(), 21u);

    CBoundary belowByOne{45, {}};
    EXPECT_EQ(LowestFittingCutoff(1, 44, belowByOne.Test()), 45);
    EXPECT_EQ(belowByOne.tried, std::vector<int>({44, 45}));

    // From the failed cutoff up, as without a guess: 2, 3, 5, 9, 17, 33, 65, then halving.
    CBoundary far{45, {}};
    EXPECT_EQ(LowestFittingCutoff(1, 2, far.Test()), 45);
    EXPECT_LE(far.tried.size(), 13u);
}

TEST(CutoffSearch, AStoppedTestEndsTheSearchWithNothing) {
    for (int stopAt : {1, 2, 3, 5}) {
        int calls = 0;
        const CFitsTest stopping = [&](int cutoff) -> std::optional<bool> {
            if (++calls == stopAt)
                return std::nullopt;
            return cutoff >= 30;
        };
        EXPECT_EQ(LowestFittingCutoff(1, 20, stopping), std::nullopt) << stopAt;
        EXPECT_EQ(calls, stopAt);
    }
}

TEST(CutoffSearch, NothingFitsUpToTheLargestCutoff) {
    std::vector<int> tried;
    const CFitsTest none = [&](int cutoff) -> std::optional<bool> {
        tried.push_back(cutoff);
        return false;
    };
    EXPECT_EQ(LowestFittingCutoff(1, 2, none), -1);
    EXPECT_LE(tried.size(), 34u);
    EXPECT_EQ(tried.back(), INT_MAX);
    // Only the largest cutoff fits.
    CBoundary last{INT_MAX, {}};
    EXPECT_EQ(LowestFittingCutoff(1, 2, last.Test()), INT_MAX);
}

}  // namespace
