#pragma once

#include "engine/physics/CollisionFlags.h"
#include "engine/physics/internal/WorldObjects.h"

#include <vector>

namespace engine::bullet {

class World;

struct MoverSettings {
    float stepOffset = 0.3f;
    /// Cosine of the slope limit: surfaces whose normal's y reaches it can be walked on.
    float walkableY = 0.707f;
    float skinWidth = 0.08f;
    /// From the capsule's centre down to its lowest point.
    float halfHeight = 1.0f;
};

/// A collider the capsule touched during a move.
struct MoverHit {
    const ColliderState* state = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    btVector3 direction{0, 0, 0};
    float length = 0.0f;
};

struct MoveOutcome {
    btVector3 center{0, 0, 0};
    CollisionFlags flags = CollisionFlags::None;
    std::vector<MoverHit> hits;
};

/// Collide-and-slide for an upright capsule on Bullet convex sweeps: an up pass (the step offset), a sliding
/// side pass, and a down pass (gravity and stepping back down), all keeping skinWidth from obstacles.
class MoverSolver {
public:
    MoverSolver(World& world, ColliderState& self, const MoverSettings& settings);

    /// Moves the capsule centred at `start` by `displacement`.
    MoveOutcome Move(const btVector3& start, const btVector3& displacement, bool wasGrounded);

private:
    struct Sweep {
        bool hit = false;
        float travel = 0.0f;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
        const ColliderState* state = nullptr;
    };

    struct Attempt {
        MoveOutcome outcome;
        bool landed = false;
        /// Whether what it landed on can be stood on (a walkable face, or the edge of one), and that
        /// surface's height.
        bool landedOnWalkable = true;
        float landingHeight = 0.0f;
        float steppedUp = 0.0f;
        /// The side pass ran into something it could not climb.
        bool sideBlocked = false;
    };

    Attempt Run(const btVector3& start, float vertical, const btVector3& lateral, float stepUp);
    /// Whether a surface met moving sideways can be walked up: walkable, and no higher above the feet the
    /// move started from than a step (the rounded bottom rides up edges that are not steps).
    bool Climbable(const Sweep& contact, const btVector3& start) const;
    bool StepIsValid(const Attempt& attempt, const btVector3& start) const;
    /// Whether a contact below the capsule centred at `center` is something to stand on: a walkable face, or
    /// the edge of one (an edge gives a slanted normal, so the face just past the contact decides).
    bool Supports(const Sweep& contact, const btVector3& center, float& surfaceHeight);
    Sweep Cast(const btVector3& from, const btVector3& delta);
    btVector3 Recover(const btVector3& position);

    bool Walkable(const btVector3& normal) const { return normal.y() >= settings.walkableY; }

    static void Record(Attempt& attempt, const Sweep& sweep, const btVector3& direction);

    World& world;
    ColliderState& self;
    MoverSettings settings;
    const btConvexShape& shape;
};

} // namespace engine::bullet
