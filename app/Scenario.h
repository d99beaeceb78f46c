#pragma once

#include "engine/core/Result.h"
#include "engine/data/Value.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veltra {

/// A scripted run: at frame numbers, key and axis changes, interface clicks, touches, calls of
/// registered operations on objects by path, and named snapshots.
class Scenario {
public:
    /// Reads and checks a scenario file; every malformed step is reported with its index.
    static engine::Result<Scenario> Load(const std::filesystem::path& file);

    /// Applies the steps of `frame` (before that frame runs). Steps naming a missing object, key or
    /// operation are logged as errors with their frame, and the run goes on.
    void Apply(long long frame);

    /// Snapshots recorded so far, by name.
    const std::map<std::string, engine::Value>& Snapshots() const { return snapshots; }

    long long LastFrame() const;

private:
    struct Step {
        long long frame = 0;
        engine::Value action;
    };

    void Run(const Step& step);

    std::vector<Step> steps;
    std::size_t next = 0;
    std::map<std::string, engine::Value> snapshots;
};

} // namespace veltra
