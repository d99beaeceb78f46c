#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/RaycastHit.h"
#include "framework/character/AccelerationDirection.h"
#include "framework/character/CameraHeadBobEffect.h"
#include "framework/character/CameraLandingEffect.h"
#include "framework/character/CustomLocomotion.h"
#include "framework/character/FOVAnimationSettings.h"
#include "framework/character/FPController.h"
#include "framework/character/InputHandleType.h"
#include "framework/core/CoroutineObject.h"

#include <memory>
#include <span>
#include <string_view>

namespace VeltraFPSRuntime {

/// The player's character: reads the movement and state buttons through the input facade, turns them
/// into a smoothed, accelerated, slope-following movement, moves the capsule character mover on its
/// object with it every frame, keeps the ControllerState of the frame, crouches (capsule and camera),
/// jumps and sprints, and drives its camera control, head bob and landing dip. Speeds in m/s, distances
/// in metres. Needs a CharacterMover on its object and a camera control with both transforms.
class FPCController : public FPController {
public:
    enum class MovementType { Walk = 0, Run = 1 };
    enum class LocomotionType { Movement = 0, Custom = 1 };

    FPCController();
    ~FPCController() override;

    static void Register();

    // The controller contract.
    engine::Vector3 GetVelocity() const override;

    float GetSpeed() const override { return currentSpeed; }

    float GetWalkSpeed() const override { return walkSpeed; }

    float GetRunSpeed() const override { return runSpeed; }

    float GetSprintSpeed() const override { return sprintSpeed; }

    float GetBackwardSpeedPersent() const override { return backwardsSpeedPercent; }

    float GetSideSpeedPersent() const override { return sideSpeedPercent; }

    bool IsJumped() const override { return isJumped; }

    ControllerState GetState() const override { return controllerState; }

    bool CompareState(ControllerState value) const override { return controllerState == value; }

    bool HasState(ControllerState value) const override { return HasFlags(controllerState, value); }

    engine::Vector2 GetMovementInput() const override { return inputVector; }

    float GetHorizontalInput() const override;
    float GetVerticalInput() const override;

    bool IsEnabled() const override { return Component::IsEnabled(); }

    /// The component and the character mover's collider together.
    void SetEnabled(bool value) override;

    bool IsGrounded() const override { return isGrounded; }

    bool IsCrouched() const override { return isCrouched; }

    MoveCallbackList& OnMoveCallback() override { return onMoveCallback; }

    ControllerCallbackList& OnGroundedCallback() override { return onGroundedCallback; }

    ControllerCallbackList& OnJumpCallback() override { return onJumpCallback; }

    ControllerCallbackList& OnEnableCallback() override { return onEnableCallback; }

    ControllerCallbackList& OnDisableCallback() override { return onDisableCallback; }

    // Commands.
    /// Starts the crouch (true) or stand-up transition, replacing one that runs.
    void Crouch(bool crouch);
    /// Starts the landing dip for `amount` seconds in the air, unless one runs.
    void PlayLandingEffect(float amount);
    /// Something within the capsule radius plus `wallCheckRange` along the movement direction.
    virtual bool HasWallObstacle() const;
    /// Something between the crouched and the standing head height (also while crouched): a sphere of
    /// `roofCheckRadius` swept up over the stand-up distance.
    virtual bool HasRoofObstacle() const;
    /// Sprint (or run, for Walk) is possible now: fast enough, not holding "Crouch", not zooming, and
    /// the input points in an allowed direction.
    virtual bool CanAccelerate() const;
    /// The input of this frame points in a direction `accelerationDirection` allows.
    bool CheckAccelerationDirection() const;
    /// `vector` along the ground under the character while grounded.
    engine::Vector3 FlattenVectorOnSlopes(engine::Vector3 vector);

    LocomotionType GetLocomotionType() const { return locomotionType; }

    void SetLocomotionType(LocomotionType value) { locomotionType = value; }

    CustomLocomotion* GetCustomLocomotion() const { return customLocomotion.get(); }

    /// Takes the locomotion used while the locomotion type is Custom (null for none).
    void SetCustomLocomotion(std::unique_ptr<CustomLocomotion> value) { customLocomotion = std::move(value); }

    engine::CollisionFlags GetCollisionFlags() const { return collisionFlags; }

    engine::CharacterMover* GetCharacterController() const { return characterController.Get(); }

