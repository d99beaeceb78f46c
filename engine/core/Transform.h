#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

/// Position, rotation and scale of a scene object and its place in the hierarchy.
/// World values are derived from the parent chain on demand and cached until something above changes.
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 GetLocalPosition() const { return localPosition; }

    void SetLocalPosition(const Vector3& value);

    Quaternion GetLocalRotation() const { return localRotation; }

    void SetLocalRotation(const Quaternion& value);

    Vector3 GetLocalScale() const { return localScale; }

    void SetLocalScale(const Vector3& value);

    /// Degrees, each in [0, 360).
    Vector3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& value);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 GetEulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    /// World scale ignoring rotation skew (product of the chain's local scales).
    Vector3 GetLossyScale() const;

    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    /// Turns the transform so that its forward axis points at `target`, its up axis towards `worldUp`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vectors::Up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vectors::Up);
    /// Rotates by Euler degrees about local (selfSpace) or world axes.
    void Rotate(const Vector3& eulerDegrees, bool selfSpace = true);
    void Translate(const Vector3& offset, bool selfSpace = true);

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    Transform* GetParent() const { return parent; }

    /// Reparents; with `keepWorldPose` the world position, rotation and scale stay as they were.
    /// A child moves to its new parent's scene. Refuses cycles (error logged).
    void SetParent(Transform* newParent, bool keepWorldPose = true);

    Transform& Root();

    const std::vector<Transform*>& Children() const { return children; }

    int ChildCount() const { return static_cast<int>(children.size()); }

    Transform* GetChild(int index) const;
    /// Direct child by name, or a path of names separated by "/".
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;

    /// Bumped on every change of this transform or an ancestor; lets colliders and movers see teleports.
    std::uint64_t Version() const;

private:
    friend class SceneObject;
    friend class SceneGraph;
    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPosition{0.0f};
    Quaternion localRotation = IdentityRotation();
    Vector3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;

    mutable bool worldDirty = true;
    mutable Vector3 worldPosition{0.0f};
    mutable Quaternion worldRotation = IdentityRotation();
    mutable Vector3 worldScale{1.0f};
    mutable std::uint64_t version = 0;
};

} // namespace engine
