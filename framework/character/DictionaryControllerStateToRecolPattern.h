#pragma once

#include "framework/character/ControllerState.h"
#include "framework/character/RecoilPattern.h"
#include "framework/core/SerializableDictionary.h"

namespace VeltraFPSRuntime::Serialization::Collections {

/// Controller state to recoil pattern: the entries of a recoil mapping.
class DictionaryControllerStateToRecolPattern final
    : public SerializableDictionary<ControllerState, RecoilPattern> {
public:
    using SerializableDictionary::SerializableDictionary;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
