#pragma once

#include "engine/input/KeyCode.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class EngineSystem;

/// Keys and named axes as devices report them. Devices (SDL keyboard and mouse, the scripted device)
/// write raw state at any time; the input system latches it at the start of each frame, so "down" and
/// "up" edges last exactly one frame.
namespace Input {
bool GetKey(KeyCode key);
/// Pressed since the previous frame.
bool GetKeyDown(KeyCode key);
/// Released since the previous frame.
bool GetKeyUp(KeyCode key);
/// The raw value a device holds for a named axis (0 when none).
float GetAxisRaw(std::string_view axis);

/// Device side: the key is held or released from the next latch on.
void SetKeyState(KeyCode key, bool down);
/// Device side: holds a named axis at a raw value until changed.
void SetAxisState(std::string_view axis, float value);
/// Releases every key and zeroes every axis.
void ResetState();

/// The system that latches device state at the start of each frame.
std::shared_ptr<EngineSystem> CreateInputSystem();
} // namespace Input

} // namespace engine
