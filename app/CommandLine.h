#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltra {

enum class AdUnits { Placeholder, Test };

/// The options of the `veltra` executable, checked.
struct CommandLine {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<long long> frames;
    /// Frame delta of headless runs, seconds.
    float frameDelta = 1.0f / 60.0f;
    std::uint64_t seed = 0;
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> screenshot;
    AdUnits ads = AdUnits::Placeholder;
    bool offline = false;
    bool bench = false;
    /// Draw the colliders of the physics world as wire lines.
    bool physicsDebug = false;
    bool help = false;
};

/// Parses "--name value" and "--name=value" options; every problem is reported.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

} // namespace veltra
