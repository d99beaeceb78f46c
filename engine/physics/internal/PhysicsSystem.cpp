/*
 * Plugs the Bullet world into the engine and registers the physics types. The system creates the
 * world in its constructor and owns it; from then on FixedStep advances the simulation, Animate
 * interpolates it and SceneUnloading drops a scene's content from it. If another world is already
 * current, the pointer stays null and those three calls do nothing.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDebugView.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/internal/World.h"

namespace engine {

namespace {

class PhysicsSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "physics"; }

    PhysicsSystem() {
        if (bullet::World::Current() != nullptr) {
            Log::Error("a physics world already exists; the new physics system stays idle");
            return;
        }
        // Comes after the check above, so an idle system does not reset the project-wide settings
        // under a world that is already running.
        Physics::ResetSettings();
        world = std::make_unique<bullet::World>();
    }

    void FixedStep(float fixedDeltaTime) override {
        if (world) {
            world->Step(fixedDeltaTime);
        }
    }

    void Animate(float deltaTime) override {
        if (world) {
            world->Interpolate(deltaTime);
        }
    }

    void SceneUnloading(Scene& scene) override {
        if (world) {
            world->DropScene(scene);
        }
    }

private:
    std::unique_ptr<bullet::World> world;
};

} // namespace

// Registers Collider ahead of the box, sphere, capsule, mesh and terrain colliders, and Joint
// ahead of the fixed, hinge, character and spring joints.
void RegisterPhysicsTypes() {
    PhysicsMaterial::Register();
    Collider::Register();
    BoxCollider::Register();
    SphereCollider::Register();
    CapsuleCollider::Register();
    MeshCollider::Register();
    TerrainCollider::Register();
    CharacterMover::Register();
    Rigidbody::Register();
    JointLimits::Register();
    JointMotor::Register();
    JointSpring::Register();
    Joint::Register();
    FixedJoint::Register();
    HingeJoint::Register();
    CharacterJoint::Register();
    SpringJoint::Register();
    PhysicsDebugView::Register();
}

std::shared_ptr<EngineSystem> CreatePhysicsSystem() {
    return std::make_shared<PhysicsSystem>();
}

} // namespace engine
