#pragma once

#include "framework/core/SerializableDictionary.h"

#include <string>

namespace VeltraFPSRuntime::Serialization::Collections {

/// Text to text: the axis mapping of the input mapping.
class DictionaryStringToString final : public SerializableDictionary<std::string, std::string> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
