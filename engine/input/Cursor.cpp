/*
 * Keeps the pointer's lock mode and visibility in one function-local static, created on first use;
 * the setters only record the wish, and nothing here touches a window.
 */
#include "engine/input/Cursor.h"

namespace engine::Cursor {
namespace {

struct CursorState {
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

CursorState& State() {
    static CursorState state;
    return state;
}

} // namespace

void SetLockState(CursorLockMode mode) {
    State().lockState = mode;
}

CursorLockMode LockState() {
    return State().lockState;
}

void SetVisible(bool visible) {
    State().visible = visible;
}

bool Visible() {
    return State().visible;
}

} // namespace engine::Cursor
