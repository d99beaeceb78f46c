/*
 * Registers the head-bob settings and their nested multiplier type with reflection, and builds a
 * default wave for bob curves.
 */
#include "framework/character/HeadBobSettings.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void HeadBobSettings::Multiplier::Register() {
    engine::TypeBuilder<Multiplier>("HeadBobSettings.Multiplier")
        .Field("amplitude", &Multiplier::amplitude)
        .Field("frequency", &Multiplier::frequency);
}

// One cycle lasts 2 units: up to 1 at 0.5, through 0 at 1, down to -1 at 1.5 and back to 0. Equal
// first and last values let the cycles join without a jump.
engine::AnimationCurve HeadBobSettings::DefaultCurve() {
    engine::AnimationCurve curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {1.5f, -1.0f}, {2.0f, 0.0f}});
    // `HeadBob` evaluates its curves at positions that accumulate past the last key, so the wave
    // has to repeat: 2.5 is read as 0.5 and gives 1.
    curve.postWrap = engine::CurveWrap::Loop;
    return curve;
}

void HeadBobSettings::Register() {
    Multiplier::Register();
    engine::TypeBuilder<HeadBobSettings>("HeadBobSettings")
        .Field("xAmplitude", &HeadBobSettings::xAmplitude)
        .Field("yAmplitude", &HeadBobSettings::yAmplitude)
        .Field("xFrequency", &HeadBobSettings::xFrequency)
        .Field("yFrequency", &HeadBobSettings::yFrequency)
        .Field("xCurve", &HeadBobSettings::xCurve)
        .Field("yCurve", &HeadBobSettings::yCurve)
        .Field("speed", &HeadBobSettings::speed)
        .Field("walkMultiplier", &HeadBobSettings::walkMultiplier)
        .Field("runMultiplier", &HeadBobSettings::runMultiplier)
        .Field("sprintMultiplier", &HeadBobSettings::sprintMultiplier)
        .Field("crouchMultiplier", &HeadBobSettings::crouchMultiplier)
        .Field("zoomMultiplier", &HeadBobSettings::zoomMultiplier);
}

} // namespace VeltraFPSRuntime
