#pragma once
// Molecules whose sequences copy an earlier one. Each copy can stand in for any other, so copies
// multiply what an exact search keeps; a search that runs out of room names them, and a search
// may leave the later copies out.

#include <string>
#include <string_view>
#include <vector>

// For each sequence, the index of the first earlier sequence with the same letters (case aside,
// as the matrices read them), else -1. Empty sequences copy nothing: they take part in no block.
// Linear in the letters: sequences are grouped by a hash and compared only within a group.
std::vector<int> FindIdenticalSequences(const std::vector<std::string_view>& sequences);

// How many sequences copy an earlier one.
int CountCopies(const std::vector<int>& copyOf);

// The copies by the molecule they copy, "c1, c2 and c3 are copies of c0; c5 is a copy of c4",
// with at most a few names per group and a few groups, the rest counted.
std::string DescribeCopies(const std::vector<int>& copyOf, const std::vector<std::string>& names);
