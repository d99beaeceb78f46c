#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"

#include <unordered_map>

namespace engine {

/// A stored hierarchy: its template lives, inactive to hooks, in the template scene. Local ids of the
/// file map to the template's objects and components so that scene instances can override them.
class Prefab : public Asset {
public:
    /// The template root; null once the engine has been reset.
    SceneObject* Root() const { return root.Get(); }

    void SetRoot(SceneObject* value) { root = value; }

    /// The template object or component with this local id, or null.
    Object* FindLocal(long long localId) const;

    void SetLocalIds(std::unordered_map<long long, ObjectId> ids) { localIds = std::move(ids); }

    const std::unordered_map<long long, ObjectId>& LocalIds() const { return localIds; }

private:
    Ref<SceneObject> root;
    std::unordered_map<long long, ObjectId> localIds;
};

} // namespace engine
