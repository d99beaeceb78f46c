#pragma once

#include <string>

namespace engine {

class Mesh;
class SceneObject;

/// Built-in meshes: Cube (1 m, centred), Sphere (0.5 m radius), Capsule and Cylinder (2 m tall along y,
/// 0.5 m radius, centred), Plane (10 x 10 m in x-z facing up), Quad (1 x 1 m in x-y facing -z).
enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

namespace Primitives {
/// The shared mesh of a primitive (made once and kept by the resource cache), or null for None.
Mesh* GetMesh(PrimitiveType type);
/// A new active object in the active scene with a mesh filter showing the primitive and a mesh
/// renderer with the default material. No collider is added: the physics module owns colliders.
SceneObject* CreatePrimitive(PrimitiveType type, std::string name = {});
/// Builds a fresh, unshared copy of the primitive's geometry.
void Build(PrimitiveType type, Mesh& mesh);
} // namespace Primitives

} // namespace engine
