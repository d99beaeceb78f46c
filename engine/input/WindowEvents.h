#pragma once

#include <functional>

namespace engine {

enum class WindowEventType { QuitRequested, Resized, FocusGained, FocusLost, Minimized, Restored };

struct WindowEvent {
    WindowEventType type = WindowEventType::QuitRequested;
    /// The new drawable size in pixels (Resized only).
    int width = 0;
    int height = 0;
};

/// Window and application events taken from the platform's event queue by the input system's device
/// poll (frame step 2) and passed on to whoever listens: the window, the app services, the runner.
namespace WindowEvents {
using Listener = std::function<void(const WindowEvent&)>;

/// Adds a listener, called in the order added; returns the token that removes it.
int AddListener(Listener listener);
/// Safe from inside a listener; an unknown token is ignored.
void RemoveListener(int token);
/// Calls every listener with `event`. A listener that throws is logged and skipped.
void Raise(const WindowEvent& event);
} // namespace WindowEvents

} // namespace engine
