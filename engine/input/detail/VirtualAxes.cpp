/*
 * Turns keys and analog readings into named axis values. Update walks the table once per frame and
 * writes a raw and a smoothed value for each entry into `states`, which runs parallel to
 * `entries`. Value then combines the entries that share a name with values set through SetHeld,
 * while Button skips the stored values and asks KeyStates directly.
 */
#include "engine/input/detail/VirtualAxes.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::detail {
namespace {

// A step that lands within this of the target lands on it, so that sums of float steps reach the
// target on the frame the arithmetic says they should.
constexpr float kArrivalTolerance = 1e-5f;

float Approach(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot. With steps of 0.3 from 0 to 1 the values are
    // 0.3, 0.6, 0.9 and then exactly 1.
    if (std::fabs(target - current) <= maxDelta + kArrivalTolerance) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float ButtonTarget(const InputAxis& axis, const KeyStates& keys) {
    const bool positive = keys.Held(axis.positiveButton) || keys.Held(axis.altPositiveButton);
    const bool negative = keys.Held(axis.negativeButton) || keys.Held(axis.altNegativeButton);
    // Opposite buttons held together cancel to 0, which Update treats like no button at all.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

float AnalogValue(const InputAxis& axis, const AnalogReadings& readings) {
    if (axis.source == AxisSource::MouseMovement) {
        switch (axis.axis) {
        case 0:
            // The reading is already the movement of one frame, so it is not multiplied by the
            // frame time.
            return readings.mouseDelta.x * axis.sensitivity;
        case 1:
            return readings.mouseDelta.y * axis.sensitivity;
        case 2:
            return readings.scrollDelta * axis.sensitivity;
        default:
            return 0.0f;
        }
    }
    if (axis.axis < 0 || axis.axis >= kControllerAxisCount) {
        return 0.0f;
    }
    return readings.controllerAxes[static_cast<std::size_t>(axis.axis)] * axis.sensitivity;
}

float DeadZoned(float value, float dead) {
    return std::fabs(value) < dead ? 0.0f : value;
}

void KeepLarger(float candidate, float& best) {
    // Strictly larger, so on a tie such as 0.5 and -0.5 the earlier candidate stays.
    if (std::fabs(candidate) > std::fabs(best)) {
        best = candidate;
    }
}

} // namespace

VirtualAxes::VirtualAxes() {
    SetTable(DefaultInputAxes());
}

void VirtualAxes::SetTable(std::vector<InputAxis> table) {
    entries = std::move(table);
    // `states` must match `entries` in length, since both are read with the same index. Values
    // start from zero, and names already warned about may warn again.
    states.assign(entries.size(), State{});
    warned.clear();
}

void VirtualAxes::Update(const KeyStates& keys, const AnalogReadings& readings, float deltaTime) {
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const InputAxis& axis = entries[index];
        State& state = states[index];
        const float sign = axis.invert ? -1.0f : 1.0f;
        if (axis.source != AxisSource::KeyOrMouseButton) {
            state.raw = sign * AnalogValue(axis, readings);
            state.value = state.raw;
            continue;
        }
        const float target = sign * ButtonTarget(axis, keys);
        state.raw = target;
        // With no direction asked for, the value falls back at `gravity` per second; towards a
        // target it moves at `sensitivity` per second. An inverted axis may give -0.0 here, which
        // also compares equal to zero.
        if (target == 0.0f) {
            state.value = Approach(state.value, 0.0f, axis.gravity * deltaTime);
            continue;
        }
        // The product is negative only when value and target point opposite ways. With snap, -0.6
        // and a target of 1 restart from 0 rather than first climbing back through -0.6.
        if (axis.snap && state.value * target < 0.0f) {
            state.value = 0.0f;
        }
        state.value = Approach(state.value, target, axis.sensitivity * deltaTime);
    }
}

void VirtualAxes::Reset() {
    states.assign(entries.size(), State{});
    held.clear();
}

float VirtualAxes::Value(std::string_view name, Reading reading) {
    float best = 0.0f;
    bool known = false;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].name != name) {
            continue;
        }
        known = true;
        const float value = reading == Reading::Raw ? states[index].raw : states[index].value;
        // The dead zone is applied to each entry before comparing, as entries of one name may have
        // different ones. Held values below skip it.
        KeepLarger(DeadZoned(value, entries[index].dead), best);
    }
    if (const auto found = held.find(name); found != held.end()) {
        known = true;
        KeepLarger(found->second, best);
    }
    if (!known) {
        WarnUnknown(name, "axis");
    }
    return best;
}

bool VirtualAxes::Button(std::string_view name, Edge edge, const KeyStates& keys) {
    auto test = [&](KeyCode key) {
        switch (edge) {
        case Edge::Held:
            return keys.Held(key);
        case Edge::Down:
            return keys.Down(key);
        case Edge::Up:
            return keys.Up(key);
        }
        return false;
    };
    bool known = false;
    for (const InputAxis& axis : entries) {
        if (axis.name != name) {
            continue;
        }
        known = true;
        // Only positive buttons count, so an entry's negative button never answers to its name
        // here.
        if (test(axis.positiveButton) || test(axis.altPositiveButton)) {
            return true;
        }
    }
    if (!known) {
        WarnUnknown(name, "button");
    }
    return false;
}

void VirtualAxes::SetHeld(std::string_view name, float value) {
    held[std::string(name)] = value;
}

float VirtualAxes::Held(std::string_view name) const {
    const auto found = held.find(name);
    return found == held.end() ? 0.0f : found->second;
}

void VirtualAxes::WarnUnknown(std::string_view name, const char* what) {
    const std::string key = fmt::format("{}:{}", what, name);
    // emplace succeeds only for a new key, which limits this to one warning. The key includes
    // `what`, so a name can warn once as an axis and once as a button.
    if (warned.emplace(key, true).second) {
        Log::Warning(fmt::format("Input {} '{}' is not set up", what, name));
    }
}

} // namespace engine::detail
