#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/Reflection.h"
#include "engine/data/Value.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

/// What a track animates on its bone. Rotations are keyed as quaternions [x, y, z, w] or as Euler degrees
/// [x, y, z] (z, then x, then y); positions and scales as [x, y, z]. All values are local to the bone's
/// parent.
enum class TrackProperty { Position, Rotation, EulerRotation, Scale };

/// How a track moves between its keys: a smooth curve through them (flat at the ends, seamless over the
/// loop of a looping clip) or straight lines.
enum class KeyInterpolation { Smooth, Linear };

struct TrackKey {
    /// Seconds from the start of the clip.
    float time = 0.0f;
    std::vector<float> value;
};

/// The keys of one property of one bone.
struct ClipTrack {
    /// The bone's path below the animated object ("Hips/Spine/Head"); empty for the object itself.
    std::string path;
    TrackProperty property = TrackProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    std::vector<TrackKey> keys;
};

/// A call raised when playback crosses `time`: the registered operation `operation` on the animated object
/// (the first of its components that has it), with `argument` (none, a bool, a number, a text or an asset).
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    Value argument;
};

/// Stored as {"time": 0.2, "operation": "PlaySound", "argument": {"asset": "sounds/x.wav"}}; the argument
/// may also be true/false, a number or a text.
template <> struct Codec<AnimationEvent> {
    static Value Write(const AnimationEvent& event, WriteContext& context);
    static void Read(AnimationEvent& out, const Value& value, ReadContext& context);
};

/// Root motion over a stretch of a clip: the move in the animated object's frame at the start of the
/// stretch, and the turn about the up axis in degrees.
struct RootMotionDelta {
    Vector3 translation{0.0f};
    float yaw = 0.0f;
};

/// Keyframed motion of a skeleton: tracks on bone paths, events, an optional root-motion bone.
/// Tracks are turned into curves on first use after a change; malformed ones are reported then, with the
/// file's path.
class AnimationClip : public DataAsset {
public:
    /// Seconds; the explicit length, or the time of the last key or event when none was given.
    float GetLength() const;

    /// 0 lets the keys decide.
    void SetLength(float seconds);

    bool IsLooping() const { return loop; }

    void SetLooping(bool value);

    /// Path of the bone whose horizontal movement and turn become root motion (usually "Hips"); empty for
    /// none. That bone's track is then played in place: it keeps its start position across the ground and its
    /// start heading, and the animator hands the difference to the body as root motion.
    const std::string& GetRootMotionPath() const { return rootMotionPath; }

    void SetRootMotionPath(std::string bonePath);

    bool HasRootMotion() const;

    const std::vector<ClipTrack>& Tracks() const { return tracks; }

    /// Adds a track; a track with malformed keys is logged and left unplayed.
    void AddTrack(ClipTrack track);

    /// Events in time order.
    const std::vector<AnimationEvent>& Events() const { return events; }

    void AddEvent(AnimationEvent event);

    /// Whether the track's keys were well formed (malformed tracks sample as nothing).
    bool IsTrackPlayable(int track) const;

    /// Seconds into the clip for a playback time that runs on past the end: wrapped when looping, else held
    /// at the ends.
    float ClipTime(float playbackSeconds) const;

    /// A position or scale track at clip time `seconds` (the root-motion bone in place).
    Vector3 SampleVector(int track, float seconds) const;
    /// A rotation track at clip time `seconds` (the root-motion bone without its turn).
    Quaternion SampleRotation(int track, float seconds) const;

    /// Root motion between two playback times (seconds that run on past the end, wrapping a looping clip).
    RootMotionDelta RootMotionBetween(float fromSeconds, float toSeconds) const;

    void OnLoaded() override;

    static void Register();

private:
    struct Curves {
        std::array<AnimationCurve, 4> channels;
        bool playable = false;
        /// A track whose keys all hold one value samples as that value without its curves.
        bool constant = false;
        Vector3 constantVector{0.0f};
        Quaternion constantRotation = IdentityRotation();
    };

    /// Marks the curves out of date after a change.
    void Invalidate();
    void EnsureCompiled() const;
    Curves CompileTrack(const ClipTrack& track) const;
    void FindRootTracks() const;
    std::string Describe() const;
    Vector3 RawVector(int track, float seconds) const;
    Quaternion RawRotation(int track, float seconds) const;
    Vector3 RootGroundPosition(float seconds) const;
    float RootYaw(float seconds) const;
    RootMotionDelta Segment(float from, float to) const;

    float length = 0.0f;
    bool loop = false;
    std::string rootMotionPath;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;

    // Derived from the fields above by EnsureCompiled.
    mutable bool compiled = false;
    mutable float duration = 0.0f;
    mutable std::vector<Curves> curves;
    mutable int rootPositionTrack = -1;
    mutable int rootRotationTrack = -1;
    mutable Vector3 rootStartPosition{0.0f};
    mutable Quaternion rootStartTurn = IdentityRotation();
    mutable float rootStartYaw = 0.0f;
};

/// The turn about the up axis in degrees, in (-180, 180], of a rotation (its twist around y).
float YawOf(const Quaternion& rotation);

} // namespace engine
