/*
 * Implements the fixture and callback log that the physics tests share. Set-up makes sure a
 * physics world exists, resets the global settings and makes a frame as long as a physics step;
 * the builders then put together objects from a collider and, where needed, a body. Record
 * attaches a component that turns physics callbacks into text entries, which tests count by full
 * text or by kind.
 */
#include "tests/engine/physics/PhysicsTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace veltra::test {

using namespace engine;

int CallbackLog::Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

int CallbackLog::CountKind(const std::string& kind) const {
    // Comparing the colon as well keeps a kind from matching a longer one that merely starts the
    // same. An event shorter than the prefix compares unequal.
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&kind](const std::string& event) {
        return event.compare(0, kind.size() + 1, kind + ":") == 0;
    }));
}

// Needs a log: Record assigns it right after adding the component, before a step can deliver
// callbacks.
void CallbackRecorder::Add(const char* kind, const Collider& other) {
    log->events.push_back(std::string(kind) + ":" + other.GetSceneObject().GetName());
}

void CallbackRecorder::OnTriggerEnter(Collider& other) {
    Add("TriggerEnter", other);
    // The event is written first, so the log still shows the touch that removed the object.
    if (destroySelfOnTriggerEnter) {
        Destroy(&GetSceneObject());
    }
}

void CallbackRecorder::OnTriggerStay(Collider& other) {
    Add("TriggerStay", other);
}

void CallbackRecorder::OnTriggerExit(Collider& other) {
    Add("TriggerExit", other);
}

void CallbackRecorder::OnCollisionEnter(const Collision& collision) {
    Add("CollisionEnter", *collision.collider);
    // Enter and exit keep the whole collision for later checks; stay events keep only the name.
    log->collisions.push_back(collision);
}

void CallbackRecorder::OnCollisionStay(const Collision& collision) {
    Add("CollisionStay", *collision.collider);
}

void CallbackRecorder::OnCollisionExit(const Collision& collision) {
    Add("CollisionExit", *collision.collider);
    log->collisions.push_back(collision);
}

void CallbackRecorder::OnControllerHit(const ControllerHit& hit) {
    Add("ControllerHit", *hit.collider);
    log->controllerHits.push_back(hit);
}

void PhysicsTest::SetUp() {
    SceneFixture::SetUp();
    // Adds the physics system only if no world exists yet, so an existing one is reused.
    if (!Physics::HasWorld()) {
        Engine::AddSystem(CreatePhysicsSystem());
    }
    Physics::ResetSettings();
    // Frame time and physics step must be equal for one frame to run one step. A test that changes
    // either value can no longer count steps in frames.
    frameDelta = kStep;
    Time::SetFixedDeltaTime(kStep);
}

void PhysicsTest::TearDown() {
    // Settings are global, so changes such as another gravity are undone before the next test.
    Physics::ResetSettings();
    SceneFixture::TearDown();
}

BoxCollider* PhysicsTest::CreateBox(const std::string& name, const Vector3& center, const Vector3& size,
                                    int layer) {
    SceneObject* object = CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(center);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

BoxCollider* PhysicsTest::CreateFloor(float top, int layer) {
    // The slab is 1 m thick, so its centre lies half a metre below the top: top = -5 gives a
    // centre at -5.5.
    return CreateBox("Floor", Vector3(0.0f, top - 0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f), layer);
}

BoxCollider* PhysicsTest::CreateTrigger(const std::string& name, const Vector3& center, const Vector3& size) {
    BoxCollider* box = CreateBox(name, center, size);
    box->SetTrigger(true);
    return box;
}

Rigidbody* PhysicsTest::CreateBall(const std::string& name, const Vector3& position, float radius, float mass,
                                   int layer) {
    SceneObject* object = CreateObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
}

CharacterMover* PhysicsTest::CreateMover(const std::string& name, const Vector3& feet) {
    SceneObject* object = CreateObject(name);
    object->GetTransform().SetPosition(feet);
    auto* mover = object->AddComponent<CharacterMover>();
    mover->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    return mover;
}

CallbackLog& PhysicsTest::Record(SceneObject& object, bool destroySelfOnTriggerEnter) {
    // The recorder keeps a pointer into this container. A deque leaves its elements in place when
    // it grows at the end; a vector could move them and leave earlier recorders with dangling
    // pointers.
    CallbackLog& log = logs.emplace_back();
    auto* recorder = object.AddComponent<CallbackRecorder>();
    recorder->log = &log;
    recorder->destroySelfOnTriggerEnter = destroySelfOnTriggerEnter;
    return log;
}

std::vector<std::string> PhysicsTest::Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* collider : colliders) {
        names.push_back(collider->GetSceneObject().GetName());
    }
    // Sorted so that tests need not depend on the order of an overlap query. Repeated names are
    // kept, which exposes a collider reported twice.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace veltra::test
