#include "search/IdenticalSequences.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

// Names listed per group, and groups listed, before the rest is only counted.
constexpr std::size_t kListedNames = 8;
constexpr std::size_t kListedGroups = 8;

char Folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// FNV-1a over the folded letters.
std::uint64_t FoldedHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(Folded(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool SameFolded(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Folded(x) == Folded(y); });
}

// "a", "a and b", "a, b and c", or with more names than listed "a, b, ... and 5 more".
std::string NameList(const std::vector<std::string>& names) {
    const std::size_t listed = names.size() > kListedNames ? kListedNames - 1 : names.size();
    std::string text;
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    if (listed < names.size())
        text += " and " + std::to_string(names.size() - listed) + " more";
    return text;
}

}  // namespace

std::vector<int> FindIdenticalSequences(const std::vector<std::string_view>& sequences) {
    std::vector<int> copyOf(sequences.size(), -1);
    // The first sequence of each kind, by hash; collisions of different kinds share a list.
    std::unordered_map<std::uint64_t, std::vector<int>> firsts;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        if (sequences[i].empty())
            continue;
        std::vector<int>& kinds = firsts[FoldedHash(sequences[i])];
        const auto same = std::find_if(kinds.begin(), kinds.end(), [&](int first) {
            return SameFolded(sequences[first], sequences[i]);
        });
        if (same != kinds.end())
            copyOf[i] = *same;
        else
            kinds.push_back(static_cast<int>(i));
    }
    return copyOf;
}

int CountCopies(const std::vector<int>& copyOf) {
    return static_cast<int>(
        std::count_if(copyOf.begin(), copyOf.end(), [](int first) { return first >= 0; }));
}

std::string DescribeCopies(const std::vector<int>& copyOf, const std::vector<std::string>& names) {
    // Groups in the order of the molecules they copy.
    std::map<int, std::vector<std::string>> groups;
    for (std::size_t i = 0; i < copyOf.size(); ++i) {
        if (copyOf[i] >= 0)
            groups[copyOf[i]].push_back(names[i]);
    }
    std::string text;
    std::size_t listed = 0;
    for (const auto& [first, copies] : groups) {
        if (listed == kListedGroups) {
            text +=
                "; and the copies of " + std::to_string(groups.size() - listed) + " more molecules";
            break;
        }
        if (listed++ > 0)
            text += "; ";
        text += NameList(copies) + (copies.size() == 1 ? " is a copy of " : " are copies of ") +
                names[first];
    }
    return text;
}
