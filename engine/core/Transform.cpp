/*
 * Keeps each object's local pose and derives its world pose lazily through the parent chain. Every
 * pose setter ends in MarkDirty(), which invalidates the whole subtree; the world getters call
 * UpdateWorld() first, which recomputes only what is stale. World setters convert their value into
 * the parent's space and store it as a local one. SetParent() also keeps the child lists, the
 * scene and the activation hooks in step with the new place in the hierarchy.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SceneGraph.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
// Shared by all transforms, so each change gets a number no other change has; a version of 0 means
// never changed.
std::uint64_t nextVersion = 1;
}

Transform::Transform() {
    SetName("Transform");
}

Transform::~Transform() = default;

// Does not stop at a child that is already dirty, because its version must still move on for those
// who compare versions. The cost grows with the size of the subtree.
void Transform::MarkDirty() {
    worldDirty = true;
    version = nextVersion++;
    for (Transform* child : children) {
        child->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    // A clean transform implies clean ancestors, since MarkDirty() reaches every descendant. This
    // is why the parents need no check here.
    if (!worldDirty) {
        return;
    }
    if (parent == nullptr) {
        worldPosition = localPosition;
        worldRotation = localRotation;
        worldScale = localScale;
    } else {
        parent->UpdateWorld();
        // Normalised at each level so that rounding errors do not build up down a deep chain.
        worldRotation = glm::normalize(parent->worldRotation * localRotation);
        worldScale = parent->worldScale * localScale;
        // The local offset is scaled, then rotated, then moved. With an unrotated parent at x = 10
        // and scale 2, a local x of 1 gives 10 + 2 * 1 = 12.
        worldPosition = parent->worldPosition + parent->worldRotation * (parent->worldScale * localPosition);
    }
    worldDirty = false;
}

std::uint64_t Transform::Version() const {
    return version;
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    localRotation = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale = value;
    MarkDirty();
}

Vector3 Transform::GetLocalEulerAngles() const {
    return RotationToEuler(localRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(EulerToRotation(degrees));
}

Vector3 Transform::GetPosition() const {
    UpdateWorld();
    return worldPosition;
}

void Transform::SetPosition(const Vector3& value) {
    if (parent == nullptr) {
        SetLocalPosition(value);
    } else {
        // Only the parent's pose matters here, so the result does not depend on this transform's
        // own rotation or scale.
        SetLocalPosition(parent->InverseTransformPoint(value));
    }
}

Quaternion Transform::GetRotation() const {
    UpdateWorld();
    return worldRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    if (parent == nullptr) {
        SetLocalRotation(value);
    } else {
        // World rotation is parent * local, so the parent's inverse has to be multiplied from the
        // left.
        SetLocalRotation(glm::inverse(parent->GetRotation()) * value);
    }
}

Vector3 Transform::GetEulerAngles() const {
    return RotationToEuler(GetRotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(EulerToRotation(degrees));
}

Vector3 Transform::GetLossyScale() const {
    UpdateWorld();
    return worldScale;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::Forward() const {
    return GetRotation() * Vectors::Forward;
}

Vector3 Transform::Right() const {
    return GetRotation() * Vectors::Right;
}

Vector3 Transform::Up() const {
    return GetRotation() * Vectors::Up;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - GetPosition();
    // A target closer than about 0.000001 units gives no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.GetPosition(), worldUp);
}

void Transform::Rotate(const Vector3& eulerDegrees, bool selfSpace) {
    const Quaternion delta = EulerToRotation(eulerDegrees);
    if (selfSpace) {
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's; quaternion products do not commute.
        SetLocalRotation(localRotation * delta);
    } else {
        SetRotation(delta * GetRotation());
    }
}

void Transform::Translate(const Vector3& offset, bool selfSpace) {
    // The offset is rotated but not scaled: an object of scale 2 moved by 1 along its own axis
    // travels 1 world unit.
    SetPosition(GetPosition() + (selfSpace ? TransformDirection(offset) : offset));
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    UpdateWorld();
    return worldPosition + worldRotation * (worldScale * localPoint);
}

namespace {
// Divides per axis and gives 0 where the scale is 0, so a flattened axis does not put infinities
// or NaN into a pose.
Vector3 SafeDivide(const Vector3& v, const Vector3& scale) {
    auto divide = [](float a, float b) {
        return b == 0.0f ? 0.0f : a / b;
    };
    return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}
} // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    UpdateWorld();
    // Undoes TransformPoint() in reverse order: move, rotation, scale. In the example of
    // UpdateWorld(), world x = 12 becomes (12 - 10) / 2 = 1.
    return SafeDivide(glm::inverse(worldRotation) * (worldPoint - worldPosition), worldScale);
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return GetRotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(GetRotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    UpdateWorld();
    // Unlike a point, a vector takes no translation; unlike a direction, it takes the scale.
    return worldRotation * (worldScale * localVector);
}

Matrix4 Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    // Translation * rotation * scale, the same order TransformPoint() applies, so both map a point
    // alike.
    Matrix4 matrix = glm::translate(Matrix4(1.0f), worldPosition) * glm::mat4_cast(worldRotation);
    return glm::scale(matrix, worldScale);
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so a transform counts as its own child; SetParent() relies
    // on that to refuse itself as parent.
    for (const Transform* current = this; current != nullptr; current = current->parent) {
        if (current == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error(fmt::format("{}: cannot parent an object under its own descendant '{}'",
                               GetSceneObject().GetName(), newParent->GetSceneObject().GetName()));
        return;
    }
    // The world pose must be read while the old parent is still attached; afterwards it could not
    // be recovered.
    const Vector3 position = GetPosition();
    const Quaternion rotation = GetRotation();
    const Vector3 scale = GetLossyScale();
    SceneObject& self = GetSceneObject();
    // Moving in or out of an inactive branch activates or deactivates like SetActive: disable hooks
    // run (and routines stop) while the object still hangs where it was, creation and enable after.
    const bool wasActive = self.ActiveInHierarchy();
    if (wasActive && newParent != nullptr && !newParent->GetSceneObject().ActiveInHierarchy()) {
        SceneGraph::DeactivateHierarchy(self);
    }
    if (parent != nullptr) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    // Discards the cached active states. Without it the ActiveInHierarchy() check at the end would
    // still answer for the old parent.
    SceneGraph::HierarchyChanged();
    if (newParent != nullptr) {
        newParent->children.push_back(this);
        Scene* parentScene = newParent->GetSceneObject().GetScene();
        // A child detached to no parent stays in its current scene.
        if (parentScene != nullptr && parentScene != self.GetScene()) {
            SceneGraph::MoveToScene(self, *parentScene);
        }
    }
    if (keepWorldPose) {
        if (parent == nullptr) {
            localPosition = position;
            localRotation = rotation;
            localScale = scale;
        } else {
            // The local values are written directly, leaving one MarkDirty() below to cover all
            // three. A world scale of 6 under a parent of scale 2 becomes a local 3.
            localPosition = parent->InverseTransformPoint(position);
            localRotation = glm::normalize(glm::inverse(parent->GetRotation()) * rotation);
            localScale = SafeDivide(scale, parent->GetLossyScale());
        }
    }
    // Needed even when the local values are kept, since the world pose now follows from another
    // parent.
    MarkDirty();
    // Comes last so that the hooks see the final parent, scene and pose.
    if (!wasActive && self.ActiveInHierarchy()) {
        SceneGraph::ActivateHierarchy(self);
    }
}

Transform& Transform::Root() {
    Transform* current = this;
    while (current->parent != nullptr) {
        current = current->parent;
    }
    return *current;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children[index];
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    // Each pass consumes one name: "Arm/Hand" looks for "Arm" here, then for "Hand" below it. The
    // first child with a matching name is taken, with no return to a later namesake if the rest of
    // the path fails.
    while (!nameOrPath.empty() && current != nullptr) {
        const auto slash = nameOrPath.find('/');
        const std::string_view childName = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children) {
            if (child->GetSceneObject().GetName() == childName) {
                next = child;
                break;
            }
        }
        current = next;
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null instead of the transform itself.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::GetSiblingIndex() const {
    if (parent == nullptr) {
        return 0;
    }
    const auto& siblings = parent->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent == nullptr) {
        return;
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts positions among the other siblings. Moving A
    // in [A, B, C] to 2 leaves [B, C] and inserts at the end: [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

} // namespace engine
