#pragma once

#include "engine/core/ObjectId.h"

#include <string>

namespace engine {

/// Base of scene objects, components and assets: a name and an instance id in the object table.
/// Objects are owned by their scene, scene object or asset cache; code that does not own one holds a Ref.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceId() const { return id; }

    const std::string& GetName() const { return name; }

    void SetName(std::string newName) { name = std::move(newName); }

    /// True once Destroy has been called; the object stays usable until the end of the frame.
    bool IsDestroyMarked() const { return destroyMarked; }

    /// The registered type name of this object's dynamic type, or "Object" when unregistered.
    std::string_view TypeName() const;

private:
    friend class SceneGraph;
    ObjectId id;
    std::string name;
    bool destroyMarked = false;
};

/// The live object for an id, or null once it has been freed.
Object* ResolveObject(ObjectId id);

/// Marks an object for destruction at the end of the frame (a scene object takes its children and
/// components with it). Disable and destroy hooks run then, and every Ref to it reads null afterwards.
void Destroy(Object* object);
/// Destroys after `delaySeconds` of scaled time.
void Destroy(Object* object, float delaySeconds);

} // namespace engine
