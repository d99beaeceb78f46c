#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/core/ScriptableMappingDictionary.h"
#include "framework/core/pool/DictionaryObjectToPoolObjectStorage.h"
#include "framework/core/pool/PoolObjectStorage.h"

#include <string_view>

namespace VeltraFPSRuntime {

/// The impact decal templates of each surface, keyed by the struck collider's physics material or, on
/// terrain, by the texture asset of the dominant terrain layer.
class DecalMapping final
    : public ScriptableMappingDictionary<Serialization::Collections::DictionaryObjectToPoolObjectStorage,
                                         engine::Ref<engine::Object>,
                                         Serialization::Collections::PoolObjectStorage> {
public:
    /// The templates of the terrain texture named `textureName`: the entry whose key is an asset with that
    /// path (or that name). Null when the mapping has none.
    const Serialization::Collections::PoolObjectStorage*
    FindTextureDecals(std::string_view textureName) const;

    static void Register();
};

} // namespace VeltraFPSRuntime
