/*
 * Starts and stops the engine for tests with a fixed seed and a data folder chosen by the caller,
 * and makes uniquely named folders that can serve as one.
 */
#include "tests/support/TestEngine.h"

#include "app/Bootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <unistd.h>

namespace veltra::test {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The process id keeps test processes running side by side apart, and the counter separates
    // calls within one process even when two of them read the same clock value.
    auto path =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path AssetsDir() {
    return std::filesystem::path(VELTRA_SOURCE_DIR) / "assets";
}

void StartHeadlessEngine(const std::filesystem::path& dataDir) {
    engine::Log::SetEcho(false);
    engine::Log::ClearCapture();
    veltra::StartOptions options;
    options.seed = 1;
    options.dataDir = dataDir;
    options.assetsDir = AssetsDir();
    veltra::StartEngine(options);
}

void StopHeadlessEngine() {
    veltra::StopEngine();
}

} // namespace veltra::test
