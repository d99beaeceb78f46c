#pragma once

#include "engine/render/DrawList2D.h"

namespace engine::detail::GuiPass {

/// Runs `OnGUI` of every enabled, started component of the active objects in the live scenes, in scene
/// order: a layout pass, then a repaint pass whose drawing is appended to the 2D draw list.
void Run();
/// Forgets the components' depths.
void Reset();
/// Adds a quad drawn by the running component; corners in GUI pixels (y down), before `GUI::matrix`
/// and `GUI::color`. Ignored outside the repaint pass.
void Append(Quad2D quad);

} // namespace engine::detail::GuiPass
