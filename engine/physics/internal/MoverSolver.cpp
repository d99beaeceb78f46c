/*
 * Moves a character-like convex shape through the world by sweeping it, without forces. A move
 * first pushes the shape out of overlaps, then sweeps up, sideways and down, sliding along what it
 * meets and keeping a skin of space to surfaces. Steps are climbed by lifting the shape before the
 * sideways part and lowering it again afterwards; if that result is doubtful, the move is repeated
 * without the lift and the two are compared. Every blocked sweep is recorded as a hit, and
 * collision flags are gathered along the way.
 */
#include "engine/physics/internal/MoverSolver.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/Queries.h"
#include "engine/physics/internal/Settings.h"
#include "engine/physics/internal/World.h"

#include <algorithm>

namespace engine::bullet {

namespace {

// The sideways and the downward loop each have this many sweeps; movement still left afterwards is
// dropped.
constexpr int kMaxSlides = 4;
constexpr int kMaxRecoveries = 4;
// Shallower overlaps count as resting contact, which lets recovery finish instead of chasing tiny
// corrections.
constexpr float kPenetrationSlop = 0.0005f;
/// Sweeps that touch while moving this little towards the surface are not blocked by it.
constexpr float kApproach = 1e-4f;
constexpr float kEdgeProbe = 0.02f;
/// Grazing contacts back off at most this many skin widths.
constexpr float kMinApproach = 0.25f;
const btVector3 kUp(0, 1, 0);

/// What the mover collides with: solid colliders on layers the matrix pairs with its own, not itself.
bool Blocks(const World& world, const ColliderState& self, const WorldObject& home) {
    if (&home == self.home || home.trigger) {
        return false;
    }
    const Settings& settings = CurrentSettings();
    const std::uint32_t ownBit = 1u << (self.layer & 31);
    // Both directions must agree: the mover's matrix row has to include one of the object's
    // layers, and the object's mask has to include the mover's layer.
    if ((home.layers & settings.collisionMatrix[static_cast<std::size_t>(self.layer & 31)]) == 0 ||
        (home.collidesWith & ownBit) == 0) {
        return false;
    }
    // An object without a single collider passes here, and its parts are judged one by one in
    // BlocksPart.
    return home.single == nullptr || !world.IsIgnored(self, *home.single);
}

// Needed after Blocks because an object's layer mask can match through one part while the part
// actually hit is ignored or on another layer.
bool BlocksPart(const World& world, const ColliderState& self, const ColliderState& part) {
    return !part.collider->IsTrigger() && CurrentSettings().LayersCollide(self.layer, part.layer) &&
           !world.IsIgnored(self, part);
}

// Keeps the nearest blocking hit of a sweep. Rejected hits return the unchanged closest fraction,
// so they do not shorten the search for surfaces behind them.
class MoverSweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    MoverSweepCallback(const World& owner, const ColliderState& mover, const btVector3& sweepDirection)
        : world(owner), self(mover), direction(sweepDirection) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const WorldObject* home = HomeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return home != nullptr && Blocks(world, self, *home);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const WorldObject* home = HomeOf(result.m_hitCollisionObject);
        const ColliderState* state = home ? ResolvePart(*home, result.m_localShapeInfo) : nullptr;
        if (state == nullptr || result.m_hitFraction >= m_closestHitFraction ||
            !BlocksPart(world, self, *state)) {
            return m_closestHitFraction;
        }
        // Some Bullet sweeps report the normal in the hit object's space; it has to be rotated
        // into world space before it is compared with the world-space direction.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Touching a surface while moving away from it (or along it) does not block.
        if (normal.dot(direction) > -kApproach) {
            return m_closestHitFraction;
        }
        hitState = state;
        hitNormal = normal.normalized();
        hitPoint = result.m_hitPointLocal;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }

    const World& world;
    const ColliderState& self;
    btVector3 direction;
    const ColliderState* hitState = nullptr;
    btVector3 hitNormal{0, 0, 0};
    btVector3 hitPoint{0, 0, 0};
};

