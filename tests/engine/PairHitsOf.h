#pragma once
// A store of hit offsets made by hand: offsetsOf(a, b) gives the ascending offsets of pair a < b.

#include <cstdint>
#include <vector>

#include "search/PairHits.h"

template <class OffsetsOf>
CPairHits PairHitsOf(int molecules, OffsetsOf offsetsOf) {
    CPairHits hits(molecules);
    for (std::size_t k = 0; k < hits.PairCount(); ++k) {
        const auto [a, b] = hits.PairAt(k);
        const std::vector<std::int32_t> offsets = offsetsOf(a, b);
        hits.Append(offsets);
    }
    return hits;
}
