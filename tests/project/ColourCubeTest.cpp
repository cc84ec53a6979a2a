#include <gtest/gtest.h>

#include <set>

#include "layout/ColourCube.h"

namespace {

TEST(ColourCube, SixLevelsPerChannelRedSlowest) {
    const std::vector<std::uint32_t> cube = ColourCube();
    ASSERT_EQ(cube.size(), 216u);
    EXPECT_EQ(std::set<std::uint32_t>(cube.begin(), cube.end()).size(), 216u);
    EXPECT_EQ(cube.front(), 0x000000u);
    EXPECT_EQ(cube[1], 0x330000u);    // blue 51 (blue is the high byte)
    EXPECT_EQ(cube[6], 0x003300u);    // green 51
    EXPECT_EQ(cube[36], 0x000033u);   // red 51
    EXPECT_EQ(cube[215], 0xFFFFFFu);
    for (std::uint32_t colour : cube) {
        for (int shift : {0, 8, 16}) {
            EXPECT_EQ(((colour >> shift) & 0xFF) % 51, 0u) << std::hex << colour;
        }
    }
}

TEST(ColourCube, ListedColoursFollowTheWindowColour) {
    // On a white window an entry is listed as it is; on black as its complement.
    for (std::uint32_t entry : {0x000000u, 0x3366CCu, 0xFFFFFFu}) {
        EXPECT_EQ(ListedCubeColour(0xFFFFFF, entry), entry);
        EXPECT_EQ(ListedCubeColour(0x000000, entry), ~entry & 0xFFFFFF);
    }
    // Only 24 bits are kept, whatever the flag byte of the window colour.
    EXPECT_EQ(ListedCubeColour(0x01FFFFFF, 0x336699), 0x336699u);
}

}  // namespace
