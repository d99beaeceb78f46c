#pragma once

#include "engine/input/KeyCode.h"

#include <bitset>
#include <cstddef>

namespace engine::detail {

/// Key and button state as devices report it, latched once per frame. Presses and releases are
/// counted as edges, so a key pressed and released between two latches is down and up in one frame.
class KeyStates {
public:
    static constexpr std::size_t kSlots = 512;

    /// Device side: the key is now held or released; repeating the current state changes nothing.
    void Set(KeyCode key, bool down);
    /// Releases every held key (focus loss), each with its release edge.
    void ReleaseAll();
    /// Takes the device state as this frame's state.
    void Latch();
    void Clear();

    bool Held(KeyCode key) const { return held.test(Slot(key)); }

    bool Down(KeyCode key) const { return down.test(Slot(key)); }

    bool Up(KeyCode key) const { return up.test(Slot(key)); }

    bool DeviceHeld(KeyCode key) const { return raw.test(Slot(key)); }

private:
    static std::size_t Slot(KeyCode key);

    std::bitset<kSlots> raw;
    std::bitset<kSlots> pressed;
    std::bitset<kSlots> released;
    std::bitset<kSlots> held;
    std::bitset<kSlots> down;
    std::bitset<kSlots> up;
};

} // namespace engine::detail
