/*
 * Finds footstep sounds by texture name, although the table is keyed by objects, by walking its
 * entries until an asset's path or name matches.
 */
#include "framework/footsteps/FootstepMapping.h"

#include "engine/data/Asset.h"

namespace VeltraFPSRuntime {

bool FootstepMapping::TryGetTextureSounds(std::string_view textureName, FootstepSounds& sounds) const {
    // An empty name could otherwise match an asset whose path or name is empty.
    if (textureName.empty()) {
        return false;
    }
    for (const auto& [key, value] : GetMapping()) {
        // The cast gives null for a null key or one that is no asset, such entries being skipped.
        const auto* asset = dynamic_cast<const engine::Asset*>(key.Get());
        if (asset != nullptr && (asset->GetPath() == textureName || asset->GetName() == textureName)) {
            sounds = value;
            return true;
        }
    }
    return false;
}

void FootstepMapping::Register() {
    using Serialization::Collections::DictionaryObjectToFootstepProperty;
    Serialization::Collections::RegisterDictionary<DictionaryObjectToFootstepProperty>(
        "DictionaryObjectToFootstepProperty");
    RegisterMappingDictionary<FootstepMapping>("FootstepMapping");
}

} // namespace VeltraFPSRuntime
