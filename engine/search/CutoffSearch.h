#pragma once
// The search for the lowest cutoff at which a search fits, over a test that is dear to run: a
// guess first, then steps that double away from it towards the boundary (downwards after two
// single steps), then halving the gap. A good guess costs two tests (it and the one below it).

#include <functional>
#include <optional>

// Whether a search with this cutoff fits; nothing when the search for a cutoff must stop.
using CFitsTest = std::function<std::optional<bool>(int cutoff)>;

// The lowest cutoff above `failing` (known not to fit) that fits, assuming every cutoff above
// one that fits fits too; `guess` (> failing) is tested first. -1 when no cutoff fits, nothing
// when the test said to stop.
std::optional<int> LowestFittingCutoff(int failing, int guess, const CFitsTest& fits);
