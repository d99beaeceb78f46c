/*
 * Clones a scene object hierarchy in passes. CopyHierarchy creates the objects with their
 * transforms, then the components, and records which copy belongs to which original id. Only then
 * does it move the field values, by writing them to a Value and reading them back through that
 * map. Place wraps this for both forms of Instantiate: it picks the scene, logs problems, names
 * and positions the copy, and activates it last so that hooks see finished data.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SceneGraph.h"
#include "engine/data/Reflection.h"
#include "engine/data/detail/Copy.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Writes the original's instance id; CopyReader later swaps it for the copy where there is one.
class CopyWriter final : public WriteContext {
public:
    Value WriteReference(const Object* object) override {
        return object != nullptr ? Value(object->GetInstanceId()) : Value();
    }
};

class CopyReader final : public ReadContext {
public:
    // Holds a reference to the caller's map, which must outlive the reader and be filled before
    // reading starts.
    explicit CopyReader(const std::unordered_map<ObjectId, Object*>& copies) : mapping(copies) {}

    Object* ResolveReference(const Value& value, std::string&) override {
        const ObjectId id = value.AsReference();
        // References inside the copied hierarchy go to the copy; the rest stay as they were.
        if (const auto found = mapping.find(id); found != mapping.end()) {
            return found->second;
        }
        return ResolveObject(id);
    }

private:
    const std::unordered_map<ObjectId, Object*>& mapping;
};

// Parents come before their children, which CopyHierarchy needs to look up a child's new parent. A
// root with children A and B, where A has a child C, gives root, A, C, B.
void CollectPreOrder(const SceneObject& root, std::vector<const SceneObject*>& out) {
    out.push_back(&root);
    for (const Transform* child : root.GetTransform().Children()) {
        CollectPreOrder(child->GetSceneObject(), out);
    }
}

} // namespace

namespace detail {

// Returns the copied root without a parent and without the original's active state; the caller
// sets both. Problems are gathered in the list and do not stop the copy.
SceneObject* CopyHierarchy(const SceneObject& original, Scene& scene,
                           std::unordered_map<ObjectId, Object*>& mapping,
                           std::vector<std::string>& problems) {
    std::vector<const SceneObject*> originals;
    CollectPreOrder(original, originals);
    std::vector<SceneObject*> copies;
    copies.reserve(originals.size());
    for (const SceneObject* source : originals) {
        SceneObject* copy = SceneGraph::CreateObject(source->GetName(), scene, false);
        copy->SetTag(source->GetTag());
        copy->SetLayer(source->GetLayer());
        const Transform& from = source->GetTransform();
        Transform& to = copy->GetTransform();
        // The root is left out because its parent is not part of the copy, so mapping.at would
        // throw. The other parents were mapped in an earlier round.
        if (const Transform* parent = from.GetParent(); parent != nullptr && source != &original) {
            to.SetParent(&static_cast<SceneObject*>(mapping.at(parent->GetSceneObject().GetInstanceId()))
                              ->GetTransform(),
                         false);
        }
        to.SetLocalPosition(from.GetLocalPosition());
        to.SetLocalRotation(from.GetLocalRotation());
        to.SetLocalScale(from.GetLocalScale());
        // Object and transform are mapped separately, since a field can refer to either one by its
        // own id.
        mapping[source->GetInstanceId()] = copy;
        mapping[from.GetInstanceId()] = &to;
        copies.push_back(copy);
    }
    std::vector<std::pair<const Component*, Component*>> pairs;
    for (std::size_t index = 0; index < originals.size(); ++index) {
        for (const auto& component : originals[index]->Components()) {
            // The copy already has its transform, filled in above.
            if (dynamic_cast<const Transform*>(component.get()) != nullptr) {
                continue;
            }
            const TypeInfo* type = TypeRegistry::Of(*component);
            std::unique_ptr<Object> created = type != nullptr ? type->CreateObject() : nullptr;
            auto* copy = dynamic_cast<Component*>(created.get());
            // The rest of the hierarchy is still copied. References to this component stay on the
            // original, because it gets no entry in the map.
            if (copy == nullptr) {
                problems.push_back(fmt::format("{}: component '{}' cannot be copied (type not registered)",
                                               originals[index]->GetName(), component->TypeName()));
                continue;
            }
            // Ownership passes from this pointer to the one given to AddComponent; without the
            // release the component would be deleted twice.
            created.release();
            copy->SetName(component->GetName());
            copy->SetEnabled(component->IsEnabled());
            copies[index]->AddComponent(std::unique_ptr<Component>(copy));
            mapping[component->GetInstanceId()] = copy;
            pairs.emplace_back(component.get(), copy);
        }
    }
    // Fields are read only when the map is complete. Done during creation, a reference to a
    // component made later would stay on the original.
    CopyWriter writer;
    CopyReader reader(mapping);
    for (const auto& [source, copy] : pairs) {
        const TypeInfo* type = TypeRegistry::Of(*source);
        reader.SetPlace(fmt::format("copy of {} ({})", source->GetSceneObject().GetName(), type->Name()));
        // Hosts travel as void pointers, so the cast to Object fixes which address is passed, the
        // same one CreateObject casts back to.
        type->ReadFields(static_cast<Object*>(copy),
                         type->WriteFields(static_cast<const Object*>(source), writer), reader);
    }
    for (const auto& problem : reader.Problems()) {
        problems.push_back(problem);
    }
    // Starts at 1 because the root's state is left to Place, which sets it after everything else.
    for (std::size_t index = 1; index < originals.size(); ++index) {
        SceneGraph::SetActiveFlag(*copies[index], originals[index]->ActiveSelf());
    }
    return copies.front();
}

} // namespace detail

namespace {

// position and rotation must both be given or both be null, as only position is tested before the
// two are dereferenced.
SceneObject* Place(const SceneObject& original, Transform* parent, const Vector3* position,
                   const Quaternion* rotation) {
    Scene& scene = parent != nullptr ? *parent->GetSceneObject().GetScene() : SceneManager::ActiveScene();
    std::unordered_map<ObjectId, Object*> mapping;
    std::vector<std::string> problems;
    SceneObject* copy = detail::CopyHierarchy(original, scene, mapping, problems);
    for (const auto& problem : problems) {
        Log::Error(problem);
    }
    copy->SetName(original.GetName() + "(Clone)");
    Transform& transform = copy->GetTransform();
    if (parent != nullptr) {
        transform.SetParent(parent, false);
    }
    // Done after parenting, so the given placement is applied with the parent already in place.
    if (position != nullptr) {
        transform.SetPositionAndRotation(*position, *rotation);
    }
    // The copy takes the template's active state; activation runs its hooks now.
    copy->SetActive(original.ActiveSelf());
    return copy;
}

} // namespace

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return Place(original, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return Place(original, parent, &position, &rotation);
}

} // namespace engine
