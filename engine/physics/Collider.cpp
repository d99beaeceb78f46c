/*
 * Ties a collider's lifetime to the current physics world. Enabling adds it, disabling removes it,
 * and destruction makes the world forget it; each step is skipped when no world exists. While the
 * collider has a state record, the attached body and bounds are answered from it, and shape
 * changes are reported to the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/World.h"

namespace engine {

Collider::Collider() = default;

// Repeats the removal before forgetting, so the world is told even if the collider dies without
// the usual callbacks.
Collider::~Collider() {
    if (bullet::World* world = bullet::World::Current()) {
        world->RemoveCollider(*this, false);
        world->ForgetCollider(*this);
    }
}

void Collider::SetTrigger(bool value) {
    // Setting the same value again does not trigger a shape change.
    if (isTrigger != value) {
        isTrigger = value;
        ShapeChanged();
    }
}

PhysicsMaterial* Collider::GetMaterial() const {
    return material.Get();
}

void Collider::SetMaterial(PhysicsMaterial* value) {
    material = value;
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    if (state != nullptr) {
        return state->attached;
    }
    // Without a state, the search starts at the collider's own object and climbs the parents; the
    // first enabled body on an active object wins.
    for (const Transform* transform = &GetTransform(); transform != nullptr;
         transform = transform->GetParent()) {
        for (Rigidbody* body : transform->GetSceneObject().GetComponents<Rigidbody>()) {
            if (body->IsActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

Bounds Collider::GetBounds() const {
    // The box needs a placed, built shape; otherwise it has zero size at the transform's position.
    if (state == nullptr || state->home == nullptr || !state->HasShape()) {
        return Bounds{GetTransform().GetPosition(), Vector3(0.0f)};
    }
    btVector3 min;
    btVector3 max;
    state->build.shape->getAabb(state->WorldTransform(), min, max);
    return Bounds::FromMinMax(bullet::ToVector(min), bullet::ToVector(max));
}

void Collider::OnEnable() {
    if (bullet::World* world = bullet::World::Current()) {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (bullet::World* world = bullet::World::Current()) {
        world->RemoveCollider(*this, true);
    }
}

void Collider::OnDestroy() {
    if (bullet::World* world = bullet::World::Current()) {
        world->ForgetCollider(*this);
    }
}

void Collider::ShapeChanged() {
    // Without a state there is no world entry to update, so the call does nothing.
    if (bullet::World* world = bullet::World::Current(); world != nullptr && state != nullptr) {
        world->ColliderChanged(*this);
    }
}

void Collider::Register() {
    TypeBuilder<Collider>("Collider")
        .Base<Component>()
        .Field("isTrigger", &Collider::isTrigger)
        .Field("material", &Collider::material);
}

} // namespace engine
