#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// The values one measure took over the rounds; the median is what counts,
// minimum and maximum show the spread (ask them only when not Empty).
struct Samples {
  std::vector<double> values;
  bool Empty() const { return values.empty(); }
  double Median() const {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double Min() const { return *std::min_element(values.begin(), values.end()); }
  double Max() const { return *std::max_element(values.begin(), values.end()); }
};

// Nanoseconds as milliseconds.
inline double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace bench
