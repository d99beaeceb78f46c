#include "engine/ui/detail/GuiPass.h"

#include "engine/core/Hooks.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/detail/ColorMath.h"

#include <algorithm>

#include <unordered_map>
#include <vector>

namespace engine::detail::GuiPass {
namespace {

struct Bucket {
    int depth = 0;
    std::vector<Quad2D> quads;
};

struct PassState {
    std::unordered_map<ObjectId, int> depths;
    /// The pass's component list, kept between frames so that it is not allocated again each frame.
    std::vector<Ref<Component>> receivers;
    std::vector<Bucket> buckets;
    Bucket* current = nullptr;
};

PassState& State() {
    static PassState state;
    return state;
}

/// Fills `result` (cleared first) with the enabled, started components of the live active objects.
void ReceivingComponents(std::vector<Ref<Component>>& result) {
    result.clear();
    for (Scene* scene : SceneManager::LiveScenes()) {
        scene->ForEachObject([&](SceneObject& object) {
            if (object.ActiveInHierarchy()) {
                for (const auto& component : object.Components()) {
                    if (component->IsEnabled() && component->HasStarted()) {
                        result.emplace_back(component.get());
                    }
                }
            }
            return true;
        });
    }
}

void RunPass(EventType type, const std::vector<Ref<Component>>& components) {
    PassState& state = State();
    Event event;
    event.type = type;
    Event::current = &event;
    for (const Ref<Component>& reference : components) {
        Component* component = reference.Get();
        // A component disabled or deactivated by an earlier one in this pass is skipped.
        if (component == nullptr || !component->IsEnabled() ||
            !component->GetSceneObject().ActiveInHierarchy()) {
            continue;
        }
        const ObjectId id = component->GetInstanceId();
        GUI::color = Color{1.0f, 1.0f, 1.0f, 1.0f};
        GUI::matrix = Matrix4(1.0f);
        const auto known = state.depths.find(id);
        GUI::depth = known != state.depths.end() ? known->second : 0;
        if (type == EventType::Repaint) {
            state.buckets.push_back(Bucket{GUI::depth, {}});
            state.current = &state.buckets.back();
        }
        Hooks::GUI(*component);
        // Depth 0 is the default, so only the others are kept: nearly every component draws nothing
        // and a map entry for each would be rebuilt every frame.
        if (GUI::depth != 0) {
            state.depths[id] = GUI::depth;
        } else {
            state.depths.erase(id);
        }
        if (state.current != nullptr) {
            state.current->depth = GUI::depth;
            state.current = nullptr;
        }
    }
    Event::current = nullptr;
}

} // namespace

void Run() {
    PassState& state = State();
    // Taken out while the pass runs: a component's drawing must not see the list change under it.
    std::vector<Ref<Component>> components = std::move(state.receivers);
    ReceivingComponents(components);
    state.buckets.clear();
    // Buckets are pointed into while a component draws, so they must not move during the pass.
    state.buckets.reserve(components.size());
    RunPass(EventType::Layout, components);
    RunPass(EventType::Repaint, components);
    // Only components that took part keep a depth, so destroyed ones are forgotten.
    if (!state.depths.empty()) {
        std::unordered_map<ObjectId, int> kept;
        for (const Ref<Component>& component : components) {
            if (const auto found = state.depths.find(component.Id()); found != state.depths.end()) {
                kept.emplace(found->first, found->second);
            }
        }
        state.depths = std::move(kept);
    }
    std::stable_sort(state.buckets.begin(), state.buckets.end(),
                     [](const Bucket& a, const Bucket& b) { return a.depth > b.depth; });
    for (const Bucket& bucket : state.buckets) {
        for (const Quad2D& quad : bucket.quads) {
            DrawList2D::Add(quad);
        }
    }
    state.buckets.clear();
    state.receivers = std::move(components);
    GUI::color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    GUI::matrix = Matrix4(1.0f);
    GUI::depth = 0;
}

void Reset() {
    State() = PassState{};
}

void Append(Quad2D quad) {
    Bucket* bucket = State().current;
    if (bucket == nullptr) {
        return;
    }
    const float screenHeight = static_cast<float>(Screen::Height());
    for (Vector2& corner : quad.corners) {
        const Vector4 placed = GUI::matrix * Vector4(corner.x, corner.y, 0.0f, 1.0f);
        // GUI pixels run down from the top; the draw list runs up from the bottom.
        corner = Vector2{placed.x, screenHeight - placed.y};
    }
    quad.color = Multiply(quad.color, GUI::color);
    bucket->quads.push_back(quad);
}

} // namespace engine::detail::GuiPass
