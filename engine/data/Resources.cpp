/*
 * Turns asset paths into loaded objects and keeps them in one process-wide cache that owns them. A
 * request is normalized, looked up among cached assets, aliases and known failures, and only then
 * resolved to a file, matched to a loader by extension and stored through Add. The pointers handed
 * out do not own anything: they end with Release, with Clear, or when Add puts another asset under
 * the same path. Loaders have to be registered before the first request that needs them, because a
 * failed path is remembered.
 */
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/data/Prefab.h"

#include <algorithm>
#include <fmt/format.h>

#include <unordered_map>

namespace engine::Resources {
namespace {

struct Cache {
    std::filesystem::path root = "assets";
    std::unordered_map<std::string, Loader> loaders;
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets;
    /// Other spellings of a cached asset's path ("data/x" for "data/x.json").
    std::unordered_map<std::string, std::string> aliases;
    /// Paths that failed, so a missing asset is reported once, not every frame.
    std::unordered_map<std::string, bool> failed;
};

// Built on first use, so code that runs during static initialization can already register loaders.
Cache& State() {
    static Cache cache;
    return cache;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "assets\sfx\hit.wav" becomes "sfx/hit.wav". Backslashes are turned first, otherwise the prefix
// test would miss that spelling. Case and ".." steps are left as they are.
std::string Normalize(std::string_view assetPath) {
    std::string path(assetPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.starts_with("assets/")) {
        path.erase(0, 7);
    }
    return path;
}

} // namespace

void RegisterLoader(std::string extension, Loader loader) {
    State().loaders[Lower(std::move(extension))] = std::move(loader);
}

void SetAssetsRoot(std::filesystem::path root) {
    State().root = std::move(root);
}

const std::filesystem::path& AssetsRoot() {
    return State().root;
}

Result<std::filesystem::path> Resolve(std::string_view assetPath) {
    const std::string path = Normalize(assetPath);
    const std::filesystem::path relative(path);
    if (path.empty()) {
        return Result<std::filesystem::path>::Failure("empty asset path");
    }
    // On Windows "C:x" and "/x" are not absolute, yet joining them to the root would replace part
    // of it, hence the two extra tests.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return Result<std::filesystem::path>::Failure(
            fmt::format("asset path '{}' must be relative to assets/", assetPath));
    }
    // After normalizing, ".." remains only at the front: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b" and is refused.
    for (const auto& part : relative.lexically_normal()) {
        if (part == "..") {
            return Result<std::filesystem::path>::Failure(
                fmt::format("asset path '{}' climbs out of assets/", assetPath));
        }
    }
    return State().root / relative.lexically_normal();
}

Asset* Add(std::string assetPath, std::unique_ptr<Asset> asset) {
    const std::string path = Normalize(assetPath);
    asset->SetPath(path);
    Asset* raw = asset.get();
    // An asset already stored under this path is destroyed here, so older pointers to it end.
    State().assets[path] = std::move(asset);
    // Without this, a path that once failed would return null again after the added asset is
    // released.
    State().failed.erase(path);
    return raw;
}

Asset* Load(std::string_view assetPath) {
    Cache& cache = State();
    const std::string path = Normalize(assetPath);
    if (const auto found = cache.assets.find(path); found != cache.assets.end()) {
        return found->second.get();
    }
    // An alias can outlive its asset after Release. The lookup then misses and the file is read
    // again.
    if (const auto alias = cache.aliases.find(path); alias != cache.aliases.end()) {
        if (const auto found = cache.assets.find(alias->second); found != cache.assets.end()) {
            return found->second.get();
        }
    }
    if (cache.failed.contains(path)) {
        return nullptr;
    }
    // The failure is stored under the spelling that was asked for. Later calls with it return null
    // without a log line until Add or Clear removes the mark.
    auto fail = [&](const std::string& problem) -> Asset* {
        Log::Error(problem);
        cache.failed[path] = true;
        return nullptr;
    };
    Result<std::filesystem::path> resolved = Resolve(path);
    if (!resolved) {
        return fail(resolved.Message());
    }
    std::filesystem::path file = resolved.Value();
    std::error_code error;
    if (!file.has_extension() || !std::filesystem::exists(file, error)) {
        // A path without extension matches a file with a registered one.
        for (const auto& [extension, loader] : cache.loaders) {
            std::filesystem::path candidate = file;
            // Appends instead of replacing, so "data/x.v2" is tried as "data/x.v2.json".
            candidate += extension;
            if (std::filesystem::exists(candidate, error)) {
                file = candidate;
                break;
            }
        }
    }
    const std::string shown = "assets/" + path;
    if (!std::filesystem::exists(file, error)) {
        return fail(fmt::format("{}: file not found", shown));
    }
    // One asset per file, however the path was written ("data/x", "data/x.json", "data/../data/x.json").
    const std::string filePath = file.lexically_relative(cache.root).generic_string();
    // For "data/x" the file found gives "data/x.json", which is remembered as the alias target.
    // The cache is then searched again, since the first search used the other spelling.
    if (filePath != path) {
        cache.aliases[path] = filePath;
    }
    if (const auto found = cache.assets.find(filePath); found != cache.assets.end()) {
        return found->second.get();
    }
    const auto loader = cache.loaders.find(Lower(file.extension().string()));
    if (loader == cache.loaders.end()) {
        return fail(fmt::format("{}: no loader for files of type '{}'", shown, file.extension().string()));
    }
    // A loader may call Load again for assets its file refers to; those are cached before this
    // one.
    Result<std::unique_ptr<Asset>> loaded = loader->second(file);
    if (!loaded) {
        return fail(loaded.Message());
    }
    Asset* asset = Add(filePath, std::move(loaded.Value()));
    // After Add, so that what the hook reports names the file.
    if (auto* data = dynamic_cast<DataAsset*>(asset)) {
        data->OnLoaded();
    }
    return asset;
}

SceneObject* LoadPrefab(std::string_view assetPath) {
    auto* prefab = Load<Prefab>(assetPath);
    return prefab != nullptr ? prefab->Root() : nullptr;
}

// Matches by identity, not by path. The asset is destroyed here, so the reference is dead on
// return.
void Release(Asset& asset) {
    std::erase_if(State().assets, [&](const auto& entry) { return entry.second.get() == &asset; });
}

// The root and the registered loaders stay, so loading can go on right afterwards.
void Clear() {
    State().assets.clear();
    State().aliases.clear();
    State().failed.clear();
}

} // namespace engine::Resources
