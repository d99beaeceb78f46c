#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputAxis.h"
#include "engine/input/detail/KeyStates.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

/// This frame's readings of the analog devices, as the axis table sees them.
struct AnalogReadings {
    /// Mouse movement this frame in pixels (y up) and scroll wheel notches.
    Vector2 mouseDelta{0.0f, 0.0f};
    float scrollDelta = 0.0f;
    std::array<float, kControllerAxisCount> controllerAxes{};
};

/// The axis table and its smoothed values. Named axes held by a scripted device take part in every
/// query of their name like one more entry.
class VirtualAxes {
public:
    VirtualAxes();

    void SetTable(std::vector<InputAxis> table);

    const std::vector<InputAxis>& Table() const { return entries; }

    /// Steps every entry by one frame of `deltaTime` seconds.
    void Update(const KeyStates& keys, const AnalogReadings& readings, float deltaTime);
    /// Zeroes every value (the table stays).
    void Reset();

    enum class Reading { Smoothed, Raw };
    /// The named axis; 0 with a one-time warning for a name neither the table nor a device knows.
    float Value(std::string_view name, Reading reading);

    enum class Edge { Held, Down, Up };
    /// Whether a positive button of an entry named `name` is held, went down or went up this frame.
    bool Button(std::string_view name, Edge edge, const KeyStates& keys);

    /// Device side: holds a named axis at `value` until changed.
    void SetHeld(std::string_view name, float value);

    float Held(std::string_view name) const;

private:
    struct State {
        float value = 0.0f;
        float raw = 0.0f;
    };

    void WarnUnknown(std::string_view name, const char* what);

    std::vector<InputAxis> entries;
    std::vector<State> states;
    std::map<std::string, float, std::less<>> held;
    std::map<std::string, bool, std::less<>> warned;
};

} // namespace engine::detail
