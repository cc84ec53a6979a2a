#pragma once
// The program's 216-colour cube: every combination of six channel levels, red varying slowest
// and blue fastest, as stored colour values (red in the low byte).

#include <cstdint>
#include <vector>

inline constexpr int kColourCubeLevels = 6;
inline constexpr int kColourCubeStep = 51;

std::vector<std::uint32_t> ColourCube();

// How the block colour page lists a cube entry: the complement of (window colour xor entry),
// kept to 24 bits, so that on a white window the entries appear as they are.
std::uint32_t ListedCubeColour(std::uint32_t windowColour, std::uint32_t entry);
