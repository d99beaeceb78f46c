#pragma once

#include <vector>

namespace engine {

/// A key of a curve: value at a time, with the slopes that leave and enter it.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// How a curve reads before its first and after its last key.
enum class CurveWrap { Clamp, Loop, PingPong };

/// A cubic Hermite curve through its keys (sorted by time).
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    /// Smooth from (time0, value0) to (time1, value1) with flat ends.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);
    /// A straight line from (time0, value0) to (time1, value1).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    static AnimationCurve Constant(float time0, float time1, float value);

    /// Value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    void AddKey(CurveKey key);

    const std::vector<CurveKey>& Keys() const { return keys; }

    std::size_t Length() const { return keys.size(); }

    /// Length in time from the first key to the last.
    float Duration() const;

    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    static void Register();

private:
    float WrapTime(float time) const;

    std::vector<CurveKey> keys;
};

/// Two-dimensional gradient noise in [0, 1], smooth, repeatable, 0.5 at integer lattice points.
float PerlinNoise(float x, float y);

} // namespace engine
