/*
 * Makes the foundation's types known to reflection through one call, which hands over to a type's
 * own Register or to a collection helper.
 */
#include "framework/core/CoreTypes.h"

#include "framework/core/AnimatorState.h"
#include "framework/core/AnimatorValue.h"
#include "framework/core/DictionaryStringToString.h"
#include "framework/core/RangedFloat.h"
#include "framework/core/ScriptableMapping.h"
#include "framework/core/StackSceneObject.h"
#include "framework/core/TerrainManager.h"

namespace VeltraFPSRuntime {

void RegisterCoreTypes() {
    using namespace Serialization::Collections;
    RangedFloat::Register();
    AnimatorState::Register();
    AnimatorValue::Register();
    RegisterDictionary<DictionaryStringToString>("DictionaryStringToString");
    RegisterStack<StackSceneObject>("StackSceneObject");
    // Array and dictionary mappings name this type as their reflected base.
    ScriptableMapping::Register();
    TerrainManager::Register();
}

} // namespace VeltraFPSRuntime
