#pragma once

#include "engine/core/Ref.h"
#include "framework/core/Storage.h"
#include "framework/core/pool/PoolObject.h"

namespace VeltraFPSRuntime::Serialization::Collections {

/// An array of pooled templates as one saved value (the decal choices of one surface).
class PoolObjectStorage final : public Storage<engine::Ref<PoolObject>> {
public:
    using Storage::Storage;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
