#pragma once

namespace engine {
class ReadContext;
class SceneObject;
class Value;
} // namespace engine

namespace engine::detail {

/// Reads an object entry's own keys: name, tag, layer (index or name), active, and the local
/// position, rotation (Euler degrees or [x, y, z, w]) and scale.
void ReadObjectHeader(const Value& entry, SceneObject& object, ReadContext& context);

} // namespace engine::detail
