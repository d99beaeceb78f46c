#pragma once

#include "framework/character/CameraShake.h"
#include "framework/character/DictionaryStringToShake.h"
#include "framework/core/ScriptableMappingDictionary.h"

#include <string>

namespace VeltraFPSRuntime {

/// Named camera shakes, made by designers ("Fire", "Explosion" ...).
class ShakeMapping final
    : public ScriptableMappingDictionary<Serialization::Collections::DictionaryStringToShake, std::string,
                                         CameraShake::Shake> {
public:
    /// Registers the mapping and its dictionary.
    static void Register();
};

} // namespace VeltraFPSRuntime
