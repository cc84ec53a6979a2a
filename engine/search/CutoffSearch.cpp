#include "search/CutoffSearch.h"

#include <algorithm>
#include <climits>

std::optional<int> LowestFittingCutoff(int failing, int guess, const CFitsTest& fits) {
    int fitting = -1;
    // Records the answer for `cutoff`; false when the search must stop.
    auto test = [&](long long cutoff) {
        const std::optional<bool> answer = fits(static_cast<int>(cutoff));
        if (answer)
            (*answer ? fitting : failing) = static_cast<int>(cutoff);
        return answer.has_value();
    };
    if (!test(guess))
        return std::nullopt;
    if (fitting < 0) {
        // Upwards; a cutoff above the best score any pair can reach finds no hit, and fits.
        for (long long step = 1; fitting < 0 && failing < INT_MAX; step *= 2) {
            if (!test(std::min<long long>(failing + step, INT_MAX)))
                return std::nullopt;
        }
        if (fitting < 0)
            return -1;
    } else {
        // Downwards, until a cutoff does not fit: a guess is often one or two too high, and a
        // cutoff that does not fit costs the most to test, so the first two steps are single.
        for (long long step = 1, taken = 0; fitting - step > failing;
             step = ++taken < 2 ? 1 : 2 * step) {
            const long long below = fitting - step;
            if (!test(below))
                return std::nullopt;
            if (fitting != below)
                break;
        }
    }
    while (fitting - failing > 1) {
        if (!test(failing + (fitting - failing) / 2))
            return std::nullopt;
    }
    return fitting;
}
