/*
 * Keeps a list of running shakes and adds their noise to the transform of the object the component
 * sits on. AddShake starts a copy of the given record; OnLateUpdate passes each one to PlayShake,
 * which advances the channels its target selects, and then drops it once its time is up. Position
 * and rotation channels share the same stepping code but keep their own countdown and sample
 * point. Equality and hashing of the channel settings sit alongside, so that they can serve as
 * keys.
 */
#include "framework/character/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {
namespace {

constexpr float kNoiseOffsetRange = 32.0f;

// Random starting points keep shakes with identical settings, and the two channels of one shake,
// from moving in step.
engine::Vector3 RandomNoiseOffset() {
    return {engine::Random::Range(0.0f, kNoiseOffsetRange), engine::Random::Range(0.0f, kNoiseOffsetRange),
            engine::Random::Range(0.0f, kNoiseOffsetRange)};
}

// Compares floats exactly, without a tolerance. The length check comes first, so the loop's index
// is valid for both curves.
bool SameKeys(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
    if (a.preWrap != b.preWrap || a.postWrap != b.postWrap || a.Length() != b.Length()) {
        return false;
    }
    for (std::size_t index = 0; index < a.Length(); ++index) {
        const engine::CurveKey& x = a.Keys()[index];
        const engine::CurveKey& y = b.Keys()[index];
        if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent ||
            x.outTangent != y.outTangent) {
            return false;
        }
    }
    return true;
}

// Mixes the running seed into itself as well as the value, so the result depends on the order in
// which values are fed in.
void Combine(std::size_t& seed, float value) {
    seed ^= std::hash<float>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

/// One channel's step: the time runs down, the sample point moves on, and the noise is centred on zero,
/// scaled and weighted by the channel's progress through its life.
engine::Vector3 AdvanceChannel(const CameraShake::ShakeProperty& settings, engine::Vector3& offset,
                               float& timeRemaining, float deltaTime) {
    // Lowered before progress is worked out: a fresh 0.5 s channel after a 0.1 s step has 0.4 s
    // left and reads its blend curve at 1 - 0.4 / 0.5 = 0.2. The last step can leave the time
    // below zero, which puts progress past 1 and into the curve's post-wrap.
    timeRemaining -= deltaTime;
    offset += engine::Vector3(deltaTime * settings.GetFrequency());
    // The fixed second coordinate gives each axis its own row of the noise field, so equal offsets
    // still yield different values per axis.
    engine::Vector3 noise{engine::PerlinNoise(offset.x, 0.0f), engine::PerlinNoise(offset.y, 1.0f),
                          engine::PerlinNoise(offset.z, 2.0f)};
    // A noise value of 0.75 with amplitude 0.4 becomes 0.25 * 0.4 = 0.1; a value of 0.5 gives no
    // displacement.
    noise = (noise - engine::Vector3(0.5f)) * settings.GetAmplitude();
    // A channel without duration is at the end of its life at once.
    const float progress =
        settings.GetDuration() > 0.0f ? 1.0f - timeRemaining / settings.GetDuration() : 1.0f;
    return noise * settings.GetBlendOverLifetime().Evaluate(progress);
}

} // namespace

CameraShake::ShakeProperty::ShakeProperty(float amplitudeValue, float frequencyValue, float durationValue,
                                          engine::AnimationCurve blend)
    : amplitude(amplitudeValue), frequency(frequencyValue), duration(durationValue),
      blendOverLifetime(std::move(blend)) {
}

bool operator==(const CameraShake::ShakeProperty& a, const CameraShake::ShakeProperty& b) {
    return a.amplitude == b.amplitude && a.frequency == b.frequency && a.duration == b.duration &&
           SameKeys(a.blendOverLifetime, b.blendOverLifetime);
}

void CameraShake::ShakeProperty::Register() {
    engine::TypeBuilder<ShakeProperty>("CameraShake.ShakeProperty")
        .Field("amplitude", &ShakeProperty::amplitude)
        .Field("frequency", &ShakeProperty::frequency)
        .Field("duration", &ShakeProperty::duration)
        .Field("blendOverLifetime", &ShakeProperty::blendOverLifetime);
}

CameraShake::Shake::Shake(Target targetValue, ShakeProperty position, ShakeProperty rotation)
    : target(targetValue), positionSettings(std::move(position)), rotationSettings(std::move(rotation)) {
}

void CameraShake::Shake::Register() {
    engine::EnumBuilder<Target>("CameraShake.Shake.Target")
        .Value("None", Target::None)
        .Value("Position", Target::Position)
        .Value("Rotation", Target::Rotation)
        .Value("Both", Target::Both);
    engine::TypeBuilder<Shake>("CameraShake.Shake")
        .Field("target", &Shake::target)
        .Field("positionSettings", &Shake::positionSettings)
        .Field("rotationSettings", &Shake::rotationSettings);
}

