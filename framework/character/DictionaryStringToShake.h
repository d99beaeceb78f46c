#pragma once

#include "framework/character/CameraShake.h"
#include "framework/core/SerializableDictionary.h"

#include <string>

namespace VeltraFPSRuntime::Serialization::Collections {

/// Name to shake: the entries of a shake mapping.
class DictionaryStringToShake final : public SerializableDictionary<std::string, CameraShake::Shake> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
