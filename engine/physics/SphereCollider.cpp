/*
 * Stores a sphere's centre and radius, reports a shape change after either is set, and supplies
 * both when the collider's shape is built.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/Shapes.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius = std::abs(value);
    ShapeChanged();
}

// The values are passed as stored; this method applies no scale itself.
void SphereCollider::BuildShape(bullet::ShapeBuild& build) const {
    bullet::BuildSphere(build, center, radius);
}

void SphereCollider::Register() {
    TypeBuilder<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

} // namespace engine
