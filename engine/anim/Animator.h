#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/detail/AnimatorParameters.h"
#include "engine/anim/detail/LayerStateMachine.h"
#include "engine/anim/detail/Motion.h"
#include "engine/anim/detail/PoseMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

/// What a layer is playing, or fading to.
struct AnimatorStateInfo {
    /// Hash of the state's name (0 when the layer plays nothing).
    int nameHash = 0;
    /// Hash of "Layer.State".
    int fullPathHash = 0;
    int tagHash = 0;
    /// Passes through the state: 0.5 halfway through the first, 2.25 a quarter into the third.
    float normalizedTime = 0.0f;
    /// Seconds of one pass at speed 1.
    float length = 0.0f;
    /// The state's speed times its speed parameter.
    float speed = 1.0f;
    bool loop = false;

    /// Whether `name` is the state's name or its "Layer.State" path.
    bool IsName(std::string_view parameterName) const;
    bool IsTag(std::string_view tag) const;
};

/// The fade in progress on a layer.
struct AnimatorTransitionInfo {
    /// How far the fade is, 0 to 1.
    float normalizedTime = 0.0f;
    /// Seconds.
    float duration = 0.0f;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

/// Implemented by a component that moves its body itself from the animator's root motion: when an enabled one
/// sits beside the animator, its OnAnimatorMove runs in the root-motion pass and the animator does not move
/// the object (the handler may call ApplyBuiltinRootMotion, or use GetRootPosition/GetDeltaPosition).
class AnimatorMoveHandler {
public:
    virtual ~AnimatorMoveHandler() = default;
    virtual void OnAnimatorMove() = 0;
};

/// Plays an animator controller on the object's skeleton. Each frame (animation step) its layers' state
/// machines advance and fire their transitions, the layers are blended onto the bones, the root motion is
/// applied (or handed to an AnimatorMoveHandler), events crossed are raised on the object, and for layers
/// with an IK pass the components' IK hooks run and the IK goals and look-at are solved.
/// Parameters, states and layers are named by hash (StringToHash) or by name. Disabling it freezes the pose
/// where it is; parameters and states are kept.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    /// 32-bit FNV-1a of the name's UTF-8 bytes, as a signed int: the hash every state and parameter is known
    /// by.
    static constexpr int StringToHash(std::string_view text) { return detail::AnimatorNameHash(text); }

    AnimatorController* GetController() const { return controller.Get(); }

    /// Starts over with the new controller: default states, default parameter values, bones bound anew.
    void SetController(AnimatorController* value);

    Avatar* GetAvatar() const { return avatar.Get(); }

    void SetAvatar(Avatar* value);

    /// The bone's transform, through the avatar's bone map (or the bone's own name); null when missing.
    Transform* GetBoneTransform(HumanBodyBones bone);

    /// Whether the skeleton has hips: humanoid queries and IK need it.
    bool IsHuman();

    /// Looks the bones up again and takes their current pose as rest (after the skeleton was changed).
    void Rebind();

