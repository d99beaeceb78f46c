#pragma once

#include "engine/physics/Collision.h"

#include <cstdint>
#include <map>
#include <vector>

class btCollisionDispatcher;

namespace engine {
class Collider;
class Scene;
class SceneObject;
} // namespace engine

namespace engine::bullet {

struct ColliderState;

/// Tracks which collider pairs touch from step to step and turns that into trigger and collision callbacks:
/// enter on the first step of a pair, stay on every later step while either side is awake, exit when it ends.
class Contacts {
public:
    /// Reads the contacts of the step just taken and delivers the callbacks.
    void Update(btCollisionDispatcher& dispatcher, long long step);
    /// Ends every pair of a collider leaving the world; with `notify` the exits are delivered now, to the
    /// leaving side only when just its collider was disabled.
    void RemoveCollider(const Collider& collider, bool notify);
    /// Ends the pairs touching `scene` without callbacks.
    void DropScene(const Scene& scene);

    void Clear() { pairs.clear(); }

    std::size_t PairCount() const { return pairs.size(); }

private:
    struct Key {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        bool trigger = false;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool entered = false;
        long long seen = 0;
        int event = -1;
    };

    enum class Phase { Enter, Stay, Exit };

    struct Event {
        Phase phase = Phase::Enter;
        Key key;
        Collider* a = nullptr;
        Collider* b = nullptr;
        /// The objects of the rigid bodies the two colliders move with, when they are other objects.
        SceneObject* bodyObjectA = nullptr;
        SceneObject* bodyObjectB = nullptr;
        bool trigger = false;
        bool awake = true;
        /// A side that is leaving the world with its object (deactivated or destroyed) hears nothing.
        bool silentA = false;
        bool silentB = false;
        Collision forA;
        Collision forB;
    };

    static Event MakeEvent(Phase phase, const Key& key, const Pair& pair);
    /// Marks the pair of two touching colliders as seen in `step`; returns the index of its event in
    /// `events` (made on first sight), or -1 when there is nothing to report.
    int Touch(ColliderState& state0, ColliderState& state1, bool awake, long long step,
              std::vector<Event>& events, bool& zeroIsA);
    void Deliver(std::vector<Event>& events);
    static void Send(const Event& event, bool toA);

    std::map<Key, Pair> pairs;
};

} // namespace engine::bullet
