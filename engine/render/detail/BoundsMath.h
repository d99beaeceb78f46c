#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine::detail {

/// The axis-aligned box around a local box moved by `matrix`.
inline Bounds TransformBounds(const Bounds& local, const Matrix4& matrix) {
    const Vector3 centre = Vector3(matrix * Vector4(local.center, 1.0f));
    Vector3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column = Vector3(matrix[axis]);
        extents += glm::abs(column) * local.extents[axis];
    }
    return Bounds{centre, extents};
}

} // namespace engine::detail
