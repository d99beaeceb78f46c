/*
 * Sorts a copy of the recorded frame times, in seconds, and formats count, mean, percentiles and
 * maximum in milliseconds; without frames it reports just the count.
 */
#include "app/FrameStatistics.h"

#include <algorithm>
#include <fmt/format.h>

#include <numeric>

namespace veltra {

std::string FrameStatistics::Report() const {
    if (frames.empty()) {
        return "frames 0";
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    auto percentile = [&](double fraction) {
        // Picks the nearest rank: with 4 frames the median is index 0.5 * 3 + 0.5 = 2, the third
        // smallest time, not an average of the middle two.
        const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)] * 1000.0;
    };
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    return fmt::format(
        "frames {}, mean {:.3f} ms, median {:.3f} ms, p95 {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms",
        sorted.size(), mean * 1000.0, percentile(0.5), percentile(0.95), percentile(0.99),
        sorted.back() * 1000.0);
}

} // namespace veltra
