#include "engine/render/detail/RuntimeAssets.h"

#include "engine/data/Resources.h"

#include <fmt/format.h>

namespace engine::detail {

Asset* AddRuntimeAssetRaw(std::unique_ptr<Asset> asset) {
    // The cache keys assets by path; an instance id is unique for the life of the process.
    const std::string key = fmt::format("runtime/{}", asset->GetInstanceId().value);
    Asset* added = Resources::Add(key, std::move(asset));
    added->SetPath("");
    return added;
}

} // namespace engine::detail
