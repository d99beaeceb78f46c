/*
 * Holds one process-wide screen size and DPI, created on first use; the setters sanitise input so
 * the getters can return it unchecked.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine::Screen {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int Width() {
    return State().width;
}

int Height() {
    return State().height;
}

void SetSize(int width, int height) {
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

float Dpi() {
    return State().dpi;
}

void SetDpi(float dpi) {
    // NaN fails the comparison too and becomes 96.
    State().dpi = dpi > 0.0f ? dpi : 96.0f;
}

} // namespace engine::Screen
