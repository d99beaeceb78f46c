#pragma once

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box in world space, given by its centre and half size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vector3 Size() const { return extents * 2.0f; }

    Vector3 Min() const { return center - extents; }

    Vector3 Max() const { return center + extents; }

    /// Inclusive of the faces.
    bool Contains(const Vector3& point) const {
        const Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

} // namespace engine
