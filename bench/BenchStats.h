#pragma once

// Order statistics the benchmarks report.

#include <algorithm>
#include <vector>

namespace kova::bench {

// The value below which a fraction `p` of the samples lie (p = 0.5: the median).
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

inline double median(std::vector<double> v)
{
    return percentile(std::move(v), 0.5);
}

} // namespace kova::bench
