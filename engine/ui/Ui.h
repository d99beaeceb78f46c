#pragma once

#include <memory>

namespace engine {

class EngineSystem;

/// Registers the interface types (canvas, scaler, rect transform, graphics, controls, layout groups,
/// event system, ray caster) and the ".ttf" font loader.
void RegisterUiTypes();

/// The interface's engine system (add it with Engine::AddSystem after the input system and before the
/// render system). Its device step (also at time scale 0) feeds the input module's touches and mouse
/// of the frame to the event system and dispatches them with anything given to
/// EventSystem::FeedPointer; its render step lays out every canvas, appends the canvases' graphics to the 2D
/// draw list in drawing order, then runs the immediate-mode GUI pass (layout, repaint) and appends its
/// drawing. Creating one forgets pointers and queued events of an earlier one.
std::shared_ptr<EngineSystem> CreateUiSystem();

} // namespace engine
