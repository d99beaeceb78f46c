#pragma once

#include "engine/core/Result.h"
#include "engine/data/Asset.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

/// Loads assets by their path under assets/, once, and keeps them for the process.
namespace Resources {
/// Reads a file (its full path given) into an asset, or returns the problems.
using Loader = std::function<Result<std::unique_ptr<Asset>>(const std::filesystem::path& file)>;

/// Registers the loader for a file extension such as ".wav" (lower case, with the dot).
void RegisterLoader(std::string extension, Loader loader);

void SetAssetsRoot(std::filesystem::path root);
const std::filesystem::path& AssetsRoot();

/// Full path of an asset path, refusing absolute paths and paths that climb out of assets/.
Result<std::filesystem::path> Resolve(std::string_view assetPath);

/// The asset at `assetPath` (loaded on first use), or null with an error naming the file and problem.
/// A path without extension also matches a file with one of the registered extensions.
Asset* Load(std::string_view assetPath);

template <typename T> T* Load(std::string_view assetPath) {
    return dynamic_cast<T*>(Load(assetPath));
}

/// The template root of a prefab (an inactive in-memory hierarchy), or null.
SceneObject* LoadPrefab(std::string_view assetPath);

/// Adds an asset made in code under a path so that Load finds it.
Asset* Add(std::string assetPath, std::unique_ptr<Asset> asset);

/// Frees one cached asset (its Destroy came due); later loads read the file again.
void Release(Asset& asset);

/// Drops every cached asset (tests and engine shutdown).
void Clear();
} // namespace Resources

} // namespace engine
