/*
 * Supplies the box shape for the collider base: setters store a value and report the change, and
 * BuildShape later reads the stored values.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/Reflection.h"
#include "engine/physics/internal/Shapes.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    // A size of (-2, 1, 3) is stored as (2, 1, 3).
    size = glm::abs(value);
    ShapeChanged();
}

void BoxCollider::BuildShape(bullet::ShapeBuild& build) const {
    bullet::BuildBox(build, center, size);
}

void BoxCollider::Register() {
    TypeBuilder<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

} // namespace engine
