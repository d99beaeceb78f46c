/*
 * Turns a clip's stored tracks into per-channel curves and answers pose, timing and root-motion
 * queries from them. Setters and loading only mark the derived data stale; the next query that
 * needs it runs the compile step, which fixes the duration, builds one curve set per track, then
 * picks the root-motion tracks. Sampling has two layers: the raw functions give the keyed motion,
 * and the public sample functions take the root bone's travel and turn out of it. Root-motion
 * queries measure what was taken out, so pose and root motion together make up the keyed movement.
 * The rest converts events to and from stored values and registers the types for reflection.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

const char* PropertyName(TrackProperty property) {
    switch (property) {
    case TrackProperty::Position:
        return "Position";
    case TrackProperty::Rotation:
        return "Rotation";
    case TrackProperty::EulerRotation:
        return "EulerRotation";
    case TrackProperty::Scale:
        return "Scale";
    }
    return "?";
}

// Quaternion keys hold x, y, z and w; the other properties hold three numbers. Key validation and
// the number of curves built both follow this count.
std::size_t ChannelCount(TrackProperty property) {
    return property == TrackProperty::Rotation ? 4u : 3u;
}

// Both rotation forms drive the same thing on a bone, so they compete with each other when
// duplicate tracks are looked for.
bool IsRotation(TrackProperty property) {
    return property == TrackProperty::Rotation || property == TrackProperty::EulerRotation;
}

/// The rotation of Euler degrees (z, then x, then y), from the half angles directly.
Quaternion EulerRotation(float x, float y, float z) {
    const float hx = 0.5f * x * kDeg2Rad;
    const float hy = 0.5f * y * kDeg2Rad;
    const float hz = 0.5f * z * kDeg2Rad;
    const float sx = std::sin(hx);
    const float cx = std::cos(hx);
    const float sy = std::sin(hy);
    const float cy = std::cos(hy);
    const float sz = std::sin(hz);
    const float cz = std::cos(hz);
    return {cx * cy * cz + sx * sy * sz, cy * sx * cz + cx * sy * sz, cx * sy * cz - cy * sx * sz,
            cx * cy * sz - sx * sy * cz};
}

// Keeps only the part of a rotation that turns about the up axis, by dropping x and z and
// normalising what is left. A half turn about a horizontal axis leaves nothing to normalise, so it
// counts as no turn.
Quaternion TwistAboutUp(const Quaternion& rotation) {
    const Quaternion twist(rotation.w, 0.0f, rotation.y, 0.0f);
    const float size = glm::length(twist);
    return size > 1e-6f ? twist / size : IdentityRotation();
}

// The second move is expressed in the frame reached after the first, so it is turned by the first
// yaw before being added. The yaws are summed without wrapping, so several loops can add up to
// more than a full turn.
RootMotionDelta Compose(const RootMotionDelta& first, const RootMotionDelta& second) {
    return {first.translation + AngleAxis(first.yaw, Vectors::Up) * second.translation,
            first.yaw + second.yaw};
}

// Beyond this many whole loops in one step the rest is dropped (a frame never spans that many).
constexpr int kMaxLoopsPerStep = 1000;

} // namespace

// Doubling the half angle can leave the range by one full turn, because a quaternion and its
// negation are the same rotation. With y and w both -0.7071, atan2 gives -135 degrees, doubled to
// -270, and the fold returns 90.
float YawOf(const Quaternion& rotation) {
    float yaw = 2.0f * std::atan2(rotation.y, rotation.w) * kRad2Deg;
    if (yaw > 180.0f) {
        yaw -= 360.0f;
    } else if (yaw <= -180.0f) {
        yaw += 360.0f;
    }
    return yaw;
}

// Negative lengths become 0, which means the last key or event decides the duration.
void AnimationClip::SetLength(float seconds) {
    length = std::max(seconds, 0.0f);
    Invalidate();
}

// Looping changes the end tangents of smooth tracks as well as time wrapping, so the curves have
// to be rebuilt.
void AnimationClip::SetLooping(bool value) {
    loop = value;
    Invalidate();
}

void AnimationClip::SetRootMotionPath(std::string bonePath) {
    rootMotionPath = std::move(bonePath);
    Invalidate();
}

void AnimationClip::AddTrack(ClipTrack track) {
    tracks.push_back(std::move(track));
    Invalidate();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    events.push_back(std::move(event));
    Invalidate();
}

float AnimationClip::GetLength() const {
    EnsureCompiled();
    return duration;
}

bool AnimationClip::HasRootMotion() const {
    EnsureCompiled();
    return rootPositionTrack >= 0 || rootRotationTrack >= 0;
}

bool AnimationClip::IsTrackPlayable(int track) const {
    EnsureCompiled();
    return track >= 0 && track < static_cast<int>(curves.size()) &&
           curves[static_cast<std::size_t>(track)].playable;
}

// Loading fills the fields without going through the setters, so the sorting and the stale mark
// they would have caused happen here.
void AnimationClip::OnLoaded() {
    Invalidate();
}

// Events are sorted at once and not in the compile step, because Events() hands out the list
// without compiling. The stable sort keeps events at the same time in the order they were added.
void AnimationClip::Invalidate() {
    compiled = false;
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::string AnimationClip::Describe() const {
    if (!GetPath().empty()) {
        return "assets/" + GetPath();
    }
    return GetName().empty() ? std::string("animation clip") : fmt::format("animation clip '{}'", GetName());
}

void AnimationClip::EnsureCompiled() const {
    if (compiled) {
        return;
    }
    // Set before the work starts: FindRootTracks calls IsTrackPlayable and HasRootMotion, which
    // call back into this function and would otherwise recurse without end.
    compiled = true;
    float lastTime = 0.0f;
    for (const ClipTrack& track : tracks) {
        for (const TrackKey& key : track.keys) {
            lastTime = std::max(lastTime, key.time);
        }
    }
    for (const AnimationEvent& event : events) {
        lastTime = std::max(lastTime, event.time);
    }
    // Must be known before any track is compiled, since CompileTrack compares the last key's time
    // with it to decide whether a loop can be seamless.
    duration = length > 0.0f ? length : lastTime;

    curves.clear();
    curves.reserve(tracks.size());
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const ClipTrack& track = tracks[index];
        Curves built = CompileTrack(track);
        // The first playable track for a target wins. A malformed earlier track does not block a
        // later one, and a quaternion track and an Euler track on the same path count as the same
        // target.
        for (std::size_t other = 0; other < index && built.playable; ++other) {
            const bool sameTarget = tracks[other].path == track.path &&
                                    (tracks[other].property == track.property ||
                                     (IsRotation(tracks[other].property) && IsRotation(track.property)));
            if (sameTarget && curves[other].playable) {
                Log::Error(fmt::format("{}: track {} animates the {} of '{}' again; only track {} is played",
                                       Describe(), index, PropertyName(track.property), track.path, other));
                built.playable = false;
            }
        }
        // Unplayable tracks are stored too, so that an index into the curves is also the index
        // into the tracks.
        curves.push_back(std::move(built));
    }
    for (const AnimationEvent& event : events) {
        if (event.operation.empty()) {
            Log::Error(fmt::format("{}: the event at {} s names no operation", Describe(), event.time));
        }
    }
    // Comes last because it reads the playable flags and samples the finished curves at time 0.
    FindRootTracks();
}

// Checks the keys, then builds one curve per channel. The first malformed key rejects the whole
// track: the result is returned with its playable flag still false.
AnimationClip::Curves AnimationClip::CompileTrack(const ClipTrack& track) const {
    Curves result;
    const std::size_t channels = ChannelCount(track.property);
    if (track.keys.empty()) {
        Log::Error(fmt::format("{}: track '{}' {} has no keys", Describe(), track.path,
                               PropertyName(track.property)));
        return result;
    }
    for (std::size_t index = 0; index < track.keys.size(); ++index) {
        const TrackKey& key = track.keys[index];
        if (key.value.size() != channels) {
            Log::Error(fmt::format("{}: track '{}' {}: key {} has {} values, expected {}", Describe(),
                                   track.path, PropertyName(track.property), index, key.value.size(),
                                   channels));
            return result;
        }
        if (key.time < 0.0f) {
            Log::Error(fmt::format("{}: track '{}' {}: key {} has a negative time", Describe(), track.path,
                                   PropertyName(track.property), index));
            return result;
        }
    }
    // Works on a copy, because the sorting and sign changes below must not reach the stored keys.
    std::vector<TrackKey> keys = track.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
    if (track.property == TrackProperty::Rotation) {
        // Neighbouring keys on the same side of the quaternion sphere, so the curves take the short way.
        for (std::size_t index = 1; index < keys.size(); ++index) {
            float dot = 0.0f;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                dot += keys[index].value[channel] * keys[index - 1].value[channel];
            }
            // Negating all four components leaves the rotation unchanged. After identity (0, 0, 0,
            // 1), a key (0, -0.7071, 0, -0.7071) has dot -0.7071 and becomes (0, 0.7071, 0,
            // 0.7071). Each key is compared with its already adjusted predecessor, so the whole
            // chain stays consistent.
            if (dot < 0.0f) {
                for (float& component : keys[index].value) {
                    component = -component;
                }
            }
        }
    }

    const std::size_t count = keys.size();
    // The seam can only be smoothed when keys sit on both the start and the end of the clip. Three
    // keys are needed so that the first and last segments are different ones.
    const bool seamless = loop && track.interpolation == KeyInterpolation::Smooth && count >= 3 &&
                          keys.front().time <= 1e-5f && std::abs(keys.back().time - duration) <= 1e-4f;
    for (std::size_t channel = 0; channel < channels; ++channel) {
        const auto value = [&](std::size_t index) {
            return keys[index].value[channel];
        };
        const auto time = [&](std::size_t index) {
            return keys[index].time;
        };
        const auto slope = [&](std::size_t from, std::size_t to) {
            const float span = time(to) - time(from);
            // Two keys at the same time would divide by zero; they get a flat slope instead.
            return span > 0.0f ? (value(to) - value(from)) / span : 0.0f;
        };
        std::vector<CurveKey> curveKeys(count);
        for (std::size_t index = 0; index < count; ++index) {
            CurveKey& key = curveKeys[index];
            key.time = time(index);
            key.value = value(index);
            // Both ends of a segment receive that segment's own slope, so a key may have different
            // tangents on its two sides.
            if (track.interpolation == KeyInterpolation::Linear) {
                key.inTangent = index > 0 ? slope(index - 1, index) : 0.0f;
                key.outTangent = index + 1 < count ? slope(index, index + 1) : 0.0f;
            } else if (index > 0 && index + 1 < count) {
                // A smooth inner key takes the slope between its neighbours. For values 0, 2 and 3
                // at 0, 1 and 3 seconds, the middle tangent is (3 - 0) / (3 - 0) = 1.
                key.inTangent = key.outTangent = slope(index - 1, index + 1);
            }
        }
        if (seamless) {
            // Treats the last and first segments as joined at the seam and gives both end keys
            // their combined slope. If the first segment rises 1 in 0.5 s and the last also rises
            // 1 in 0.5 s, the slope is 2 / 1 = 2. Only differences are used, so a bone that ends
            // away from where it started still loops smoothly.
            const float span = (time(1) - time(0)) + (time(count - 1) - time(count - 2));
            const float across =
                span > 0.0f ? ((value(1) - value(0)) + (value(count - 1) - value(count - 2))) / span : 0.0f;
            curveKeys.front().outTangent = across;
            curveKeys.back().inTangent = across;
        }
        result.channels[channel] = AnimationCurve(std::move(curveKeys));
    }
    result.playable = true;
    // Compared exactly and after the sign alignment, so quaternion keys that differ only in sign
    // still count as one value. A single key is constant as well.
    result.constant = std::all_of(keys.begin(), keys.end(),
                                  [&](const TrackKey& key) { return key.value == keys.front().value; });
    if (result.constant) {
        const std::vector<float>& value = keys.front().value;
        result.constantVector = {value[0], value[1], value[2]};
        if (track.property == TrackProperty::EulerRotation) {
            result.constantRotation = EulerRotation(value[0], value[1], value[2]);
        } else if (track.property == TrackProperty::Rotation) {
            // Keys store w last, while the constructor takes it first.
            const Quaternion q(value[3], value[0], value[1], value[2]);
            const float size = glm::length(q);
            result.constantRotation = size > 1e-6f ? q / size : IdentityRotation();
        }
    }
    return result;
}

// Picks the first playable position track and the first playable rotation track on the root-motion
// bone; -1 means there is none. Either one alone is enough for root motion.
void AnimationClip::FindRootTracks() const {
    rootPositionTrack = -1;
    rootRotationTrack = -1;
    if (rootMotionPath.empty()) {
        return;
    }
    for (int index = 0; index < static_cast<int>(tracks.size()); ++index) {
        const ClipTrack& track = tracks[static_cast<std::size_t>(index)];
        if (track.path != rootMotionPath || !IsTrackPlayable(index)) {
            continue;
        }
        if (track.property == TrackProperty::Position && rootPositionTrack < 0) {
            rootPositionTrack = index;
        } else if (IsRotation(track.property) && rootRotationTrack < 0) {
            rootRotationTrack = index;
        }
    }
    if (!HasRootMotion()) {
        Log::Warning(fmt::format("{}: no position or rotation track on the root-motion bone '{}'", Describe(),
                                 rootMotionPath));
        return;
    }
    // The start pose is taken from the raw curves and is the reference both for holding the bone
    // in place and for measuring its travel.
    rootStartPosition = RootGroundPosition(0.0f);
    rootStartTurn =
        rootRotationTrack >= 0 ? TwistAboutUp(RawRotation(rootRotationTrack, 0.0f)) : IdentityRotation();
    rootStartYaw = YawOf(rootStartTurn);
}

// On a 2 second clip, playback time 5 gives 1 when looping and 2 when not. A clip without duration
// stays at 0, which also keeps the wrap from dividing by zero.
float AnimationClip::ClipTime(float playbackSeconds) const {
    EnsureCompiled();
    if (duration <= 0.0f) {
        return 0.0f;
    }
    if (loop) {
        return Repeat(playbackSeconds, duration);
    }
    return std::clamp(playbackSeconds, 0.0f, duration);
}

// Does no checking: the curves must be compiled and the index must belong to a playable track,
// which the callers establish first.
Vector3 AnimationClip::RawVector(int track, float seconds) const {
    const Curves& compiledTrack = curves[static_cast<std::size_t>(track)];
    if (compiledTrack.constant) {
        return compiledTrack.constantVector;
    }
    const auto& channels = compiledTrack.channels;
    return {channels[0].Evaluate(seconds), channels[1].Evaluate(seconds), channels[2].Evaluate(seconds)};
}

Quaternion AnimationClip::RawRotation(int track, float seconds) const {
    const Curves& compiledTrack = curves[static_cast<std::size_t>(track)];
    if (compiledTrack.constant) {
        return compiledTrack.constantRotation;
    }
    const auto& channels = compiledTrack.channels;
    // Euler tracks are interpolated in degrees before conversion, so keys at 0 and 720 really make
    // two turns.
    if (tracks[static_cast<std::size_t>(track)].property == TrackProperty::EulerRotation) {
        return EulerRotation(channels[0].Evaluate(seconds), channels[1].Evaluate(seconds),
                             channels[2].Evaluate(seconds));
    }
    const Quaternion q(channels[3].Evaluate(seconds), channels[0].Evaluate(seconds),
                       channels[1].Evaluate(seconds), channels[2].Evaluate(seconds));
    // Interpolating the four channels separately shortens the quaternion. Halfway on a straight
    // line from identity to 90 degrees about y, the length is about 0.92, so it is scaled back to
    // 1.
    const float size = glm::length(q);
    return size > 1e-6f ? q / size : IdentityRotation();
}

Vector3 AnimationClip::SampleVector(int track, float seconds) const {
    if (!IsTrackPlayable(track)) {
        return Vectors::Zero;
    }
    Vector3 value = RawVector(track, seconds);
    // Only the ground axes are held at the start; the height stays animated, so the body still
    // rises and sinks in the pose.
    if (track == rootPositionTrack) {
        value.x = rootStartPosition.x;
        value.z = rootStartPosition.z;
    }
    return value;
}

Quaternion AnimationClip::SampleRotation(int track, float seconds) const {
    if (!IsTrackPlayable(track)) {
        return IdentityRotation();
    }
    const Quaternion value = RawRotation(track, seconds);
    if (track == rootRotationTrack) {
        // Removing the current twist leaves the lean, and the start heading is then put back in
        // front of it. A bone that began at 10 degrees and now faces 40 while leaning is shown at
        // 10 with the same lean.
        return glm::normalize(rootStartTurn * glm::inverse(TwistAboutUp(value)) * value);
    }
    return value;
}

Vector3 AnimationClip::RootGroundPosition(float seconds) const {
    if (rootPositionTrack < 0) {
        return Vectors::Zero;
    }
    Vector3 position = RawVector(rootPositionTrack, seconds);
    position.y = 0.0f;
    return position;
}

float AnimationClip::RootYaw(float seconds) const {
    return rootRotationTrack >= 0 ? YawOf(RawRotation(rootRotationTrack, seconds)) : 0.0f;
}

// Both times must lie within one pass of the clip. The move is turned back by the yaw gained since
// the start, because the body has already turned that far: with a start yaw of 0 and a current yaw
// of 90, a move of (1, 0, 0) becomes (0, 0, 1). Yaw folds at 180, so going from 170 to -170 has to
// count as 20 and not as -340.
RootMotionDelta AnimationClip::Segment(float from, float to) const {
    const float yawFrom = RootYaw(from);
    const Vector3 moved = RootGroundPosition(to) - RootGroundPosition(from);
    return {AngleAxis(rootStartYaw - yawFrom, Vectors::Up) * moved, DeltaAngle(yawFrom, RootYaw(to))};
}

RootMotionDelta AnimationClip::RootMotionBetween(float fromSeconds, float toSeconds) const {
    EnsureCompiled();
    if (!HasRootMotion() || duration <= 0.0f || fromSeconds == toSeconds) {
        return {};
    }
    // Backward playback is the exact inverse of the forward stretch: the move is negated and
    // expressed in the frame at the later time, where the backward step begins.
    if (toSeconds < fromSeconds) {
        const RootMotionDelta forward = RootMotionBetween(toSeconds, fromSeconds);
        return {-(AngleAxis(-forward.yaw, Vectors::Up) * forward.translation), -forward.yaw};
    }
    if (!loop) {
        // Both times are clamped, so playback beyond the end of a clip that does not loop adds no
        // motion.
        return Segment(ClipTime(fromSeconds), ClipTime(toSeconds));
    }
    // Splits the step at the loop seams. From 1.5 to 4.5 on a 2 second clip the cycles are 0 and
    // 2, giving 1.5 to 2, one whole loop, then 0 to 0.5. Rounding down also handles negative
    // times: -0.5 is 1.5 in cycle -1.
    const float fromCycle = std::floor(fromSeconds / duration);
    const float toCycle = std::floor(toSeconds / duration);
    const float fromTime = fromSeconds - fromCycle * duration;
    const float toTime = toSeconds - toCycle * duration;
    if (fromCycle == toCycle) {
        return Segment(fromTime, toTime);
    }
    // Ends at the duration itself, not at a wrapped time, which would be 0 and lose the travel up
    // to the seam.
    RootMotionDelta result = Segment(fromTime, duration);
    const RootMotionDelta wholeLoop = Segment(0.0f, duration);
    const int wholeLoops = std::min(static_cast<int>(toCycle - fromCycle) - 1, kMaxLoopsPerStep);
    for (int loopIndex = 0; loopIndex < wholeLoops; ++loopIndex) {
        result = Compose(result, wholeLoop);
    }
    return Compose(result, Segment(0.0f, toTime));
}

// An object reference is written as a map with an asset entry, so Read can tell it from plain
// text. A null argument is left out, and Read turns a missing argument back into null.
Value Codec<AnimationEvent>::Write(const AnimationEvent& event, WriteContext& context) {
    Value entry = Value::MakeMap();
    entry.Set("time", Value(event.time));
    entry.Set("operation", Value(event.operation));
    if (event.argument.IsReference()) {
        Value asset = Value::MakeMap();
        asset.Set("asset", context.WriteReference(ResolveObject(event.argument.AsReference())));
        entry.Set("argument", std::move(asset));
    } else if (!event.argument.IsNull()) {
        entry.Set("argument", event.argument);
    }
    return entry;
}

void Codec<AnimationEvent>::Read(AnimationEvent& out, const Value& value, ReadContext& context) {
    if (!value.IsMap()) {
        context.Fail("expected an event {\"time\": seconds, \"operation\": name}");
        return;
    }
    // Unknown fields are reported one by one, and reading goes on so that other problems in the
    // same event are reported too.
    for (const auto& [name, member] : value.AsMembers()) {
        if (name != "time" && name != "operation" && name != "argument") {
            context.Fail(fmt::format("unknown event field '{}'", name));
        }
    }
    const Value* time = value.Find("time");
    const Value* operation = value.Find("operation");
    if (time == nullptr || !time->IsNumber()) {
        context.Fail("an event needs a \"time\" in seconds");
    } else {
        out.time = static_cast<float>(time->AsNumber());
    }
    if (operation == nullptr || !operation->IsString() || operation->AsString().empty()) {
        context.Fail("an event needs an \"operation\" name");
    } else {
        out.operation = operation->AsString();
    }
    const Value* argument = value.Find("argument");
    if (argument == nullptr || argument->IsNull()) {
        out.argument = Value();
    } else if (argument->IsMap() && argument->Find("asset") != nullptr) {
        context.PushField("argument");
        Object* object = detail::ReadReference(*argument, context);
        context.PopField();
        // The event keeps the object's instance id and not a pointer; a reference that yields no
        // object leaves the argument null.
        out.argument = object != nullptr ? Value(object->GetInstanceId()) : Value();
    } else if (argument->IsBool() || argument->IsNumber() || argument->IsString()) {
        out.argument = *argument;
    } else {
        context.Fail("an event argument is true or false, a number, a text or {\"asset\": path}");
    }
}

// The names given here are the ones used in stored clips, so changing one affects existing files.
// The derived members are left unregistered because they are rebuilt from these fields.
void AnimationClip::Register() {
    EnumBuilder<TrackProperty>("TrackProperty")
        .Value("Position", TrackProperty::Position)
        .Value("Rotation", TrackProperty::Rotation)
        .Value("EulerRotation", TrackProperty::EulerRotation)
        .Value("Scale", TrackProperty::Scale);
    EnumBuilder<KeyInterpolation>("KeyInterpolation")
        .Value("Smooth", KeyInterpolation::Smooth)
        .Value("Linear", KeyInterpolation::Linear);
    TypeBuilder<TrackKey>("TrackKey").Field("time", &TrackKey::time).Field("value", &TrackKey::value);
    TypeBuilder<ClipTrack>("ClipTrack")
        .Field("path", &ClipTrack::path)
        .Field("property", &ClipTrack::property)
        .Field("interpolation", &ClipTrack::interpolation)
        .Field("keys", &ClipTrack::keys);
    TypeBuilder<AnimationClip>("AnimationClip")
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("rootMotionPath", &AnimationClip::rootMotionPath)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
}

} // namespace engine
