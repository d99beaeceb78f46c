#pragma once

#include "engine/core/ObjectId.h"

namespace engine {
class Object;
}

namespace engine::detail {

/// Slots of live objects; a slot's generation moves on when its object is freed.
ObjectId RegisterObject(Object* object);
void UnregisterObject(ObjectId id);

} // namespace engine::detail
