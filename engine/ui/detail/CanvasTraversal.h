#pragma once

#include <vector>

namespace engine {
class Canvas;
class Graphic;
} // namespace engine

namespace engine::detail {

/// Enabled root canvases of active objects in the live scenes, in drawing order: ascending sorting
/// order, scene order among equals.
std::vector<Canvas*> RootCanvasesInDrawOrder();

/// The enabled graphics drawn by a root canvas, in drawing order (depth first, children after their
/// parent, siblings in order), skipping inactive objects and the parts under disabled canvases.
std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& root);

/// Lays out a root canvas: places its rectangle and runs every enabled layout controller under it,
/// parents before children.
void LayOutCanvas(const Canvas& root);

} // namespace engine::detail
