#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (local metres, scaled by the transform) centred at `center` in the object's space.
class BoxCollider : public Collider {
public:
    Vector3 GetCenter() const { return center; }

    void SetCenter(const Vector3& value);

    Vector3 GetSize() const { return size; }

    /// Negative components are taken as positive.
    void SetSize(const Vector3& value);

    static void Register();

protected:
    void BuildShape(bullet::ShapeBuild& build) const override;

private:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

} // namespace engine