class PenetrationCollector final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCollector(const World& owner, const ColliderState& mover) : world(owner), self(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const WorldObject* home = HomeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return home != nullptr && Blocks(world, self, *home);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper* wrapper1, int, int) override {
        // Bullet may hand over the pair in either order, so the mover's side is identified first;
        // the other side and the sign of the normal both depend on it.
        const bool selfFirst = wrapper0->getCollisionObject() == self.home->object;
        const ColliderState* other = ColliderOfWrapper(selfFirst ? wrapper1 : wrapper0);
        if (other == nullptr || !BlocksPart(world, self, *other) || point.getDistance() > -kPenetrationSlop) {
            return 0;
        }
        // The normal points from the second object to the first.
        const btVector3 outwards = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        push += outwards * (-point.getDistance());
        ++count;
        return 0;
    }

    const World& world;
    const ColliderState& self;
    btVector3 push{0, 0, 0};
    int count = 0;
};

class ProbeCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    ProbeCallback(const World& owner, const ColliderState& mover, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), world(owner), self(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const WorldObject* home = HomeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return home != nullptr && Blocks(world, self, *home);
    }

    const World& world;
    const ColliderState& self;
};

} // namespace

// The cast is unchecked: the mover must already have a shape, and it must be convex, since Bullet
// can sweep only convex shapes.
MoverSolver::MoverSolver(World& owner, ColliderState& mover, const MoverSettings& moverSettings)
    : world(owner), self(mover), settings(moverSettings),
      shape(*static_cast<const btConvexShape*>(mover.build.shape.get())) {
}

// Recovery comes first because every sweep and every comparison below starts from the corrected
// position. The outcome's centre therefore includes the recovery push as well as the requested
// displacement.
MoveOutcome MoverSolver::Move(const btVector3& start, const btVector3& displacement, bool wasGrounded) {
    const btVector3 origin = Recover(start);
    const float vertical = displacement.y();
    const btVector3 lateral(displacement.x(), 0.0f, displacement.z());
    // Stepping needs ground contact and real sideways movement, so a mover in the air or one
    // moving straight up or down is never lifted.
    const bool canStep = wasGrounded && settings.stepOffset > 0.0f && lateral.length2() > 1e-10f;
    Attempt attempt = Run(origin, vertical, lateral, canStep ? settings.stepOffset : 0.0f);
    if (attempt.steppedUp > 0.0f) {
        const bool valid = StepIsValid(attempt, origin);
        if (!valid || attempt.sideBlocked) {
            // Stepping up may have lifted the capsule into an overhang (or onto a slope): try without it
            // and keep whichever got further.
            Attempt flat = Run(origin, vertical, lateral, 0.0f);
            // Compares squared horizontal distance only; the height won by stepping must not count
            // as progress. The small margin below lets the stepped attempt win near ties, while an
            // invalid step loses regardless of distance.
            const auto progress = [&origin](const Attempt& a) {
                const btVector3 moved = a.outcome.center - origin;
                return btVector3(moved.x(), 0.0f, moved.z()).length2();
            };
            if (!valid || progress(flat) > progress(attempt) + 1e-8f) {
                attempt = std::move(flat);
            }
        }
    }
    return std::move(attempt.outcome);
}

