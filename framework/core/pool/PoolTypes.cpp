/*
 * Makes the pool's types known to the reflection system in one call, working up from the container
 * to the table that holds it and ending with the manager, which has that table as a field.
 */
#include "framework/core/pool/PoolTypes.h"

#include "framework/core/pool/DictionaryObjectToPoolObjectStorage.h"
#include "framework/core/pool/DictionaryStringToPoolContainer.h"
#include "framework/core/pool/PoolContainer.h"
#include "framework/core/pool/PoolManager.h"
#include "framework/core/pool/PoolObject.h"
#include "framework/core/pool/PoolObjectStorage.h"

namespace VeltraFPSRuntime {

void RegisterPoolTypes() {
    using namespace Serialization::Collections;
    PoolContainer::Register();
    // PoolManager::Register exposes a field of this dictionary type.
    RegisterDictionary<DictionaryStringToPoolContainer>("DictionaryStringToPoolContainer");
    PoolObject::Register();
    RegisterStorage<PoolObjectStorage>("PoolObjectStorage");
    RegisterDictionary<DictionaryObjectToPoolObjectStorage>("DictionaryObjectToPoolObjectStorage");
    PoolManager::Register();
}

} // namespace VeltraFPSRuntime
