#pragma once

#include "framework/core/AnimatorHash.h"

#include <string>
#include <string_view>

namespace VeltraFPSRuntime {

/// An animator state to cross-fade to: its name and hash, the layer and the cross-fade time in seconds.
class AnimatorState {
public:
    AnimatorState() = default;

    AnimatorState(std::string_view value, int stateLayer, float crossFadeSeconds)
        : name(value), layer(stateLayer), fixedTime(crossFadeSeconds), nameHash(AnimatorHash(value)) {}

    /// A state on layer 0 with a cross-fade of 0.1 s.
    AnimatorState(std::string_view value) : AnimatorState(value, 0, 0.1f) {}

    AnimatorState(const char* value) : AnimatorState(std::string_view(value)) {}

    AnimatorState(const std::string& value) : AnimatorState(std::string_view(value)) {}

    const std::string& GetName() const { return name; }

    /// Also recomputes the hash.
    void SetName(std::string_view value);

    int GetLayer() const { return layer; }

    void SetLayer(int value) { layer = value; }

    /// Cross-fade duration in seconds.
    float GetFixedTime() const { return fixedTime; }

    void SetFixedTime(float value) { fixedTime = value; }

    int GetNameHash() const { return nameHash; }

    explicit operator int() const { return nameHash; }

    explicit operator std::string() const { return name; }

    /// Compares name hashes only; a name compares as the state made from it.
    friend bool operator==(const AnimatorState& a, const AnimatorState& b) {
        return a.nameHash == b.nameHash;
    }

    /// Empty name, layer 0, no cross-fade.
    static const AnimatorState none;

    static void Register();

private:
    std::string name;
    int layer = 0;
    float fixedTime = 0.0f;
    int nameHash = AnimatorHash("");
};

inline const AnimatorState AnimatorState::none{std::string_view(), 0, 0.0f};

} // namespace VeltraFPSRuntime