// Performs one complete attempt from `start`: up, sideways, then down. Move may call it twice with
// the same origin, so results live in the returned attempt and the discarded one leaves no hits or
// flags behind.
MoverSolver::Attempt MoverSolver::Run(const btVector3& start, float vertical, const btVector3& lateral,
                                      float stepUp) {
    Attempt attempt;
    MoveOutcome& outcome = attempt.outcome;
    btVector3 position = start;

    const float rise = std::max(vertical, 0.0f);
    if (rise + stepUp > 0.0f) {
        const Sweep sweep = Cast(position, kUp * (rise + stepUp));
        position += kUp * sweep.travel;
        if (sweep.hit) {
            Record(attempt, sweep, kUp);
            // Only a block within the requested rise counts as hitting a ceiling. With a rise of
            // 0.2 and a step of 0.3, travelling 0.35 sets no flag and leaves a lift of 0.15.
            if (sweep.travel < rise) {
                outcome.flags |= CollisionFlags::Above;
            }
        }
        attempt.steppedUp = std::max(sweep.travel - rise, 0.0f);
    }

    btVector3 remaining = lateral;
    for (int slide = 0; slide < kMaxSlides && remaining.length2() > 1e-12f; ++slide) {
        const float length = remaining.length();
        const btVector3 direction = remaining / length;
        const Sweep sweep = Cast(position, remaining);
        position += direction * sweep.travel;
        if (!sweep.hit) {
            break;
        }
        Record(attempt, sweep, direction);
        btVector3 plane = sweep.normal;
        // The test uses the attempt's start rather than the current position, so the lift does not
        // raise the height limit. For a climbable surface the plane stays the true normal, which
        // lets the movement follow the slope upwards.
        if (Climbable(sweep, start)) {
            outcome.flags |= CollisionFlags::Below;
        } else if (sweep.normal.y() < -settings.walkableY) {
            outcome.flags |= CollisionFlags::Above;
        } else {
            outcome.flags |= CollisionFlags::Sides;
            // Tells Move that the lifted path met an obstacle, so the flat path is worth trying
            // too.
            attempt.sideBlocked = true;
            // Too steep to climb: slide along it as along a wall.
            const btVector3 flat(sweep.normal.x(), 0.0f, sweep.normal.z());
            if (flat.length2() > 1e-8f) {
                plane = flat.normalized();
            }
        }
        // Removes the part of the leftover movement that points into the plane. A leftover of (1,
        // 0, 0) against the plane normal (-0.6, 0, 0.8) has dot product -0.6 and becomes (0.64, 0,
        // 0.48).
        const btVector3 rest = direction * (length - sweep.travel);
        remaining = rest - plane * rest.dot(plane);
        // In a corner the slide can turn back against the requested direction; stopping here
        // prevents the mover from bouncing between two walls.
        if (remaining.dot(lateral) <= 0.0f) {
            break;
        }
    }

    // The lift is always given back on top of any fall: falling 0.1 after a lift of 0.3 sweeps
    // down 0.4. With an upward move only the lift is returned, so the requested rise remains.
    const float drop = std::max(-vertical, 0.0f) + attempt.steppedUp;
    if (drop > 0.0f) {
        btVector3 remainingDrop = -kUp * drop;
        for (int slide = 0; slide < kMaxSlides && remainingDrop.length2() > 1e-12f; ++slide) {
            const float length = remainingDrop.length();
            const btVector3 direction = remainingDrop / length;
            const Sweep sweep = Cast(position, remainingDrop);
            position += direction * sweep.travel;
            if (!sweep.hit) {
                break;
            }
            Record(attempt, sweep, direction);
            outcome.flags |= sweep.normal.y() > 0.0f ? CollisionFlags::Below : CollisionFlags::Sides;
            float surfaceHeight = sweep.point.y();
            const bool supported = Supports(sweep, position, surfaceHeight);
            // Only the first contact is kept for StepIsValid, since later slides of the fall may
            // end on a different surface.
            if (!attempt.landed) {
                attempt.landed = true;
                attempt.landedOnWalkable = supported;
                attempt.landingHeight = surfaceHeight;
            }
            // Only a fall slides down a steep surface; stepping back down stops on it.
            if (supported || vertical >= 0.0f) {
                break;
            }
            const btVector3 rest = direction * (length - sweep.travel);
            remainingDrop = rest - sweep.normal * rest.dot(sweep.normal);
        }
    }
    outcome.center = position;
    return attempt;
}

// Judges whether the lift led to a legitimate step. Finding no ground below is accepted, because
// the lift has then been fully returned and the mover is simply past an edge.
bool MoverSolver::StepIsValid(const Attempt& attempt, const btVector3& start) const {
    if (!attempt.landed) {
        return true;
    }
    // Coming down on something too steep to stand on means the step only carried it onto a slope.
    if (!attempt.landedOnWalkable) {
        return false;
    }
    const float rise = attempt.outcome.center.y() - start.y();
    // Without a net gain in height there is no climb to limit, so the landing height is not
    // examined.
    if (rise <= 1e-3f) {
        return true;
    }
    // What it stands on must be no higher above the feet it started from than a step.
    const float feet = start.y() - settings.halfHeight;
    // The skin is added because the shape rests that far above surfaces. With a step of 0.3 and a
    // skin of 0.02, a rise of 0.31 passes and 0.33 fails.
    return rise <= settings.stepOffset + settings.skinWidth &&
           attempt.landingHeight - feet <= settings.stepOffset + settings.skinWidth;
}