    // Designer settings.
    MovementType GetMovementType() const { return movementType; }

    void SetMovementType(MovementType value) { movementType = value; }

    void SetWalkSpeed(float value) { walkSpeed = value; }

    void SetRunSpeed(float value) { runSpeed = value; }

    void SetSprintSpeed(float value) { sprintSpeed = value; }

    float GetCrouchSpeed() const { return crouchSpeed; }

    void SetCrouchSpeed(float value) { crouchSpeed = value; }

    float GetZoomSpeed() const { return zoomSpeed; }

    void SetZoomSpeed(float value) { zoomSpeed = value; }

    float GetCrouchZoomSpeed() const { return crouchZoomSpeed; }

    void SetCrouchZoomSpeed(float value) { crouchZoomSpeed = value; }

    float GetBackwardsSpeedPercent() const { return backwardsSpeedPercent; }

    void SetBackwardsSpeedPercent(float value) { backwardsSpeedPercent = value; }

    float GetSideSpeedPercent() const { return sideSpeedPercent; }

    void SetSideSpeedPercent(float value) { sideSpeedPercent = value; }

    float GetJumpForce() const { return jumpForce; }

    void SetJumpForce(float value) { jumpForce = value; }

    int GetJumpCount() const { return jumpCount; }

    void SetJumpCount(int value) { jumpCount = value; }

    bool JumpInAir() const { return jumpInAir; }

    void JumpInAir(bool value) { jumpInAir = value; }

    bool InAirControl() const { return airControl; }

    void InAirControl(bool value) { airControl = value; }

    float GetInAirControlPersent() const { return airControlPersent; }

    void SetInAirControlPersent(float value) { airControlPersent = value; }

    AccelerationDirection GetAccelerationDirection() const { return accelerationDirection; }

    void SetAccelerationDirection(AccelerationDirection value) { accelerationDirection = value; }

    /// Squared speed (m²/s²) the character must have for running (movement type Walk).
    float GetRunVelocityThreshold() const { return runVelocityThreshold; }

    void SetRunVelocityThreshold(float value) { runVelocityThreshold = value; }

    /// Squared speed (m²/s²) the character must have for sprinting (movement type Run).
    float GetSprintVelocityThreshold() const { return sprintVelocityThreshold; }

    void SetSprintVelocityThreshold(float value) { sprintVelocityThreshold = value; }

    const engine::AnimationCurve& GetAccelerationCurve() const { return accelerationCurve; }

    void SetAccelerationCurve(engine::AnimationCurve value) { accelerationCurve = std::move(value); }

    InputHandleType GetCrouchHandleType() const { return crouchActionType; }

    void SetCrouchHandleType(InputHandleType value) { crouchActionType = value; }

    float GetCrouchHeightPercent() const { return crouchHeightPercent; }

    void SetCrouchHeightPercent(float value) { crouchHeightPercent = value; }

    float GetCrouchDuration() const { return crouchDuration; }

    void SetCrouchDuration(float value) { crouchDuration = value; }

    const engine::AnimationCurve& GetCrouchCurve() const { return crouchCurve; }

    void SetCrouchCurve(engine::AnimationCurve value) { crouchCurve = std::move(value); }

    const FOVAnimationSettings& GetSprintFOVAnimation() const { return sprintFOVAnimation; }

    void SetSprintFOVAnimation(FOVAnimationSettings value) { sprintFOVAnimation = std::move(value); }

    bool UseSprintEffect() const { return useSprintEffect; }

    void UseSprintEffect(bool value) { useSprintEffect = value; }

    CameraHeadBobEffect& GetCameraHeadBobEffect() { return cameraHeadBobEffect; }

    void SetCameraHeadBobEffect(CameraHeadBobEffect value) { cameraHeadBobEffect = value; }

    bool UseHeadBobEffect() const { return useHeadBobEffect; }

    void UseHeadBobEffect(bool value) { useHeadBobEffect = value; }

    CameraLandingEffect* GetCameraLandingEffect() const { return cameraLandingEffect.get(); }

    void SetCameraLandingEffect(std::unique_ptr<CameraLandingEffect> value) {
        cameraLandingEffect = std::move(value);
    }

    bool UseLandingEffect() const { return useLandingEffect; }

    void UseLandingEffect(bool value) { useLandingEffect = value; }

