/*
 * Passes each line in the physics debug list to the renderer during late update and keeps no state
 * of its own between frames.
 */
#include "engine/physics/PhysicsDebugView.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"

namespace engine {

void PhysicsDebugView::OnLateUpdate() {
    for (const DebugLine& line : Physics::DebugLines()) {
        Render::DrawLine(line.from, line.to, line.color);
    }
}

void PhysicsDebugView::Register() {
    TypeBuilder<PhysicsDebugView>("PhysicsDebugView").Base<Component>();
}

} // namespace engine
