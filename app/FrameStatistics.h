#pragma once

#include <string>
#include <vector>

namespace veltra {

/// Wall-clock frame times of a run, summarised for --bench.
class FrameStatistics {
public:
    void Add(double seconds) { frames.push_back(seconds); }

    /// "frames 600, mean 0.12 ms, median 0.10 ms, p95 0.20 ms, p99 ..., max ..."
    std::string Report() const;

private:
    std::vector<double> frames;
};

} // namespace veltra
