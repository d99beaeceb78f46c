/*
 * Set and ReleaseAll change `raw` and gather edges in `pressed` and `released`; Latch copies all
 * three into the sets that Held, Down and Up read. Edges wait there until the next Latch empties
 * them.
 */
#include "engine/input/detail/KeyStates.h"

namespace engine::detail {

std::size_t KeyStates::Slot(KeyCode key) {
    const int value = static_cast<int>(key);
    // Slot 0 (KeyCode::None) is never set, so unknown codes read as released.
    return value > 0 && static_cast<std::size_t>(value) < kSlots ? static_cast<std::size_t>(value) : 0;
}

void KeyStates::Set(KeyCode key, bool isDown) {
    const std::size_t slot = Slot(key);
    if (slot == 0 || raw.test(slot) == isDown) {
        return;
    }
    raw.set(slot, isDown);
    (isDown ? pressed : released).set(slot);
}

void KeyStates::ReleaseAll() {
    // OR keeps releases that already wait for the next latch.
    released |= raw;
    raw.reset();
}

void KeyStates::Latch() {
    held = raw;
    down = pressed;
    up = released;
    pressed.reset();
    released.reset();
}

void KeyStates::Clear() {
    *this = KeyStates{};
}

} // namespace engine::detail
