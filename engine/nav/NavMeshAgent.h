#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

#include <cstdint>
#include <limits>

namespace engine {

/// Moves its object along the navigation mesh towards a destination, avoiding other agents.
/// Paths are found by the crowd's path queue (a budget per frame), so a new destination is
/// `PathPending()` for a frame or more. Agents move in the animation stage of the frame.
class NavMeshAgent final : public Component {
public:
    /// Asks for a path to the nearest mesh point of `target`; false when it is off the mesh.
    bool SetDestination(const Vector3& target);

    Vector3 GetDestination() const { return destination; }

    void ResetPath();
    /// Moves the agent to `position` on the mesh without a path; false when it is off the mesh.
    bool Warp(const Vector3& position);

    bool PathPending() const { return pathPending; }

    bool HasPath() const { return hasPath; }

    NavPathStatus GetPathStatus() const { return pathStatus; }

    /// Distance left along the path; infinity while the path is pending or unknown.
    float GetRemainingDistance() const { return remainingDistance; }

    Vector3 GetVelocity() const { return velocity; }

    Vector3 GetDesiredVelocity() const { return desiredVelocity; }

    /// The simulated position (the transform follows it when UpdatePosition() is set).
    Vector3 GetNextPosition() const { return nextPosition; }

    void SetNextPosition(const Vector3& position);

    bool IsOnNavMesh() const { return crowdIndex >= 0; }

    float GetSpeed() const { return speed; }

    void SetSpeed(float value) { speed = value; }

    float GetAngularSpeed() const { return angularSpeed; }

    void SetAngularSpeed(float value) { angularSpeed = value; }

    float GetAcceleration() const { return acceleration; }

    void SetAcceleration(float value) { acceleration = value; }

    float GetStoppingDistance() const { return stoppingDistance; }

    void SetStoppingDistance(float value) { stoppingDistance = value; }

    float GetRadius() const { return radius; }

    float GetHeight() const { return height; }

    float GetBaseOffset() const { return baseOffset; }

    void SetBaseOffset(float value) { baseOffset = value; }

    bool IsStopped() const { return stopped; }

    void IsStopped(bool value) { stopped = value; }

    bool UpdatePosition() const { return updatePosition; }

    void UpdatePosition(bool value) { updatePosition = value; }

    bool UpdateRotation() const { return updateRotation; }

    void UpdateRotation(bool value) { updateRotation = value; }

    /// Steps every agent: the crowd's avoidance and movement over `deltaTime`.
    static void StepAll(float deltaTime);

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Join();
    void Leave();
    void ApplyParameters();
    void ReadBack(float deltaTime);
    void UpdatePathState();

    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.4f;
    float height = 1.8f;
    float baseOffset = 0.0f;
    bool stopped = false;
    bool updatePosition = true;
    bool updateRotation = true;

    Vector3 destination{0.0f};
    Vector3 velocity{0.0f};
    Vector3 desiredVelocity{0.0f};
    Vector3 nextPosition{0.0f};
    float remainingDistance = std::numeric_limits<float>::infinity();
    bool pathPending = false;
    bool hasPath = false;
    bool arrived = false;
    NavPathStatus pathStatus = NavPathStatus::Invalid;
    int crowdIndex = -1;
    std::uint64_t crowdGeneration = 0;
    std::uint64_t seenTransformVersion = 0;
};

} // namespace engine
