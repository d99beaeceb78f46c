#pragma once

namespace engine {

enum class CursorLockMode {
    /// The pointer moves freely.
    None,
    /// The pointer is held in place and hidden; mouse movement still drives the mouse axes.
    Locked,
    /// The pointer is kept inside the window.
    Confined,
};

/// The mouse pointer's lock state and visibility. The input system applies changes to the window at
/// the next device poll; headless runs keep the state only.
namespace Cursor {
void SetLockState(CursorLockMode mode);
CursorLockMode LockState();
void SetVisible(bool visible);
bool Visible();
} // namespace Cursor

} // namespace engine