    // Parameters. Unknown names and wrong types are reported once per animator and change nothing.
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view parameterName, float value);
    float GetFloat(int hash);
    float GetFloat(std::string_view parameterName);
    void SetInteger(int hash, int value);
    void SetInteger(std::string_view parameterName, int value);
    int GetInteger(int hash);
    int GetInteger(std::string_view parameterName);
    void SetBool(int hash, bool value);
    void SetBool(std::string_view parameterName, bool value);
    /// A bool's value, or whether a trigger is set.
    bool GetBool(int hash);
    bool GetBool(std::string_view parameterName);
    /// Sets a trigger: it stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(int hash);
    void SetTrigger(std::string_view parameterName);
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view parameterName);
    bool HasParameter(int hash);
    int GetParameterCount();

    // Playback. A layer of -1 means the first layer that has the state.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    /// Switches to the state at once, `normalizedTime` into it; kKeepTime continues the state if it is the
    /// current one, else starts it at 0.
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);

    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }

    /// Fades to the state over `seconds`, starting `offsetSeconds` into it. Fading to the state already
    /// playing restarts it under the fade.
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float offsetSeconds = 0.0f);

    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float offsetSeconds = 0.0f) {
        CrossFadeInFixedTime(StringToHash(stateName), seconds, layer, offsetSeconds);
    }

    /// As CrossFadeInFixedTime, the fade given as a fraction of the current state's length and the start as
    /// a normalised time.
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedOffset = 0.0f);

    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0.0f) {
        CrossFade(StringToHash(stateName), normalizedDuration, layer, normalizedOffset);
    }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    /// The state being faded to (all zero when not fading).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer);
    bool HasState(int layer, int stateHash);

    int GetLayerCount();
    /// Index of the layer named `layerName`, or -1.
    int GetLayerIndex(std::string_view layerName);
    std::string GetLayerName(int layer);
    float GetLayerWeight(int layer);
    /// The base layer (0) always has full weight.
    void SetLayerWeight(int layer, float weight);

    /// Multiplies every state's speed; 0 pauses.
    float GetSpeed() const { return speed; }

    void SetSpeed(float value) { speed = value; }

    // Root motion. The deltas are this frame's, in world space.
    bool ApplyRootMotion() const { return applyRootMotion; }

    void ApplyRootMotion(bool value) { applyRootMotion = value; }

    Vector3 GetDeltaPosition() const { return deltaPosition; }

    Quaternion GetDeltaRotation() const { return deltaRotation; }

    /// Metres per second of this frame's root motion.
    Vector3 GetVelocity() const { return velocity; }

    /// Where the root motion takes the object this frame (its position plus the delta).
    Vector3 GetRootPosition() const;
    Quaternion GetRootRotation() const;
    /// Moves and turns the object by this frame's root motion.
    void ApplyBuiltinRootMotion();

    // IK, set in the IK pass hook (OnAnimatorIK); goals last for one pass and their weights start at 0.
    // A position goal is where the end bone (ankle, wrist) goes, in world space. A rotation goal is the end
    // bone's world rotation measured from its bind pose: for a skeleton bound with unrotated bones (as the
    // soldier rig is) simply the bone's world rotation.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    /// 0 leaves the limb as animated, 1 puts the end bone on the goal.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position);
    /// Overall weight, then how much the spine, the head and the eyes turn; `clamp` limits the turn from the
    /// animated look direction: 0 free, 0.5 at most 90 degrees, 1 none.
    void SetLookAtWeight(float weight, float body = 0.0f, float head = 1.0f, float eyes = 0.0f,
                         float clamp = 0.5f);

    // The animation system's steps, in frame order.
    /// Advances the state machines by `deltaTime` and poses the bones; computes the root motion.
    void Evaluate(float deltaTime);
    /// Hands the root motion to the move handlers beside the animator, or applies it.
    void RootMotionPass();
    /// Raises the events crossed in the last Evaluate.
    void RaiseEvents();
    /// Runs the IK pass hooks of the layers with IK and solves the goals.
    void IKPass();

    /// The animators that are enabled on active objects, in the order they were enabled.
    static const std::vector<Animator*>& Running();

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct IKGoalState {
        Vector3 position{0.0f};
        Quaternion rotation = IdentityRotation();
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    struct LookAtState {
        Vector3 position{0.0f};
        float weight = 0.0f;
        float body = 0.0f;
        float head = 1.0f;
        float eyes = 0.0f;
        float clamp = 0.5f;
    };

    struct PendingEvent {
        Ref<AnimationClip> clip;
        int event = -1;
    };

    /// Makes the runtime match the controller (after a change of controller or of its definition).
    bool Prepare();
    void BindBones();
    void BindHumanBones();
    /// The parameter's index when it exists and has one of the wanted types, else -1 (reported once).
    int ParameterIndex(int hash, std::string_view parameterName,
                       std::initializer_list<AnimatorControllerParameterType> wanted, const char* operation);
    int ResolveLayer(int stateHash, int layer, const char* operation);
    int StateIndex(int layer, int stateHash) const;
    AnimatorStateInfo Describe(int layer, const detail::StatePlayback& playback);
    void WarnOnce(int key, const std::string& text);
    std::string Owner() const;
    void CollectSamples(int layer, float stateWeight, const detail::StatePlayback& playback);
    /// Queues the events crossed by the heaviest of samples [firstSample, endSample) (one state's clips).
    void CollectEvents(std::size_t firstSample, std::size_t endSample);
    void Solve();
    void SolveLookAt();
    void SolveLimb(AvatarIKGoal goal);
    Quaternion RestRelative(HumanBodyBones bone) const;

    Ref<AnimatorController> controller;
    Ref<Avatar> avatar;
    bool applyRootMotion = false;
    float speed = 1.0f;

    // Runtime, rebuilt from the controller.
    std::uint64_t preparedRevision = 0;
    Ref<AnimatorController> preparedFor;
    bool bonesBound = false;
    bool humanBound = false;
    detail::AnimatorParameters parameters;
    std::vector<detail::LayerStateMachine> machines;
    std::vector<float> layerWeights;
    detail::PoseMixer mixer;
    std::array<Ref<Transform>, kHumanBoneCount> humanBones;
    std::array<Quaternion, kHumanBoneCount> humanRest{};
    std::vector<int> warned;

    Vector3 deltaPosition{0.0f};
    Quaternion deltaRotation = IdentityRotation();
    Vector3 velocity{0.0f};
    std::array<IKGoalState, 4> goals;
    LookAtState lookAt;
    std::vector<PendingEvent> pendingEvents;
    /// The components a pass calls, kept between frames so that the passes do not allocate; a pass
    /// takes it out while it runs, so a nested pass simply starts an empty list of its own.
    std::vector<Component*> passReceivers;

    // Scratch space reused every frame.
    std::vector<detail::PoseSample> samples;
    std::vector<detail::ClipWeight> clipWeights;
    std::vector<float> blendWeights;
};

} // namespace engine