// The countdowns start from the durations as they are now, so settings must be in place before
// this runs.
void CameraShake::Shake::Initialize() {
    positionTimeRemaining = positionSettings.GetDuration();
    rotationTimeRemaining = rotationSettings.GetDuration();
    positionNoiseOffset = RandomNoiseOffset();
    rotationNoiseOffset = RandomNoiseOffset();
}

bool CameraShake::Shake::IsAlive() const {
    switch (target) {
    case Target::Position:
        return positionTimeRemaining > 0.0f;
    case Target::Rotation:
        return rotationTimeRemaining > 0.0f;
    case Target::Both:
        // The shorter channel ends the whole shake: 0.2 s of position with 1 s of rotation stops
        // after 0.2 s.
        return positionTimeRemaining > 0.0f && rotationTimeRemaining > 0.0f;
    case Target::None:
        return true;
    }
    // Reached only when target holds a value outside the enumerators.
    return true;
}

// Each call ages the channel and moves its sample point, so it belongs once per frame; a second
// call would shorten the shake. GetPositionNoise reads the last result without advancing.
engine::Vector3 CameraShake::Shake::UpdatePositionNoise(float deltaTime) {
    positionNoise = AdvanceChannel(positionSettings, positionNoiseOffset, positionTimeRemaining, deltaTime);
    return positionNoise;
}

engine::Vector3 CameraShake::Shake::UpdateRotationNoise(float deltaTime) {
    rotationNoise = AdvanceChannel(rotationSettings, rotationNoiseOffset, rotationTimeRemaining, deltaTime);
    return rotationNoise;
}

void CameraShake::Register() {
    ShakeProperty::Register();
    Shake::Register();
    engine::TypeBuilder<CameraShake>("CameraShake").Base<engine::Component>();
}

void CameraShake::AddShake(Shake shake) {
    // Works on the by-value copy, so a caller can keep one record as a template and add it
    // repeatedly, each time with a full countdown and new offsets.
    shake.Initialize();
    shakes.push_back(std::move(shake));
}

void CameraShake::OnLateUpdate() {
    // Running backwards lets erase shift only entries that have already been played, so none is
    // skipped. The decrement inside the condition handles the unsigned index: three shakes give 2,
    // 1, 0, and an empty list never enters the loop.
    for (std::size_t index = shakes.size(); index-- > 0;) {
        PlayShake(shakes[index]);
        // Tested after playing, so the step that uses up the time still adds its noise.
        if (!shakes[index].IsAlive()) {
            shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

void CameraShake::PlayShake(Shake& shake) {
    const Shake::Target target = shake.GetTarget();
    if (target == Shake::Target::None) {
        return;
    }
    engine::Transform& transform = GetTransform();
    // Reads the pose as it stands, including what shakes played earlier in this pass added, which
    // is how several shakes sum up. Nothing here takes the noise out again, so the base pose has
    // to be written anew before each late update or the offsets would pile up.
    engine::Vector3 position = transform.GetLocalPosition();
    engine::Vector3 angles = transform.GetLocalEulerAngles();
    const float deltaTime = engine::Time::DeltaTime();
    if (target == Shake::Target::Position || target == Shake::Target::Both) {
        position += shake.UpdatePositionNoise(deltaTime);
    }
    if (target == Shake::Target::Rotation || target == Shake::Target::Both) {
        angles += shake.UpdateRotationNoise(deltaTime);
    }
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles(angles);
}

} // namespace VeltraFPSRuntime

// Wrap modes are left out although equality compares them. Equal settings still hash alike, as
// hashing requires; settings that differ only in wrap mode share a hash and are told apart by
// equality.
std::size_t std::hash<VeltraFPSRuntime::CameraShake::ShakeProperty>::operator()(
    const VeltraFPSRuntime::CameraShake::ShakeProperty& property) const noexcept {
    std::size_t seed = 0;
    VeltraFPSRuntime::Combine(seed, property.GetAmplitude());
    VeltraFPSRuntime::Combine(seed, property.GetFrequency());
    VeltraFPSRuntime::Combine(seed, property.GetDuration());
    for (const engine::CurveKey& key : property.GetBlendOverLifetime().Keys()) {
        VeltraFPSRuntime::Combine(seed, key.time);
        VeltraFPSRuntime::Combine(seed, key.value);
        VeltraFPSRuntime::Combine(seed, key.inTangent);
        VeltraFPSRuntime::Combine(seed, key.outTangent);
    }
    return seed;
}
