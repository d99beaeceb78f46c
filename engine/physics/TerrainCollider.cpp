/*
 * Keeps a grid of height samples and turns it into a collision height field when the shape is
 * built. SetHeights stores its input unchecked; validation waits for BuildShape, so data loaded
 * through reflection meets the same checks.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/internal/Shapes.h"

namespace engine {

void TerrainCollider::SetHeights(int newResolutionX, int newResolutionZ, std::vector<float> newHeights,
                                 const Vector3& newSize) {
    resolutionX = newResolutionX;
    resolutionZ = newResolutionZ;
    heights = std::move(newHeights);
    size = newSize;
    // Called after the four members are replaced, so a rebuild sees a matching grid, sample list
    // and size.
    ShapeChanged();
}

bool TerrainCollider::FieldIsValid() const {
    // A collider that has no data yet is not an error, so it is refused without a log entry.
    if (resolutionX == 0 && resolutionZ == 0 && heights.empty()) {
        return false;
    }
    if (resolutionX < 2 || resolutionZ < 2) {
        Log::Error(ObjectPath(GetSceneObject()) +
                   ": terrain collider needs at least 2 x 2 height samples, has " +
                   std::to_string(resolutionX) + " x " + std::to_string(resolutionZ));
        return false;
    }
    // Widening before the multiplication avoids int overflow: 50000 x 50000 is 2.5 billion, beyond
    // a 32-bit int.
    const auto expected = static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ);
    if (heights.size() != expected) {
        Log::Error(ObjectPath(GetSceneObject()) + ": terrain collider has " + std::to_string(heights.size()) +
                   " heights for a " + std::to_string(resolutionX) + " x " + std::to_string(resolutionZ) +
                   " grid");
        return false;
    }
    // The negated comparisons also refuse NaN in x or z. A y size of 0 passes and gives a flat
    // field.
    if (!(size.x > 0.0f) || !(size.z > 0.0f) || size.y < 0.0f) {
        Log::Error(ObjectPath(GetSceneObject()) + ": terrain collider size must be positive");
        return false;
    }
    return true;
}

// With an invalid field, nothing is added to the build.
void TerrainCollider::BuildShape(bullet::ShapeBuild& build) const {
    if (FieldIsValid()) {
        bullet::BuildHeightField(build, resolutionX, resolutionZ, heights, size);
    }
}

void TerrainCollider::Register() {
    TypeBuilder<TerrainCollider>("TerrainCollider")
        .Base<Collider>()
        .Field("resolutionX", &TerrainCollider::resolutionX)
        .Field("resolutionZ", &TerrainCollider::resolutionZ)
        .Field("heights", &TerrainCollider::heights)
        .Field("size", &TerrainCollider::size);
}

} // namespace engine
