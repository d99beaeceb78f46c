/*
 * Registers the dictionary from controller state to recoil pattern first, then the mapping asset
 * whose entries it holds.
 */
#include "framework/character/RecoilMapping.h"

namespace VeltraFPSRuntime {

void RecoilMapping::Register() {
    using Serialization::Collections::DictionaryControllerStateToRecolPattern;
    Serialization::Collections::RegisterDictionary<DictionaryControllerStateToRecolPattern>(
        "DictionaryControllerStateToRecolPattern");
    RegisterMappingDictionary<RecoilMapping>("RecoilMapping");
}

} // namespace VeltraFPSRuntime
