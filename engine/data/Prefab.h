#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"

#include <map>
#include <vector>

namespace engine {

/// Where an object sits in a prefab file: its local id, or for an object of a nested prefab instance,
/// the instance's id followed by the object's path inside that instance.
using LocalPath = std::vector<long long>;

/// A stored hierarchy: its template lives, inactive to hooks, in the template scene. Local paths of the
/// file map to the template's objects and components so that scene instances can override them.
class Prefab : public Asset {
public:
    /// The template root; null once the engine has been reset.
    SceneObject* Root() const { return root.Get(); }

    void SetRoot(SceneObject* value) { root = value; }

    /// The template object or component at this local path, or null.
    Object* FindLocal(const LocalPath& localPath) const;

    void SetLocalIds(std::map<LocalPath, ObjectId> ids) { localIds = std::move(ids); }

    const std::map<LocalPath, ObjectId>& LocalIds() const { return localIds; }

private:
    Ref<SceneObject> root;
    std::map<LocalPath, ObjectId> localIds;
};

} // namespace engine
