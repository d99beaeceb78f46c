#pragma once

#include "engine/input/KeyCode.h"
#include "framework/core/SerializableDictionary.h"

#include <string>

namespace VeltraFPSRuntime::Serialization::Collections {

/// Text to key code: the button mapping of the input mapping. Key codes are saved as their numbers.
class DictionaryStringToKeyCode final : public SerializableDictionary<std::string, engine::KeyCode> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
