/*
 * Times integer reads and writes of one key through a settings store backed by a database file.
 * Each benchmark owns a BenchStore, which opens the file in a temporary folder and cleans up when
 * it goes out of scope, and gives up with an error if the store did not open as persistent.
 */
#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A store on a real database file in a folder of its own, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "veltra-settings-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so on success pattern holds the folder's
        // real name.
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
        }
        engine::Log::SetEcho(false);
        persistent = store.Open(folder / "settings.db");
        engine::Log::SetEcho(true);
    }

    ~BenchStore() {
        // The store is closed before its file is deleted. Passing error_code makes a failed
        // removal return quietly instead of throwing from a destructor.
        store.Close();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    engine::SettingsStore store;
    bool persistent = false;

private:
    std::filesystem::path folder;
};

void GetIntExistingKey(benchmark::State& state) {
    BenchStore bench;
    if (!bench.persistent) {
        state.SkipWithError("cannot create the settings database");
        return;
    }
    // Written once beforehand so that the timed reads find a stored value.
    bench.store.SetInt("graphics.quality", 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store.GetInt("graphics.quality"));
    }
}

BENCHMARK(GetIntExistingKey);

// Each write is its own committed transaction, as in the game.
void SetInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.persistent) {
        state.SkipWithError("cannot create the settings database");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        // The value rises each time, so no write repeats what is already stored.
        bench.store.SetInt("graphics.quality", ++value);
    }
}

BENCHMARK(SetInt);

} // namespace
