#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` (scaled by the largest scale axis) centred at `center` in the object's space.
class SphereCollider : public Collider {
public:
    Vector3 GetCenter() const { return center; }

    void SetCenter(const Vector3& value);

    float GetRadius() const { return radius; }

    /// Negative values are taken as positive.
    void SetRadius(float value);

    static void Register();

protected:
    void BuildShape(bullet::ShapeBuild& build) const override;

private:
    Vector3 center{0.0f};
    float radius = 0.5f;
};

} // namespace engine
