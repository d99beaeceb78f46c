/*
 * Moves a kinematic capsule through the physics world and tells the object's components what it
 * touched. Move brings the capsule in line with the transform, lets the solver work out the path,
 * then writes the result back to the transform, the capsule and the stored flags and velocity.
 * Those flags feed the next move as its grounded state. Hits are delivered last, so receivers see
 * the finished move.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/Hooks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/MoverSolver.h"
#include "engine/physics/internal/Queries.h"
#include "engine/physics/internal/World.h"

#include <algorithm>

#include <cmath>

namespace engine {

namespace {

using bullet::ToBt;
using bullet::ToVector;

constexpr float kMinimumRadius = 0.01f;

// Offers each hit to each component in turn, in hit order. The component list is copied first, so
// a receiver that adds a component does not disturb the loop; the new one gets none of these hits.
void Deliver(SceneObject& object, const std::vector<ControllerHit>& hits) {
    std::vector<Component*> receivers;
    for (const auto& component : object.Components()) {
        receivers.push_back(component.get());
    }
    for (const ControllerHit& hit : hits) {
        for (Component* receiver : receivers) {
            // Checked before every call, since the previous receiver may have destroyed or
            // deactivated the object; the remaining hits are then dropped.
            if (object.IsDestroyMarked() || !object.ActiveInHierarchy()) {
                return;
            }
            if (!receiver->IsDestroyMarked()) {
                Hooks::ControllerHit(*receiver, hit);
            }
        }
    }
}

} // namespace

CollisionFlags CharacterMover::Move(const Vector3& displacement) {
    Transform& transform = GetTransform();
    bullet::World* world = bullet::World::Current();
    if (world == nullptr) {
        // Nothing to collide with: move freely.
        transform.SetPosition(transform.GetPosition() + displacement);
        // With no time elapsed there is no meaningful rate, so the velocity is zero rather than a
        // division by zero.
        velocity = Time::DeltaTime() > 0.0f ? displacement / Time::DeltaTime() : Vector3(0.0f);
        collisionFlags = CollisionFlags::None;
        return collisionFlags;
    }
    // The squared length is not finite for NaN, infinity or components so large that their square
    // overflows. Such a move returns None but leaves the stored flags and velocity as they were.
    if (!IsActiveAndEnabled() || !std::isfinite(glm::dot(displacement, displacement))) {
        return CollisionFlags::None;
    }
    // Returning the earlier flags keeps a grounded mover grounded through a tiny move.
    if (glm::length(displacement) < minMoveDistance) {
        velocity = Vector3(0.0f);
        return collisionFlags;
    }
    world->PrepareQuery();
    bullet::ColliderState* moverState = PhysicsState();
    if (moverState == nullptr || moverState->home == nullptr) {
        return CollisionFlags::None;
    }
    const Vector3 start = GetWorldCenter();
    // A differing version means the transform was written since the last sync, so the capsule is
    // placed there before solving.
    if (transform.Version() != moverState->syncedVersion) {
        world->PlaceMover(*moverState, btTransform(btQuaternion::getIdentity(), ToBt(start)), true);
        moverState->syncedVersion = transform.Version();
    }
    bullet::MoverSettings settings;
    settings.stepOffset = stepOffset;
    // A unit normal on a slope of angle a has a y of cos(a), so a 45 degree limit gives about
    // 0.707.
    settings.walkableY = std::cos(slopeLimit * kDeg2Rad);
    settings.skinWidth = skinWidth;
    // Half the full length, caps included: height 2 and radius 0.5 give 1, while height 0.8 is
    // raised to 1 and gives 0.5.
    settings.halfHeight = std::max(height, 2.0f * radius) * 0.5f;
    bullet::MoverSolver solver(*world, *moverState, settings);
    // IsGrounded still reports the previous move here, because the flags are replaced only after
    // solving.
    const bullet::MoveOutcome outcome = solver.Move(ToBt(start), ToBt(displacement), IsGrounded());

    const Vector3 moved = ToVector(outcome.center) - start;
    // Adding the distance travelled, rather than writing the capsule's centre, preserves the
    // offset between the object's origin and the capsule.
    transform.SetPosition(transform.GetPosition() + moved);
    world->PlaceMover(*moverState, btTransform(btQuaternion::getIdentity(), outcome.center), false);
    // Recorded after SetPosition, so that the next move does not take this write for an outside
    // change.
    moverState->syncedVersion = transform.Version();
    collisionFlags = outcome.flags;
    velocity = Time::DeltaTime() > 0.0f ? moved / Time::DeltaTime() : Vector3(0.0f);

    // References first: a receiver may disable or destroy what was hit.
    std::vector<ControllerHit> hits;
    hits.reserve(outcome.hits.size());
    for (const bullet::MoverHit& touched : outcome.hits) {
        ControllerHit hit;
        hit.controller = this;
        hit.collider = touched.state->collider;
        hit.rigidbody = touched.state->attached;
        hit.transform = &touched.state->collider->GetTransform();
        hit.point = ToVector(touched.point);
        hit.normal = ToVector(touched.normal);
        hit.moveDirection = ToVector(touched.direction);
        hit.moveLength = touched.length;
        hits.push_back(hit);
    }
    Deliver(GetSceneObject(), hits);
    return collisionFlags;
}

void CharacterMover::SetHeight(float value) {
    // With radius 0.5, a height of 0.6 is stored as 1.
    height = std::max(std::abs(value), 2.0f * radius);
    ShapeChanged();
}

void CharacterMover::SetRadius(float value) {
    radius = std::max(std::abs(value), kMinimumRadius);
    // A larger radius can raise the height, but a smaller one does not restore it: height 2 with
    // radius 1.5 becomes 3 and stays 3 afterwards.
    height = std::max(height, 2.0f * radius);
    ShapeChanged();
}

void CharacterMover::SetCenter(const Vector3& value) {
    center = value;
    ShapeChanged();
}

void CharacterMover::SetStepOffset(float value) {
    // No shape change is reported: Move reads this setting, like the slope limit, skin width and
    // minimum distance, afresh on each call.
    stepOffset = std::max(value, 0.0f);
}

void CharacterMover::SetSlopeLimit(float degrees) {
    slopeLimit = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterMover::SetSkinWidth(float value) {
    skinWidth = std::max(value, 0.0001f);
}

void CharacterMover::SetMinMoveDistance(float value) {
    minMoveDistance = std::max(value, 0.0f);
}

Vector3 CharacterMover::GetWorldCenter() const {
    const Transform& transform = GetTransform();
    return transform.GetPosition() + transform.GetRotation() * center;
}

void CharacterMover::BuildShape(bullet::ShapeBuild& build) const {
    // Built round the origin because GetWorldCenter already adds the centre when Move places the
    // capsule. The minimums are applied again since Register exposes the fields themselves, past
    // the setters. The final 1 is the y axis.
    bullet::BuildCapsule(build, Vector3(0.0f), std::max(radius, kMinimumRadius),
                         std::max(height, 2.0f * radius), 1);
}

void CharacterMover::Register() {
    TypeBuilder<CharacterMover>("CharacterMover")
        .Base<Collider>()
        .Field("height", &CharacterMover::height)
        .Field("radius", &CharacterMover::radius)
        .Field("center", &CharacterMover::center)
        .Field("stepOffset", &CharacterMover::stepOffset)
        .Field("slopeLimit", &CharacterMover::slopeLimit)
        .Field("skinWidth", &CharacterMover::skinWidth)
        .Field("minMoveDistance", &CharacterMover::minMoveDistance);
}

} // namespace engine
