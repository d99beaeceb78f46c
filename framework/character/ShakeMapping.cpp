/*
 * Registers the dictionary from name to camera shake before the mapping asset that is built on it.
 */
#include "framework/character/ShakeMapping.h"

namespace VeltraFPSRuntime {

void ShakeMapping::Register() {
    using Serialization::Collections::DictionaryStringToShake;
    Serialization::Collections::RegisterDictionary<DictionaryStringToShake>("DictionaryStringToShake");
    RegisterMappingDictionary<ShakeMapping>("ShakeMapping");
}

} // namespace VeltraFPSRuntime
