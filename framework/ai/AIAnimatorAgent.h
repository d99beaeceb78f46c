#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/AnimatorValue.h"

namespace engine {
class NavMeshAgent;
}

namespace VeltraFPSRuntime::AI {

class AICore;

/// Turns the navigation agent's motion into the animator's locomotion parameters and decides who moves
/// the body: while the agent's core is enabled the navigation agent does (root motion is ignored);
/// while it is off (dead, ragdolled) the animation does and the navigation agent follows.
///
/// The navigation agent steps in the animation stage, after the frame hooks, and the root-motion pass
/// then puts the body on the agent's next position (raised by the base offset). The displacement of that
/// move is measured in the pass, and the next frame step smooths it into the local velocity that feeds
/// the animator.
class AIAnimatorAgent : public engine::Component, public engine::AnimatorMoveHandler {
public:
    /// Sets the animator's crouching bool.
    void Crouching(bool value);

    const AnimatorValue& GetSpeedParameter() const { return speedParameter; }

    void SetSpeedParameter(AnimatorValue value) { speedParameter = std::move(value); }

    const AnimatorValue& GetDirectionParameter() const { return directionParameter; }

    void SetDirectionParameter(AnimatorValue value) { directionParameter = std::move(value); }

    const AnimatorValue& GetCrouchingParameter() const { return crouchingParameter; }

    void SetCrouchingParameter(AnimatorValue value) { crouchingParameter = std::move(value); }

    float GetVelocitySmooth() const { return velocitySmooth; }

    void SetVelocitySmooth(float value) { velocitySmooth = value; }

    /// Metres; the navigation agent's base offset while the core is enabled: how far the body stands
    /// above the agent's point on the mesh (negative: below, for a mesh built above the floor).
    float GetDefaultOffset() const { return defaultOffset; }

    void SetDefaultOffset(float value) { defaultOffset = value; }

    engine::Animator* GetAnimator() const { return animator.Get(); }

    void SetAnimator(engine::Animator* value) { animator = value; }

    engine::NavMeshAgent* GetNavMeshAgent() const;

    void SetNavMeshAgent(engine::NavMeshAgent* value);

    /// The agent's core.
    AICore* GetController() const;

    void SetController(AICore* value);

    /// Smoothed local displacement per frame (x sideways, y forward), metres.
    engine::Vector2 GetSmoothDeltaPosition() const { return smoothDeltaPosition; }

    void SetSmoothDeltaPosition(engine::Vector2 value) { smoothDeltaPosition = value; }

    /// Local velocity (x sideways, y forward), m/s.
    engine::Vector2 GetVelocity() const { return velocity; }

    void SetVelocity(engine::Vector2 value) { velocity = value; }

    /// The root-motion pass.
    void OnAnimatorMove() override;

    static void Register();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// Feeds the forward speed and the sideways speed to the animator.
    virtual void ParametersProcessing();
    /// Smooths the last displacement of the body into the local velocity.
    virtual void VelocityProcessing();

private:
    AnimatorValue speedParameter{"Speed"};
    AnimatorValue directionParameter{"Direction"};
    AnimatorValue crouchingParameter{"IsCrouching"};
    float velocitySmooth = 7.0f;
    float defaultOffset = -0.16f;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<AICore> core;
    engine::Vector2 smoothDeltaPosition{0.0f};
    engine::Vector2 velocity{0.0f};
    /// World displacement of the body in the last root-motion pass.
    engine::Vector3 worldDeltaPosition{0.0f};
};

} // namespace VeltraFPSRuntime::AI
