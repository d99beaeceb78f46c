/*
 * Applies the common part of a stored scene object, such as its name, layer and local transform,
 * and fits a reference to the type a field wants. A key that is absent leaves the object's present
 * value alone, so the header can be read onto an object that is already set up.
 */
#include "engine/data/detail/ObjectFile.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SceneGraph.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

namespace engine {

namespace detail {

void ReadObjectHeader(const Value& entry, SceneObject& object, ReadContext& context) {
    if (const Value* name = entry.Find("name")) {
        std::string text;
        context.PushField("name");
        Codec<std::string>::Read(text, *name, context);
        context.PopField();
        object.SetName(text);
    }
    if (const Value* tag = entry.Find("tag")) {
        std::string text;
        context.PushField("tag");
        Codec<std::string>::Read(text, *tag, context);
        context.PopField();
        object.SetTag(text);
    }
    if (const Value* layer = entry.Find("layer")) {
        context.PushField("layer");
        // A string is looked up among the layer names; other values are read as an integer with -1
        // as the fallback, which the range check below rejects. A rejected layer leaves the
        // object's layer as it was.
        const int index =
            layer->IsString() ? Layers::NameToLayer(layer->AsString()) : static_cast<int>(layer->AsInt(-1));
        if (index < 0 || index >= kLayerCount) {
            context.Fail("expected a layer index 0-31 or a layer name");
        } else {
            object.SetLayer(index);
        }
        context.PopField();
    }
    if (const Value* active = entry.Find("active")) {
        SceneGraph::SetActiveFlag(object, active->AsBool(true));
    }
    Transform& transform = object.GetTransform();
    if (const Value* position = entry.Find("position")) {
        // Starts from the current value, so a codec that reports a problem and leaves it alone
        // puts the same position back.
        Vector3 value = transform.GetLocalPosition();
        context.PushField("position");
        Codec<Vector3>::Read(value, *position, context);
        context.PopField();
        transform.SetLocalPosition(value);
    }
    if (const Value* rotation = entry.Find("rotation")) {
        Quaternion value = transform.GetLocalRotation();
        context.PushField("rotation");
        // Takes three Euler angles or four quaternion components; a bad list leaves the rotation
        // unchanged.
        Codec<Quaternion>::Read(value, *rotation, context);
        context.PopField();
        transform.SetLocalRotation(value);
    }
    if (const Value* scale = entry.Find("scale")) {
        Vector3 value = transform.GetLocalScale();
        context.PushField("scale");
        Codec<Vector3>::Read(value, *scale, context);
        context.PopField();
        transform.SetLocalScale(value);
    }
}

// Returns the first component whose registered type is the expected one or derives from it. An
// object id in a Transform field thus gives that object's transform. The result is null when the
// expected type is not registered, when no component fits, or when the object is neither a prefab
// nor a scene object.
Object* AdaptReference(Object* object, std::type_index expected) {
    // A prefab stands for its template root; an object of the file for itself (so that an object id
    // can fill a transform or component field).
    auto* prefab = dynamic_cast<Prefab*>(object);
    SceneObject* root = prefab != nullptr ? prefab->Root() : dynamic_cast<SceneObject*>(object);
    if (root == nullptr) {
        return nullptr;
    }
    if (expected == std::type_index(typeid(SceneObject))) {
        return root;
    }
    const TypeInfo* wanted = TypeRegistry::Find(expected);
    if (wanted == nullptr) {
        return nullptr;
    }
    for (const auto& component : root->Components()) {
        const TypeInfo* type = TypeRegistry::Of(*component);
        if (type != nullptr && type->IsA(*wanted)) {
            return component.get();
        }
    }
    return nullptr;
}

} // namespace detail

// The map holds ids and not pointers, so the object is looked up afresh on each call. The path 7,
// 3 means object 3 inside the nested instance 7.
Object* Prefab::FindLocal(const LocalPath& localPath) const {
    const auto found = localIds.find(localPath);
    return found == localIds.end() ? nullptr : ResolveObject(found->second);
}

} // namespace engine
