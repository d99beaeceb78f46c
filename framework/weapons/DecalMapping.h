#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/core/ScriptableMappingDictionary.h"
#include "framework/core/pool/DictionaryObjectToPoolObjectStorage.h"
#include "framework/core/pool/PoolObjectStorage.h"

namespace VeltraFPSRuntime {

/// The impact decal templates of each surface, keyed by the struck collider's physics material.
class DecalMapping final
    : public ScriptableMappingDictionary<Serialization::Collections::DictionaryObjectToPoolObjectStorage,
                                         engine::Ref<engine::Object>,
                                         Serialization::Collections::PoolObjectStorage> {
public:
    static void Register();
};

} // namespace VeltraFPSRuntime
