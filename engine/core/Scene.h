#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class SceneKind {
    Loaded,     ///< a scene from the build list
    Persistent, ///< objects marked to survive scene loads
    Templates,  ///< inactive in-memory hierarchies (prefabs); never receives hooks
};

/// A set of scene objects loaded together. Owns its objects; keeps them in scene order (creation order).
class Scene {
public:
    Scene(std::string name, int buildIndex, SceneKind kind);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }

    int GetBuildIndex() const { return buildIndex; }

    SceneKind GetKind() const { return kind; }

    /// Objects in scene order, roots and children alike.
    std::vector<SceneObject*> Objects() const;

    /// Visits the objects in scene order without copying the list, until `visit` returns false;
    /// `visit` must not create or destroy objects.
    template <typename Visit> void ForEachObject(Visit&& visit) const {
        for (const auto& object : objects) {
            if (!visit(*object)) {
                return;
            }
        }
    }

    std::vector<SceneObject*> RootObjects() const;

    std::size_t ObjectCount() const { return objects.size(); }

    /// Unique id of this load (a reload makes a new one).
    std::uint64_t LoadId() const { return loadId; }

private:
    friend class SceneObject;
    friend class SceneGraph;
    std::string name;
    int buildIndex = -1;
    SceneKind kind = SceneKind::Loaded;
    std::uint64_t loadId = 0;
    bool live = false;
    std::vector<std::unique_ptr<SceneObject>> objects;
};

} // namespace engine
