#pragma once

#include "framework/character/ControllerState.h"
#include "framework/character/DictionaryControllerStateToRecolPattern.h"
#include "framework/character/RecoilPattern.h"
#include "framework/core/ScriptableMappingDictionary.h"

namespace VeltraFPSRuntime {

/// The recoil pattern of each controller state (single states as keys: Idle, Walking, Crouched...); the
/// shooting system looks up the controller's current state, and a state without entry has no recoil.
class RecoilMapping final
    : public ScriptableMappingDictionary<Serialization::Collections::DictionaryControllerStateToRecolPattern,
                                         ControllerState, RecoilPattern> {
public:
    /// Registers the mapping and its dictionary.
    static void Register();
};

} // namespace VeltraFPSRuntime