// Decides whether a contact can be stood on. A rounded shape touching the edge of a ledge reports
// a tilted normal even when the top is flat, so a steep contact gets a second look with a short
// ray. `surfaceHeight` is set to the contact height whatever the answer.
bool MoverSolver::Supports(const Sweep& contact, const btVector3& center, float& surfaceHeight) {
    surfaceHeight = contact.point.y();
    if (Walkable(contact.normal)) {
        return true;
    }
    btVector3 away = contact.point - center;
    away.setY(0.0f);
    // A contact straight below the centre has no outward direction to probe, and normalizing a
    // zero vector would divide by zero.
    if (away.length2() < 1e-10f) {
        return false;
    }
    away.normalize();
    // The ray starts 0.02 beyond the contact, away from the centre, and runs from 0.04 above it to
    // 0.04 below, so it strikes the top of the ledge instead of its edge.
    const btVector3 from = contact.point + away * kEdgeProbe + kUp * (2.0f * kEdgeProbe);
    const btVector3 to = from - kUp * (4.0f * kEdgeProbe);
    ProbeCallback probe(world, self, from, to);
    world.Dynamics().rayTest(from, to, probe);
    return probe.hasHit() && Walkable(probe.m_hitNormalWorld.normalized());
}

// A walkable surface still counts as a wall when the contact lies more than a step and a skin
// above the starting feet.
bool MoverSolver::Climbable(const Sweep& contact, const btVector3& start) const {
    const float feet = start.y() - settings.halfHeight;
    return Walkable(contact.normal) && contact.point.y() - feet <= settings.stepOffset + settings.skinWidth;
}

// Sweeps the shape without rotation and returns how far it may travel. Callers apply the travel
// themselves; nothing in the world is moved.
MoverSolver::Sweep MoverSolver::Cast(const btVector3& from, const btVector3& delta) {
    Sweep sweep;
    const float length = delta.length();
    // Guards the division below; such a short sweep returns a default result without asking
    // Bullet.
    if (length < 1e-7f) {
        return sweep;
    }
    const btVector3 direction = delta / length;
    // Looking one skin further finds surfaces just past the end of the move, so the gap is kept
    // there too.
    const float reach = length + settings.skinWidth;
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + direction * reach);
    MoverSweepCallback callback(world, self, direction);
    world.Dynamics().convexSweepTest(&shape, start, end, callback);
    if (callback.hitState == nullptr) {
        sweep.travel = length;
        return sweep;
    }
    sweep.hit = true;
    // Keep the skin between the surfaces, measured along the surface normal.
    const float approach = std::max(-callback.hitNormal.dot(direction), kMinApproach);
    sweep.travel =
        std::clamp(callback.m_closestHitFraction * reach - settings.skinWidth / approach, 0.0f, length);
    sweep.point = callback.hitPoint;
    sweep.normal = callback.hitNormal;
    sweep.state = callback.hitState;
    return sweep;
}

// Pushes the position out of overlaps in up to four passes, since leaving one object may press
// into another. If overlaps remain after the last pass, the latest position is returned as it is.
btVector3 MoverSolver::Recover(const btVector3& position) {
    btVector3 current = position;
    btCollisionObject& object = *self.home->object;
    const btTransform saved = object.getWorldTransform();
    for (int iteration = 0; iteration < kMaxRecoveries; ++iteration) {
        // The contact test reads the object's own transform, so the real object is placed at each
        // trial position and must be restored afterwards.
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), current));
        PenetrationCollector collector(world, self);
        world.Dynamics().contactTest(&object, collector);
        if (collector.count == 0) {
            break;
        }
        current += collector.push;
    }
    object.setWorldTransform(saved);
    return current;
}

// Hits are appended in sweep order, one per blocked sweep, so the same collider can appear several
// times in one move.
void MoverSolver::Record(Attempt& attempt, const Sweep& sweep, const btVector3& direction) {
    attempt.outcome.hits.push_back(MoverHit{sweep.state, sweep.point, sweep.normal, direction, sweep.travel});
}

} // namespace engine::bullet
