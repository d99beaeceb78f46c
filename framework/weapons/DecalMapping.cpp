/*
 * Finds the decals of a terrain texture by walking the mapping and comparing the path and name of
 * each key with the given text.
 */
#include "framework/weapons/DecalMapping.h"

#include "engine/data/Asset.h"

namespace VeltraFPSRuntime {

const Serialization::Collections::PoolObjectStorage*
DecalMapping::FindTextureDecals(std::string_view textureName) const {
    // Without this check an empty name would match an asset whose path or name is empty.
    if (textureName.empty()) {
        return nullptr;
    }
    for (const auto& [key, value] : GetMapping()) {
        // The cast gives null for an empty key and for a key that is not an asset, so both are
        // passed over.
        const auto* asset = dynamic_cast<const engine::Asset*>(key.Get());
        if (asset != nullptr && (asset->GetPath() == textureName || asset->GetName() == textureName)) {
            return &value;
        }
    }
    return nullptr;
}

void DecalMapping::Register() {
    RegisterMappingDictionary<DecalMapping>("DecalMapping");
}

} // namespace VeltraFPSRuntime
