/*
 * Builds the 216 cube colours with each channel level times 51, so levels run from 0 to 255, and
 * maps an entry to how the colour page lists it.
 */
#include "layout/ColourCube.h"

std::vector<std::uint32_t> ColourCube() {
    std::vector<std::uint32_t> cube;
    cube.reserve(kColourCubeLevels * kColourCubeLevels * kColourCubeLevels);
    for (int red = 0; red < kColourCubeLevels; ++red) {
        for (int green = 0; green < kColourCubeLevels; ++green) {
            for (int blue = 0; blue < kColourCubeLevels; ++blue) {
                cube.push_back(static_cast<std::uint32_t>(red * kColourCubeStep) |
                               static_cast<std::uint32_t>(green * kColourCubeStep) << 8 |
                               static_cast<std::uint32_t>(blue * kColourCubeStep) << 16);
            }
        }
    }
    return cube;
}

std::uint32_t ListedCubeColour(std::uint32_t windowColour, std::uint32_t entry) {
    // On a white window, 0xFFFFFF xor the entry is its complement and ~ undoes it, so the entry
    // comes back unchanged.
    return ~(windowColour ^ entry) & 0xFFFFFF;
}
