#pragma once

#include <filesystem>
#include <string>

namespace veltra::test {

/// A fresh folder under the system's temporary folder.
std::filesystem::path MakeTempDir(const std::string& prefix);
/// The engine as the headless runner starts it: every type registered, data loaders installed, the
/// project's assets folder, the settings store in `dataDir`, seed 1.
void StartHeadlessEngine(const std::filesystem::path& dataDir);
void StopHeadlessEngine();
/// The repository's assets folder.
std::filesystem::path AssetsDir();

} // namespace veltra::test
