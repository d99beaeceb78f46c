#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/core/ScriptableMappingDictionary.h"
#include "framework/core/SerializableDictionary.h"
#include "framework/footsteps/FootstepSounds.h"

#include <string_view>

namespace VeltraFPSRuntime {

namespace Serialization::Collections {

/// A surface (a physics material or a terrain texture asset) to its footstep sounds.
class DictionaryObjectToFootstepProperty final
    : public SerializableDictionary<engine::Ref<engine::Object>, FootstepSounds> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace Serialization::Collections

/// The footstep sounds of every surface, a designer-made data asset.
class FootstepMapping final
    : public ScriptableMappingDictionary<Serialization::Collections::DictionaryObjectToFootstepProperty,
                                         engine::Ref<engine::Object>, FootstepSounds> {
public:
    /// The sounds of the terrain texture named `textureName`: the entry whose key is an asset with that
    /// path (or that name). False, leaving `sounds` alone, when the mapping has none.
    bool TryGetTextureSounds(std::string_view textureName, FootstepSounds& sounds) const;

    static void Register();
};

} // namespace VeltraFPSRuntime