    /// Scales the physics gravity vector while airborne.
    float GetGravityMultiplier() const { return gravityMultiplier; }

    void SetGravityMultiplier(float value) { gravityMultiplier = value; }

    /// Downward speed kept while grounded (m/s).
    float GetStickToGroundForce() const { return stickToGroundForce; }

    void SetStickToGroundForce(float value) { stickToGroundForce = value; }

    engine::LayerMask GetGroundCullingLayer() const { return groundCullingLayer; }

    void SetGroundCullingLayer(engine::LayerMask value) { groundCullingLayer = value; }

    float GetGroundCheckRange() const { return groundCheckRange; }

    void SetGroundCheckRange(float value) { groundCheckRange = value; }

    float GetGroundCheckRadius() const { return groundCheckRadius; }

    void SetGroundCheckRadius(float value) { groundCheckRadius = value; }

    engine::LayerMask GetRoofCullingLayer() const { return roofCullingLayer; }

    void SetRoofCullingLayer(engine::LayerMask value) { roofCullingLayer = value; }

    float GetRoofCheckRadius() const { return roofCheckRadius; }

    void SetRoofCheckRadius(float value) { roofCheckRadius = value; }

    engine::LayerMask GetWallCullingLayer() const { return wallCullingLayer; }

    void SetWallCullingLayer(engine::LayerMask value) { wallCullingLayer = value; }

    float GetWallCheckRange() const { return wallCheckRange; }

    void SetWallCheckRange(float value) { wallCheckRange = value; }

    float GetWallCheckRadius() const { return wallCheckRadius; }

    void SetWallCheckRadius(float value) { wallCheckRadius = value; }

    float GetSmoothInputSpeed() const { return smoothInputSpeed; }

    void SetSmoothInputSpeed(float value) { smoothInputSpeed = value; }

    float GetSmoothVelocitySpeed() const { return smoothVelocitySpeed; }

    void SetSmoothVelocitySpeed(float value) { smoothVelocitySpeed = value; }

    float GetSmoothFinalDirectionSpeed() const { return smoothFinalDirectionSpeed; }

    void SetSmoothFinalDirectionSpeed(float value) { smoothFinalDirectionSpeed = value; }

    float GetSmoothInputMagnitudeSpeed() const { return smoothInputMagnitudeSpeed; }

    void SetSmoothInputMagnitudeSpeed(float value) { smoothInputMagnitudeSpeed = value; }

    ControllerState GetControllerState() const { return controllerState; }

    bool CameraControlEnabled() const { return cameraControlEnabled; }

    void CameraControlEnabled(bool value) { cameraControlEnabled = value; }

protected:
    void SetControllerState(ControllerState value) { controllerState = value; }

    /// Measures the capsule and the camera for both postures, sets up the effects and the callbacks
    /// of the landing dip, and takes the "Player" layer out of the three test masks.
    void OnCreate() override;
    void OnEnable() override;
    /// The frame: camera, input, ground test, smoothing, direction, speed, move vector, state, gravity
    /// with the action handlers, the move, the sprint effect and the landing.
    void OnUpdate() override;
    void OnDisable() override;

    virtual void ReadInput();
    virtual void CalculateSpeed();
    virtual float CalculateMovementSpeed();
    virtual void CalculateDirection();
    virtual engine::Vector3 CalculateMovementDirection(engine::Vector2 smoothInput);
    virtual void CalculateMoveVector();
    virtual engine::Vector3 CalculateMovementVector(engine::Vector3 current, engine::Vector3 next);
    virtual void CalculateControllerState();
    virtual void SmoothingInputProcessing();
    virtual void SmoothingSpeedProcessing();
    virtual void SmoothingDirectionProcessing();
    virtual void SmoothingInputMagnitudeProcessing();
    /// Pushes a non-kinematic body the character walks into with a tenth of its velocity as an impulse.
    void OnControllerHit(const engine::ControllerHit& hit) override;
    virtual void HandleSprint();
    virtual void HandleJump();
    virtual void HandleCrouch();
    virtual void ApplyGravity();
    virtual void ApplyLocomotion();
    virtual void CheckGrounded();
    virtual void ResetActions();
    /// Takes each named layer out of the ground, roof and wall masks.
    virtual void ExcludeCullingLayers(std::span<const std::string_view> layerNames);
    virtual void CameraControlHandler();
    virtual engine::Routine CrouchProcessing(bool crouch);
    virtual void SprintEffectHandler();

private:
    bool GroundCast(engine::RaycastHit& hit) const;
    bool IsZooming() const;

