#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// Local axis a capsule's length runs along.
enum class CapsuleDirection { X, Y, Z };

/// A capsule: a cylinder of `height` end to end (caps included) and `radius`, along `direction`, centred at
/// `center` in the object's space. A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 GetCenter() const { return center; }

    void SetCenter(const Vector3& value);

    float GetRadius() const { return radius; }

    void SetRadius(float value);

    float GetHeight() const { return height; }

    void SetHeight(float value);

    CapsuleDirection GetDirection() const { return direction; }

    void SetDirection(CapsuleDirection value);

    static void Register();

protected:
    void BuildShape(bullet::ShapeBuild& build) const override;

private:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;
};

} // namespace engine
