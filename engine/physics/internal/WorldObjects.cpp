/*
 * Finds the collider, rigid body and pose behind a Bullet collision object by following pointers
 * between the world's records, without changing them or passing on ownership.
 */
#include "engine/physics/internal/WorldObjects.h"

#include "engine/physics/Rigidbody.h"

namespace engine::bullet {

ColliderState* WorldObject::Part(int index) const {
    if (single != nullptr) {
        return single;
    }
    if (body == nullptr || body->parts.empty()) {
        return nullptr;
    }
    // An index outside the list, such as -1, falls back to the first part instead of failing.
    if (index < 0 || index >= static_cast<int>(body->parts.size())) {
        return body->parts.front();
    }
    return body->parts[static_cast<std::size_t>(index)];
}

Rigidbody* WorldObject::AttachedBody() const {
    if (body != nullptr) {
        return body->rigidbody;
    }
    return single != nullptr ? single->attached : nullptr;
}

bool WorldObject::IsCompound() const {
    return single == nullptr && body != nullptr;
}

btTransform ColliderState::WorldTransform() const {
    if (home == nullptr || home->object == nullptr) {
        return btTransform::getIdentity();
    }
    const btTransform& objectTransform = home->object->getWorldTransform();
    // A child's transform is relative to the compound: a child at (0, 1, 0) in an unrotated object
    // at (5, 0, 0) lies at (5, 1, 0).
    if (home->body != nullptr && home->IsCompound() && part >= 0) {
        return objectTransform * home->body->compound->getChildTransform(part);
    }
    return objectTransform;
}

bool BodyState::IsDynamic() const {
    return rigidbody != nullptr && !rigidbody->IsKinematic();
}

} // namespace engine::bullet