    MovementType movementType = MovementType::Run;
    float walkSpeed = 5.5f;
    float runSpeed = 7.5f;
    float sprintSpeed = 8.5f;
    float crouchSpeed = 3.25f;
    float zoomSpeed = 4.0f;
    float crouchZoomSpeed = 2.5f;
    float backwardsSpeedPercent = 0.5f;
    float sideSpeedPercent = 0.75f;
    float jumpForce = 7.5f;
    int jumpCount = 1;
    bool jumpInAir = false;
    bool airControl = false;
    float airControlPersent = 1.0f;
    AccelerationDirection accelerationDirection = AccelerationDirection::Forward;
    float runVelocityThreshold = 0.0f;
    float sprintVelocityThreshold = 0.0f;
    engine::AnimationCurve accelerationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    InputHandleType crouchActionType = InputHandleType::Hold;
    float crouchHeightPercent = 0.6f;
    float crouchDuration = 0.5f;
    engine::AnimationCurve crouchCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    FOVAnimationSettings sprintFOVAnimation;
    bool useSprintEffect = false;
    CameraHeadBobEffect cameraHeadBobEffect;
    bool useHeadBobEffect = true;
    std::unique_ptr<CameraLandingEffect> cameraLandingEffect = std::make_unique<CameraLandingEffect>();
    bool useLandingEffect = true;
    float gravityMultiplier = 2.5f;
    float stickToGroundForce = 5.0f;
    engine::LayerMask groundCullingLayer = engine::kAllLayers;
    float groundCheckRange = 0.1f;
    float groundCheckRadius = 0.2f;
    engine::LayerMask roofCullingLayer = engine::kAllLayers;
    float roofCheckRadius = 0.1f;
    engine::LayerMask wallCullingLayer = engine::kAllLayers;
    float wallCheckRange = 0.1f;
    float wallCheckRadius = 0.1f;
    float smoothInputSpeed = 10.0f;
    float smoothVelocitySpeed = 10.0f;
    float smoothFinalDirectionSpeed = 20.0f;
    float smoothInputMagnitudeSpeed = 5.0f;
    ControllerState controllerState = ControllerState::Idle;
    LocomotionType locomotionType = LocomotionType::Movement;
    bool cameraControlEnabled = true;
    std::unique_ptr<CustomLocomotion> customLocomotion;

    engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;
    engine::Ref<engine::CharacterMover> characterController;
    engine::RaycastHit groundHitInfo;
    engine::Vector2 inputVector{0.0f};
    engine::Vector2 smoothInputVector{0.0f};
    engine::Vector3 finalMoveDirection{0.0f};
    engine::Vector3 smoothFinalMoveDirection{0.0f};
    engine::Vector3 moveVector{0.0f};
    float currentSpeed = 0.0f;
    float smoothCurrentSpeed = 0.0f;
    float finalSmoothCurrentSpeed = 0.0f;
    float defaultControllerHeight = 0.0f;
    float crouchControllerHeight = 0.0f;
    engine::Vector3 defaultControllerCenter{0.0f};
    engine::Vector3 crouchControllerCenter{0.0f};
    float defaultCameraHeight = 0.0f;
    float crouchCameraHeight = 0.0f;
    float crouchStandHeightDifference = 0.0f;
    float inAirTime = 0.0f;
    float inputVectorMagnitude = 0.0f;
    float smoothInputVectorMagnitude = 0.0f;
    float finalGroundedCheckRange = 0.0f;
    bool isGrounded = false;
    bool isJumped = false;
    bool isCrouched = false;
    bool previouslyGrounded = false;
    std::unique_ptr<CoroutineObject<bool>> crouchCoroutineObject;
    std::unique_ptr<CoroutineObject<float>> cameraLandingEffectCoroutineObject;
    int storedJumpCount = 0;
    MoveCallbackList onMoveCallback;
    ControllerCallbackList onGroundedCallback;
    ControllerCallbackList onJumpCallback;
    ControllerCallbackList onEnableCallback;
    ControllerCallbackList onDisableCallback;
};

} // namespace VeltraFPSRuntime
