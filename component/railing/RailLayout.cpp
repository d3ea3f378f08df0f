// Pure rules of the railing layout: post flags and rail-distance sums.
#include "component/railing/RailLayout.h"

namespace helko::railing {

// E.g. n 8, first 1, every 3 and last true: steps 1 and 4 come from the spacing and step 6 (= n -
// 2) from last, which gives flags for steps 1, 4 and 6.
std::vector<bool> PostFlags(int n, int first, int every, bool last) {
    std::vector<bool> flags;
    // With zero or one step the list stays empty, and the early return keeps flags.back() from
    // being called on an empty vector.
    if (n <= 1) return flags;
    flags.resize(static_cast<std::size_t>(n - 1), false);
    for (int i = 0; i < n - 1; ++i) {
        if (i < first) continue;
        // every 0: no division to make, so every step from first on carries a post
        flags[static_cast<std::size_t>(i)] = every == 0 || (i - first) % every == 0;
    }
    if (last) flags.back() = true;
    return flags;
}

std::vector<int> PostSteps(const std::vector<bool>& flags) {
    std::vector<int> steps;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) steps.push_back(static_cast<int>(i));
    return steps;
}

double SumFromTop(const std::vector<double>& d, int p) {
    const int m = static_cast<int>(d.size()) - 1;
    if (p == -1) p = m;
    double sum = 0;
    // The i <= m bound caps p, so a p past the end sums the whole list, and an empty list (m = -1)
    // gives 0.
    for (int i = 0; i <= p && i <= m; ++i) sum += d[static_cast<std::size_t>(i)];
    return sum;
}

double SumFromBottom(const std::vector<double>& d, int p) {
    const int m = static_cast<int>(d.size()) - 1;
    if (p == -1) p = 0;
    double sum = 0;
    // A p below zero other than -1 starts at index 0; a p past m leaves the loop empty.
    for (int i = p < 0 ? 0 : p; i <= m; ++i) sum += d[static_cast<std::size_t>(i)];
    return sum;
}

int LastMiddleRail(bool middleOn, int m) {
    if (!middleOn || m < 1) return -1;
    return m - 1;
}

// E.g. n 8 with the last post on step 4 gives 8 - 2 - 4 = 2 (steps 5 and 6).
int StepsAfterLastPost(int n, int lastPostStep) { return n - 2 - lastPostStep; }

} // namespace helko::railing
