#pragma once

#include "framework/core/SerializableDictionary.h"
#include "framework/core/pool/PoolContainer.h"

#include <string>

namespace VeltraFPSRuntime::Serialization::Collections {

/// Pool id to container: the pool table of the pool manager.
class DictionaryStringToPoolContainer final : public SerializableDictionary<std::string, PoolContainer> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
