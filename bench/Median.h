#pragma once

// The middle of a benchmark's runs: one busy moment of a shared machine
// moves it less than it moves a mean.
#include <algorithm>
#include <vector>

inline double median(std::vector<double> runs) {
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    const size_t n = runs.size();
    return n % 2 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
}
