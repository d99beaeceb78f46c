/*
 * Builds keyed curves and reads them back as cubic Hermite segments, and separately computes 2-D
 * gradient noise. The constructor and AddKey both keep the keys in time order, and Evaluate
 * depends on that order for its binary search. Evaluate first maps the requested time into the key
 * range with WrapTime, then blends the two keys around it. The noise half shares no state with the
 * curves: it hashes the four lattice corners around a point, takes a gradient at each and blends
 * the results.
 */
#include "engine/anim/AnimationCurve.h"

#include "engine/data/Reflection.h"

#include <algorithm>

#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> curveKeys) : keys(std::move(curveKeys)) {
    // The sort is stable, so keys that share a time keep the order they were given in. Two such
    // keys make a step: Evaluate reads the earlier one when approaching that time and the later
    // one from that time on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0.0f, 0.0f}, {time1, value1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    // Equal times would divide by zero, so the slope falls back to 0.
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
    // The slope goes on the two inner tangents, the ones Evaluate uses between the keys. With keys
    // (0, 1) and (2, 5) the slope is 2, and at time 0.5 the Hermite sum gives exactly 2.
    return AnimationCurve({{time0, value0, 0.0f, slope}, {time1, value1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value) {
    return AnimationCurve({{time0, value, 0.0f, 0.0f}, {time1, value, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(CurveKey key) {
    // upper_bound places the key after existing ones with the same time, which matches the order
    // the stable sort gives in the constructor.
    const auto position =
        std::upper_bound(keys.begin(), keys.end(), key.time,
                         [](float time, const CurveKey& existing) { return time < existing.time; });
    keys.insert(position, key);
}

float AnimationCurve::Duration() const {
    return keys.empty() ? 0.0f : keys.back().time - keys.front().time;
}

// Needs at least one key; Evaluate handles the empty curve before calling it.
float AnimationCurve::WrapTime(float time) const {
    const float start = keys.front().time;
    const float end = keys.back().time;
    const float length = end - start;
    // All keys share one time, so there is no period to wrap by and fmod would get a zero divisor.
    if (length <= 0.0f) {
        return start;
    }
    // The wrap modes apply only strictly outside the range. A time equal to the last key stays
    // there, so a looping curve still returns its last value at that instant.
    const CurveWrap wrap = time < start ? preWrap : (time > end ? postWrap : CurveWrap::Clamp);
    switch (wrap) {
    case CurveWrap::Clamp:
        return std::clamp(time, start, end);
    case CurveWrap::Loop: {
        // fmod keeps the sign of its first argument, hence the correction for times before the
        // start. With keys from 1 to 3, time 3.5 gives offset 0.5 and reads 1.5; time 0.5 gives
        // -0.5, which becomes 1.5 and reads 2.5.
        const float offset = std::fmod(time - start, length);
        return start + (offset < 0.0f ? offset + length : offset);
    }
    case CurveWrap::PingPong: {
        // A full cycle is there and back, twice the length, and its second half is mirrored. With
        // keys from 1 to 3, time 3.5 gives offset 2.5, which folds to 1.5 and reads 2.5.
        float offset = std::fmod(time - start, 2.0f * length);
        if (offset < 0.0f) {
            offset += 2.0f * length;
        }
        return start + (offset > length ? 2.0f * length - offset : offset);
    }
    }
    return time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (keys.size() == 1) {
        return keys.front().value;
    }
    const float t = WrapTime(time);
    // Finds the first key strictly later than t, so the segment starts at the last key whose time
    // is not after t.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float value, const CurveKey& key) { return value < key.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    // Reached at the time of the last key, where no later key exists to form a segment.
    if (next == keys.end()) {
        return keys.back().value;
    }
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    // s runs from 0 at key a towards 1 at key b. Tangents are slopes per unit of time, so the sum
    // multiplies them by span to match s. At s = 0.5 the values weigh 0.5 each and the scaled
    // tangents 0.125 and -0.125.
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite basis with tangents scaled to the segment's length.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.outTangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

// The enum and the key type are registered before the curve whose fields use them.
void AnimationCurve::Register() {
    EnumBuilder<CurveWrap>("CurveWrap")
        .Value("Clamp", CurveWrap::Clamp)
        .Value("Loop", CurveWrap::Loop)
        .Value("PingPong", CurveWrap::PingPong);
    TypeBuilder<CurveKey>("CurveKey")
        .Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value)
        .Field("inTangent", &CurveKey::inTangent)
        .Field("outTangent", &CurveKey::outTangent);
    TypeBuilder<AnimationCurve>("AnimationCurve")
        .Field("keys", &AnimationCurve::keys)
        .Field("preWrap", &AnimationCurve::preWrap)
        .Field("postWrap", &AnimationCurve::postWrap);
}

namespace {

// Ken Perlin's reference permutation, repeated so lookups need no wrap.
constexpr int kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Hash(int x) {
    // The mask brings every int into the table, negative ones too (-1 reads entry 255). It also
    // makes the noise repeat every 256 units along each axis.
    return kPermutation[x & 255];
}

float Fade(float t) {
    // Goes from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells
    // join without a visible crease. Fade(0.5) is 0.5 and Fade(0.25) is about 0.104.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Gradient(int hash, float x, float y) {
    // The low three bits pick one of eight directions, four diagonal and four along the axes, and
    // the result is its dot product with (x, y). At offset (0, 0) it is 0, which is why lattice
    // points come out as 0.5.
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return x - y;
    case 2:
        return -x + y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

} // namespace

float PerlinNoise(float x, float y) {
    // floor, not a plain cast, keeps the offsets in [0, 1) for negative input: x = -0.25 gives
    // cell -1 and dx = 0.75, where truncation would give cell 0 and dx = -0.25.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = static_cast<int>(fx);
    const int yi = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    // The first letter is the corner's x side and the second its y side, b meaning one further.
    // Neighbouring cells hash a shared corner to the same value, which keeps the noise continuous
    // across their edge.
    const int aa = Hash(Hash(xi) + yi);
    const int ab = Hash(Hash(xi) + yi + 1);
    const int ba = Hash(Hash(xi + 1) + yi);
    const int bb = Hash(Hash(xi + 1) + yi + 1);
    // Each corner's gradient takes the offset measured from that corner, hence dx - 1 on the far
    // side.
    const float bottom = Gradient(aa, dx, dy) + u * (Gradient(ba, dx - 1.0f, dy) - Gradient(aa, dx, dy));
    const float top =
        Gradient(ab, dx, dy - 1.0f) + u * (Gradient(bb, dx - 1.0f, dy - 1.0f) - Gradient(ab, dx, dy - 1.0f));
    const float noise = bottom + v * (top - bottom);
    // The 2-D gradients above keep the noise within [-1, 1].
    return std::clamp(0.5f + 0.5f * noise, 0.0f, 1.0f);
}

} // namespace engine
