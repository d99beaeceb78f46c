/*
 * Turns the current physics world into a list of coloured wireframe lines. The world is flushed
 * first, then Bullet's own shape and constraint drawing runs against a temporary drawer that
 * stores lines instead of rendering them. The drawer's colour is shared state: it has to be set
 * before each draw call, because every stored line takes whatever colour is current.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/World.h"

#include <LinearMath/btIDebugDraw.h>

namespace engine::Physics {

namespace {

constexpr Color kStatic{0.35f, 0.8f, 0.35f, 1.0f};
constexpr Color kTrigger{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kAwake{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSleeping{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kKinematic{0.4f, 0.6f, 1.0f, 1.0f};
constexpr Color kMover{0.2f, 0.9f, 0.9f, 1.0f};
constexpr Color kJoint{1.0f, 0.3f, 0.3f, 1.0f};

/// Collects Bullet's wireframe lines in one colour.
class LineCollector final : public btIDebugDraw {
public:
    std::vector<DebugLine> lines;
    Color color;

    // Bullet's colour argument is dropped, which is why the white passed to debugDrawObject has no
    // effect.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        lines.push_back(DebugLine{bullet::ToVector(from), bullet::ToVector(to), color});
    }

    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}

    void reportErrorWarning(const char*) override {}

    void draw3dText(const btVector3&, const char*) override {}

    void setDebugMode(int mode) override { debugMode = mode; }

    int getDebugMode() const override { return debugMode; }

private:
    // debugDrawConstraint consults these flags, so without the two constraint bits joints would
    // yield no lines.
    int debugMode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

// The trigger test comes first, so a trigger on a moving body still shows as a trigger. Standalone
// objects leave the switch and are coloured by motion alone.
Color ColorOf(const bullet::WorldObject& home) {
    if (home.trigger) {
        return kTrigger;
    }
    switch (home.kind) {
    case bullet::ObjectKind::Mover:
        return kMover;
    case bullet::ObjectKind::Body:
        if (home.motion == bullet::Motion::Kinematic) {
            return kKinematic;
        }
        return home.object->isActive() ? kAwake : kSleeping;
    case bullet::ObjectKind::Standalone:
        break;
    }
    return home.motion == bullet::Motion::Static ? kStatic : kKinematic;
}

} // namespace

std::vector<DebugLine> DebugLines() {
    bullet::World* world = bullet::World::Current();
    if (world == nullptr) {
        return {};
    }
    world->Flush();
    btDiscreteDynamicsWorld& dynamics = world->Dynamics();
    LineCollector collector;
    // The collector lives on this stack frame, so the earlier drawer must be put back before
    // returning or the world would keep a dangling pointer.
    btIDebugDraw* previous = dynamics.getDebugDrawer();
    dynamics.setDebugDrawer(&collector);
    for (const auto& state : world->Colliders()) {
        if (state->home == nullptr || !state->HasShape()) {
            continue;
        }
        collector.color = ColorOf(*state->home);
        dynamics.debugDrawObject(state->WorldTransform(), state->build.shape.get(),
                                 bullet::ToBt(Vector3(1.0f)));
    }
    collector.color = kJoint;
    for (const auto& joint : world->Joints()) {
        if (joint->constraint != nullptr) {
            dynamics.debugDrawConstraint(joint->constraint.get());
        }
    }
    dynamics.setDebugDrawer(previous);
    return std::move(collector.lines);
}

} // namespace engine::Physics
