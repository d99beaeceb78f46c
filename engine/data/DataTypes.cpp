/*
 * Describes Transform to the reflection registry as getter and setter pairs rather than raw
 * members, so generic reads and writes of its fields go through Transform's own methods.
 */
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Reflection.h"

namespace engine {

void RegisterDataTypes() {
    // Component goes in first, with no fields, because a base must be registered before the types
    // that name it with Base.
    TypeBuilder<Component>("Component");
    TypeBuilder<Transform>("Transform")
        .Base<Component>()
        .Property<Vector3>(
            "localPosition", [](const Transform& t) { return t.GetLocalPosition(); },
            [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
        .Property<Vector3>(
            "localEulerAngles", [](const Transform& t) { return t.GetLocalEulerAngles(); },
            [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); })
        .Property<Vector3>(
            "localScale", [](const Transform& t) { return t.GetLocalScale(); },
            [](Transform& t, Vector3 v) { t.SetLocalScale(v); })
        .Property<Vector3>(
            "position", [](const Transform& t) { return t.GetPosition(); },
            [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

} // namespace engine
