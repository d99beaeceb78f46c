/*
 * Supplies the capsule shape for the collider base: setters store a value and report the change,
 * and BuildShape passes the stored values on when a shape is needed.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/Shapes.h"

#include <cmath>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius = std::abs(value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    // Only the sign is dropped here; a height below twice the radius is stored as given.
    height = std::abs(value);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
    direction = value;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(bullet::ShapeBuild& build) const {
    // The axis goes over as its enum order: X is 0, Y is 1 and Z is 2.
    bullet::BuildCapsule(build, center, radius, height, static_cast<int>(direction));
}

void CapsuleCollider::Register() {
    EnumBuilder<CapsuleDirection>("CapsuleDirection")
        .Value("X", CapsuleDirection::X)
        .Value("Y", CapsuleDirection::Y)
        .Value("Z", CapsuleDirection::Z);
    TypeBuilder<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace engine
