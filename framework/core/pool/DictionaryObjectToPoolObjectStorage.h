#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/core/SerializableDictionary.h"
#include "framework/core/pool/PoolObjectStorage.h"

namespace VeltraFPSRuntime::Serialization::Collections {

/// Engine object (a surface material, say) to pooled templates: the table of the decal mapping.
class DictionaryObjectToPoolObjectStorage final
    : public SerializableDictionary<engine::Ref<engine::Object>, PoolObjectStorage> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
