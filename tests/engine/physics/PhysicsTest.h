#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/SceneFixture.h"

#include <deque>
#include <string>
#include <vector>

namespace veltra::test {

/// What one object heard, as "Kind:OtherObjectName"; owned by the test so it outlives the object.
struct CallbackLog {
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;
    std::vector<engine::ControllerHit> controllerHits;

    int Count(const std::string& event) const;
    /// Events of one kind ("TriggerStay") regardless of the other side.
    int CountKind(const std::string& kind) const;
};

/// Writes every physics callback its object receives into a CallbackLog.
class CallbackRecorder : public engine::Component {
public:
    CallbackLog* log = nullptr;
    /// Destroy this recorder's object in its first trigger enter (a pickup taken on touch).
    bool destroySelfOnTriggerEnter = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnControllerHit(const engine::ControllerHit& hit) override;

private:
    void Add(const char* kind, const engine::Collider& other);
};

/// A scene fixture with a running physics world where every frame is exactly one physics step (1/60 s).
class PhysicsTest : public SceneFixture {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    engine::BoxCollider* CreateBox(const std::string& name, const engine::Vector3& center,
                                   const engine::Vector3& size, int layer = 0);
    /// A 40 m square slab whose top is at `top`.
    engine::BoxCollider* CreateFloor(float top = 0.0f, int layer = 0);
    engine::BoxCollider* CreateTrigger(const std::string& name, const engine::Vector3& center,
                                       const engine::Vector3& size);
    engine::Rigidbody* CreateBall(const std::string& name, const engine::Vector3& position,
                                  float radius = 0.5f, float mass = 1.0f, int layer = 0);
    /// A mover standing with its feet at `feet`: height 2, radius 0.5, centre one metre up.
    engine::CharacterMover* CreateMover(const std::string& name, const engine::Vector3& feet);

    /// Adds a recorder to `object`; the returned log lives as long as the test.
    CallbackLog& Record(engine::SceneObject& object, bool destroySelfOnTriggerEnter = false);

    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders);

private:
    std::deque<CallbackLog> logs;
};

} // namespace veltra::test
