#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

namespace bullet {
class World;
struct BodyState;
} // namespace bullet

/// How AddForce and its relatives treat their argument.
enum class ForceMode {
    Force,          ///< newtons, applied over the next step (mass matters)
    Acceleration,   ///< m/s², applied over the next step (mass ignored)
    Impulse,        ///< newton seconds, applied at once (mass matters)
    VelocityChange, ///< m/s, applied at once (mass ignored)
};

/// World axes along which a body may not move or about which it may not turn.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint8_t>(a) & 0x7eu);
}

constexpr bool HasAny(RigidbodyConstraints flags, RigidbodyConstraints bits) {
    return (flags & bits) != RigidbodyConstraints::None;
}

/// How the transform of a dynamic body shows its motion between physics steps.
enum class RigidbodyInterpolation {
    None,        ///< the pose of the last step
    Interpolate, ///< between the last two steps' poses (one step behind, smooth)
    Extrapolate, ///< the last pose moved on by the velocity
};

/// Discrete lets a fast body pass through thin geometry within one step; Continuous sweeps it.
enum class CollisionDetectionMode { Discrete, Continuous };

/// Makes the object's colliders (on it and on descendants without a body of their own) one moving body driven
/// by gravity, forces and contacts, or, when kinematic, posed by its transform and pushing others.
/// Forces added inside physics-step hooks act on the following world step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float GetMass() const { return mass; }

    /// Kilograms; values below 1e-4 are raised to it.
    void SetMass(float value);

    float GetDrag() const { return drag; }

    /// Linear damping per second (0 = none); negative values are clamped to 0.
    void SetDrag(float value);

    float GetAngularDrag() const { return angularDrag; }

    void SetAngularDrag(float value);

    bool GetUseGravity() const { return useGravity; }

    void SetUseGravity(bool value);

    bool IsKinematic() const { return isKinematic; }

    /// A kinematic body is posed by its transform and ignores forces; it pushes dynamic bodies out of its
    /// way.
    void SetKinematic(bool value);

    RigidbodyConstraints GetConstraints() const { return constraints; }

    void SetConstraints(RigidbodyConstraints value);

    RigidbodyInterpolation GetInterpolation() const { return interpolation; }

    void SetInterpolation(RigidbodyInterpolation value) { interpolation = value; }

    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetection; }

    void SetCollisionDetectionMode(CollisionDetectionMode value);

    /// Linear velocity in m/s (world). Setting it wakes the body.
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& value);
    /// Angular velocity in radians per second (world axes).
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    /// The body's pose in the physics world (the last step's, not the interpolated one the transform shows).
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    /// Centre of mass in world space, and in the object's space.
    Vector3 GetWorldCenterOfMass() const;
    Vector3 GetCenterOfMass() const;
    /// Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    /// Moves the body to the pose at the next step: a kinematic body sweeps there and pushes what is in the
    /// way.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// `force` in the object's local axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// World torque (N m, or the matching unit of `mode`).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A force acting at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `position`: `force` scaled by 1 - distance/radius from the explosion to the
    /// centre of mass (nothing beyond `radius`; a radius of 0 gives the full force at any distance), along
    /// the direction from the explosion point lowered by `upwardsModifier` metres, so a positive modifier
    /// lifts.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Asleep: at rest long enough that the world stopped simulating it, until something touches or pushes
    /// it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class bullet::World;

    void PropertiesChanged();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    // Values held while the body is not in a physics world.
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};
    bullet::BodyState* state = nullptr;
};

} // namespace engine
