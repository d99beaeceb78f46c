#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <bitset>
#include <map>

namespace engine::Input {
namespace {

constexpr std::size_t kKeySlots = 512;

struct InputState {
    std::bitset<kKeySlots> raw;
    std::bitset<kKeySlots> current;
    std::bitset<kKeySlots> previous;
    std::map<std::string, float, std::less<>> axes;
};

InputState& State() {
    static InputState state;
    return state;
}

std::size_t Slot(KeyCode key) {
    const auto value = static_cast<std::size_t>(key);
    return value < kKeySlots ? value : 0;
}

class InputSystem final : public EngineSystem {
public:
    void PollDevices() override {
        InputState& state = State();
        state.previous = state.current;
        state.current = state.raw;
    }
};

} // namespace

bool GetKey(KeyCode key) {
    return State().current.test(Slot(key));
}

bool GetKeyDown(KeyCode key) {
    return State().current.test(Slot(key)) && !State().previous.test(Slot(key));
}

bool GetKeyUp(KeyCode key) {
    return !State().current.test(Slot(key)) && State().previous.test(Slot(key));
}

float GetAxisRaw(std::string_view axis) {
    const auto found = State().axes.find(axis);
    return found == State().axes.end() ? 0.0f : found->second;
}

void SetKeyState(KeyCode key, bool down) {
    if (key != KeyCode::None) {
        State().raw.set(Slot(key), down);
    }
}

void SetAxisState(std::string_view axis, float value) {
    State().axes[std::string(axis)] = value;
}

void ResetState() {
    State() = InputState{};
}

std::shared_ptr<EngineSystem> CreateInputSystem() {
    ResetState();
    return std::make_shared<InputSystem>();
}

} // namespace engine::Input
