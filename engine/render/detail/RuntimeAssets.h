#pragma once

#include "engine/data/Asset.h"

#include <memory>

namespace engine::detail {

/// Hands an asset made at run time (a material copy, a render texture, a sprite) to the resource cache,
/// which owns it from then on: Destroy frees it, an engine reset drops it. Its path stays empty.
template <typename T> T* AddRuntimeAsset(std::unique_ptr<T> asset);

Asset* AddRuntimeAssetRaw(std::unique_ptr<Asset> asset);

template <typename T> T* AddRuntimeAsset(std::unique_ptr<T> asset) {
    return static_cast<T*>(AddRuntimeAssetRaw(std::unique_ptr<Asset>(asset.release())));
}

} // namespace engine::detail
