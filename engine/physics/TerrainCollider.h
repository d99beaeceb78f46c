#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

/// A height field over the object's local x-z plane, from its origin to (size.x, size.z). Heights are
/// normalised 0-1 samples scaled by size.y, `resolutionX` samples along x and `resolutionZ` along z,
/// stored row by row (index = z * resolutionX + x). Always static.
class TerrainCollider : public Collider {
public:
    /// Needs at least 2 x 2 samples and resolutionX * resolutionZ heights; other input drops the field
    /// with an error naming the object.
    void SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights, const Vector3& size);

    int GetResolutionX() const { return resolutionX; }

    int GetResolutionZ() const { return resolutionZ; }

    const std::vector<float>& GetHeights() const { return heights; }

    Vector3 GetSize() const { return size; }

    static void Register();

protected:
    void BuildShape(bullet::ShapeBuild& build) const override;

private:
    bool FieldIsValid() const;

    int resolutionX = 0;
    int resolutionZ = 0;
    std::vector<float> heights;
    Vector3 size{1.0f};
};

} // namespace engine
