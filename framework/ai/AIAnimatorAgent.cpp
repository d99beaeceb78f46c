/*
 * Carries motion between the navigation agent, the body and the animator. OnAnimatorMove places
 * the body and records how far it moved; OnUpdate turns the last recorded move into a smoothed
 * local velocity and writes it to the animator. While the core is off the recorded move is zero,
 * so the velocity fades out instead of stopping at once. The component references may be null, and
 * each use checks for that.
 */
#include "framework/ai/AIAnimatorAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/AICore.h"

#include <algorithm>

namespace VeltraFPSRuntime::AI {
namespace {

/// Seconds over which the displacement is smoothed.
constexpr float kDeltaSmoothTime = 0.15f;
/// Below this frame delta the velocity keeps its value.
constexpr float kMinDeltaTime = 0.00001f;

} // namespace

void AIAnimatorAgent::Crouching(bool value) {
    if (engine::Animator* target = animator.Get()) {
        target->SetBool(crouchingParameter.GetNameHash(), value);
    }
}

engine::NavMeshAgent* AIAnimatorAgent::GetNavMeshAgent() const {
    return navMeshAgent.Get();
}

void AIAnimatorAgent::SetNavMeshAgent(engine::NavMeshAgent* value) {
    navMeshAgent = value;
}

AICore* AIAnimatorAgent::GetController() const {
    return core.Get();
}

void AIAnimatorAgent::SetController(AICore* value) {
    core = value;
}

void AIAnimatorAgent::OnCreate() {
    animator = GetComponent<engine::Animator>();
    navMeshAgent = GetComponent<engine::NavMeshAgent>();
    core = GetComponent<AICore>();
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) {
        // The agent only computes where the body goes; the root-motion pass moves it.
        agent->UpdatePosition(false);
    }
}

void AIAnimatorAgent::OnUpdate() {
    // Must run first, or the animator would get the previous frame's velocity.
    VelocityProcessing();
    ParametersProcessing();
}

void AIAnimatorAgent::VelocityProcessing() {
    const engine::Transform& transform = GetTransform();
    // Projecting on the body's right and forward axes gives sideways and forward metres; for an
    // upright body the vertical part drops out.
    const engine::Vector2 localDelta(glm::dot(worldDeltaPosition, transform.Right()),
                                     glm::dot(worldDeltaPosition, transform.Forward()));
    const float deltaTime = engine::Time::DeltaTime();
    // Share of the remaining gap closed this frame: 0.03 s closes 0.2 of it, and a frame of 0.15 s
    // or longer takes over the new displacement whole.
    const float smooth = std::clamp(deltaTime / kDeltaSmoothTime, 0.0f, 1.0f);
    smoothDeltaPosition = smoothDeltaPosition + (localDelta - smoothDeltaPosition) * smooth;
    // Guards the division against a frame of no length. Otherwise 0.06 m smoothed over a 0.02 s
    // frame gives 3 m/s.
    if (deltaTime > kMinDeltaTime) {
        velocity = smoothDeltaPosition / deltaTime;
    }
}

void AIAnimatorAgent::ParametersProcessing() {
    engine::Animator* target = animator.Get();
    if (target == nullptr) {
        return;
    }
    target->SetFloat(speedParameter.GetNameHash(), velocity.y);
    target->SetFloat(directionParameter.GetNameHash(), velocity.x);
}

void AIAnimatorAgent::OnAnimatorMove() {
    engine::NavMeshAgent* agent = navMeshAgent.Get();
    engine::Transform& transform = GetTransform();
    const AICore* agentCore = core.Get();
    // A missing core counts as switched off.
    if (agentCore != nullptr && agentCore->Enabled()) {
        worldDeltaPosition = engine::Vector3(0.0f);
        if (agent != nullptr) {
            // Written in every pass, so a changed offset takes effect at once. With -0.16 and an
            // agent point at height 0.16, the body stands at height 0.
            agent->SetBaseOffset(defaultOffset);
            // The body stands the base offset above (or below) the agent's point on the mesh.
            const engine::Vector3 body =
                agent->GetNextPosition() + engine::Vector3(0.0f, defaultOffset, 0.0f);
            // Measured before the body is moved; afterwards the difference would be zero.
            worldDeltaPosition = body - transform.GetPosition();
            transform.SetPosition(body);
        }
        return;
    }
    // Switched off: the animation moves the body and the agent is carried along with it.
    worldDeltaPosition = engine::Vector3(0.0f);
    engine::Animator* source = animator.Get();
    if (source == nullptr) {
        return;
    }
    if (agent != nullptr && agent->IsActiveAndEnabled()) {
        // Reverses the offset: a root at height 1.0 with an offset of -0.16 puts the agent's point
        // at 1.16. Keeping the agent with the body means that switching the core on again does not
        // pull the body back to an old place.
        agent->SetNextPosition(source->GetRootPosition() -
                               engine::Vector3(0.0f, agent->GetBaseOffset(), 0.0f));
    }
    source->ApplyBuiltinRootMotion();
}

void AIAnimatorAgent::Register() {
    // The three component references are not registered, as OnCreate looks them up on the object;
    // the last displacement is left out too, being rewritten in each root-motion pass.
    engine::TypeBuilder<AIAnimatorAgent>("AIAnimatorAgent")
        .Base<engine::Component>()
        .Field("speedParameter", &AIAnimatorAgent::speedParameter)
        .Field("directionParameter", &AIAnimatorAgent::directionParameter)
        .Field("crouchingParameter", &AIAnimatorAgent::crouchingParameter)
        .Field("velocitySmooth", &AIAnimatorAgent::velocitySmooth)
        .Field("defaultOffset", &AIAnimatorAgent::defaultOffset)
        .Field("smoothDeltaPosition", &AIAnimatorAgent::smoothDeltaPosition)
        .Field("velocity", &AIAnimatorAgent::velocity)
        .Operation("Crouching", &AIAnimatorAgent::Crouching);
}

} // namespace VeltraFPSRuntime::AI
