#pragma once

#include "engine/core/Result.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

namespace detail {
void ProcessSceneRequests();
}

/// Progress of a scene load started in the background. The old scene keeps running until the switch.
class SceneLoadOperation {
public:
    bool IsDone() const { return done; }

    /// 0 to 1; 0.9 means ready and waiting for activation.
    float Progress() const { return progress; }

    /// While false, a loaded scene waits at progress 0.9 instead of switching.
    void AllowSceneActivation(bool allow) { allowActivation = allow; }

    bool IsSceneActivationAllowed() const { return allowActivation; }

private:
    friend void detail::ProcessSceneRequests();
    bool done = false;
    bool allowActivation = true;
    float progress = 0.0f;
};

/// Fills `scene` with the objects of the named scene; returns the problems if the file is broken.
using SceneSource = std::function<Result<bool>(std::string_view name, Scene& scene)>;

namespace SceneManager {
/// The scene list in build order; the first entry is the start scene.
void SetBuildList(std::vector<std::string> sceneNames);
const std::vector<std::string>& BuildList();
int BuildIndexOf(std::string_view name);
void SetSceneSource(SceneSource source);

/// Replaces the loaded scene at the start of the next frame. An unknown name is logged and ignored.
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
/// Loads in the background: the switch happens at the start of a later frame.
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

Scene& ActiveScene();
Scene& PersistentScene();
/// The scene holding templates (prefab hierarchies); its objects never receive hooks.
Scene& TemplateScene();
/// Loaded scenes whose objects receive hooks: the active scene, then the persistent scene (never null).
std::array<Scene*, 2> LiveScenes();

/// Moves a root object and its hierarchy into the persistent scene (children: their root moves).
void MarkPersistent(SceneObject& object);
} // namespace SceneManager

} // namespace engine
