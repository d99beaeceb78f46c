/*
 * Moves agents over the navigation mesh by mirroring each enabled one into the shared Detour
 * crowd. StepAll drives a step: it places agents that have no valid crowd slot, pushes their
 * settings, updates the crowd once, then reads positions, velocities and path state back into the
 * components and transforms. A crowd index is valid only while the stored generation equals the
 * world's, since rebuilding or clearing the mesh replaces the crowd. The transform version
 * recorded after each write of its own lets an agent recognise when other code has moved it.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/nav/detail/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

// Holds non-owning pointers, so OnDisable must remove an agent before it goes away.
std::vector<NavMeshAgent*>& Agents() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

/// The polygon under a point and the point on it, or 0.
dtPolyRef NearestPolygon(const Vector3& point, float nearest[3]) {
    dtPolyRef polygon = 0;
    detail::Nav().query->findNearestPoly(&point.x, detail::kQueryExtents, &detail::DefaultFilter(), &polygon,
                                         nearest);
    return polygon;
}

} // namespace

// The agent is listed even if joining fails, for example because no mesh exists yet. StepAll then
// tries again on each step.
void NavMeshAgent::OnEnable() {
    Agents().push_back(this);
    Join();
}

void NavMeshAgent::OnDisable() {
    Leave();
    std::erase(Agents(), this);
}

// Index and generation are set before any early return, so a failed attempt reads as not in the
// crowd. The transform sits baseOffset above the ground point, so the offset is subtracted before
// the search: a transform at y 1 with an offset of 1 looks for mesh around y 0.
void NavMeshAgent::Join() {
    detail::NavWorld& world = detail::Nav();
    crowdIndex = -1;
    crowdGeneration = world.generation;
    if (world.crowd == nullptr) {
        return;
    }
    const Vector3 position = GetTransform().GetPosition() - Vector3(0.0f, baseOffset, 0.0f);
    float nearest[3];
    if (NearestPolygon(position, nearest) == 0) {
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    // Both ranges grow with the agent's size: a radius of 0.4 gives 4.8 for finding neighbours and
    // 12 for shortening the path.
    params.collisionQueryRange = radius * 12.0f;
    params.pathOptimizationRange = radius * 30.0f;
    // Avoidance only: separation would keep pushing agents that stand near each other off their goals.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 3;
    // The result is negative when the crowd has no free slot. The agent then stays outside, just
    // as it does when it is off the mesh.
    crowdIndex = world.crowd->addAgent(nearest, &params);
    if (crowdIndex >= 0) {
        nextPosition = Vector3(nearest[0], nearest[1], nearest[2]);
        seenTransformVersion = GetTransform().Version();
    }
}

// The generation test matters because in a new crowd the same index may belong to another agent.
// Destination and path flags are left alone, which lets callers leave, rejoin and ask for the same
// target again.
void NavMeshAgent::Leave() {
    detail::NavWorld& world = detail::Nav();
    if (crowdIndex >= 0 && world.crowd != nullptr && crowdGeneration == world.generation) {
        world.crowd->removeAgent(crowdIndex);
    }
    crowdIndex = -1;
}

// Joins first if the slot is missing or stale, so it can be called before the first step after a
// mesh change. A target with no polygon nearby returns false before anything is changed, so the
// current path goes on. The stored destination is the point on the mesh, which may differ from the
// target passed in.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (crowdIndex < 0 || crowdGeneration != detail::Nav().generation) {
        Join();
    }
    if (crowdIndex < 0) {
        Log::Error(fmt::format("{}: SetDestination needs an active agent placed on a navigation mesh",
                               ObjectPath(GetSceneObject())));
        return false;
    }
    float nearest[3];
    const dtPolyRef polygon = NearestPolygon(target, nearest);
    if (polygon == 0) {
        return false;
    }
    detail::Nav().crowd->requestMoveTarget(crowdIndex, polygon, nearest);
    destination = Vector3(nearest[0], nearest[1], nearest[2]);
    pathPending = true;
    hasPath = false;
    arrived = false;
    // Infinity stands for not known yet. UpdatePathState replaces it once the crowd has a valid
    // path.
    remainingDistance = std::numeric_limits<float>::infinity();
    return true;
}

void NavMeshAgent::ResetPath() {
    if (crowdIndex >= 0 && crowdGeneration == detail::Nav().generation) {
        detail::Nav().crowd->resetMoveTarget(crowdIndex);
    }
    pathPending = false;
    hasPath = false;
    arrived = false;
    pathStatus = NavPathStatus::Invalid;
    remainingDistance = std::numeric_limits<float>::infinity();
}

// Leave runs first, so ResetPath clears only the local state and does not reach into the crowd.
// The transform moves even when the new place is off the mesh, and the result tells whether the
// agent was placed.
bool NavMeshAgent::Warp(const Vector3& position) {
    Leave();
    ResetPath();
    GetTransform().SetPosition(position + Vector3(0.0f, baseOffset, 0.0f));
    Join();
    return crowdIndex >= 0;
}

// Unlike Warp, this keeps the destination. Join takes its position from the transform, so the
// transform is moved for that moment and put back when updatePosition is off.
void NavMeshAgent::SetNextPosition(const Vector3& position) {
    const bool hadPath = hasPath || pathPending;
    const Vector3 target = destination;
    Leave();
    const Vector3 kept = GetTransform().GetPosition();
    GetTransform().SetPosition(position + Vector3(0.0f, baseOffset, 0.0f));
    Join();
    if (!updatePosition) {
        GetTransform().SetPosition(kept);
        seenTransformVersion = GetTransform().Version();
    }
    if (hadPath) {
        SetDestination(target);
    }
}

void NavMeshAgent::ApplyParameters() {
    dtCrowd& crowd = *detail::Nav().crowd;
    // Starts from the crowd's current parameters, so the fields not written below, such as the
    // update flags, keep what Join gave them. The crowd index must be valid here.
    dtCrowdAgentParams params = crowd.getAgent(crowdIndex)->params;
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    // A stopped or arrived agent stays in the crowd with a top speed of zero, so others still
    // steer around it.
    float maxSpeed = (stopped || arrived) ? 0.0f : speed;
    if (hasPath && std::isfinite(remainingDistance)) {
        // Brake so that the agent comes to rest at the stopping distance, not past it.
        const float brakingRoom = std::max(0.0f, remainingDistance - stoppingDistance);
        // This is v = sqrt(2ad). With acceleration 8, 1.5 left and a stopping distance of 0.5, the
        // room is 1 and the cap is 4.05. The extra 0.05 keeps the agent from stalling just short
        // of the goal.
        maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * acceleration * brakingRoom) + 0.05f);
    }
    params.maxSpeed = maxSpeed;
    crowd.updateAgentParameters(crowdIndex, &params);
}

void NavMeshAgent::UpdatePathState() {
    const dtCrowdAgent& agent = *detail::Nav().crowd->getAgent(crowdIndex);
    switch (agent.targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
        pathPending = false;
        return;
    case DT_CROWDAGENT_TARGET_FAILED:
        pathPending = false;
        hasPath = false;
        pathStatus = NavPathStatus::Invalid;
        return;
    case DT_CROWDAGENT_TARGET_VALID:
        break;
    // The remaining states are mostly stages of a request still being worked on, so the path
    // counts as pending.
    default:
        pathPending = true;
        return;
    }
    pathPending = false;
    hasPath = true;
    pathStatus = agent.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    // Adds up the legs from the agent through its visible corners. From the origin through (3,0,0)
    // to (3,0,4) gives 7. If that is not the end and the target is (3,0,10), the straight rest
    // adds 6, for 13.
    Vector3 previous(agent.npos[0], agent.npos[1], agent.npos[2]);
    float length = 0.0f;
    for (int index = 0; index < agent.ncorners; ++index) {
        const Vector3 corner(agent.cornerVerts[index * 3], agent.cornerVerts[index * 3 + 1],
                             agent.cornerVerts[index * 3 + 2]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    const bool endsAtTarget =
        agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!endsAtTarget) {
        // The corridor shows only its next corners; the rest is estimated as a straight line.
        length +=
            glm::distance(previous, Vector3(agent.targetPos[0], agent.targetPos[1], agent.targetPos[2]));
    }
    remainingDistance = length;
    // The floor of 0.05 lets an agent with a stopping distance of 0 arrive at all. Once set,
    // arrived holds until SetDestination or ResetPath clears it, so an agent nudged away does not
    // set off again.
    if (remainingDistance <= std::max(stoppingDistance, 0.05f)) {
        arrived = true;
    }
}

void NavMeshAgent::ReadBack(float deltaTime) {
    const dtCrowdAgent& agent = *detail::Nav().crowd->getAgent(crowdIndex);
    nextPosition = Vector3(agent.npos[0], agent.npos[1], agent.npos[2]);
    velocity = Vector3(agent.vel[0], agent.vel[1], agent.vel[2]);
    desiredVelocity = Vector3(agent.dvel[0], agent.dvel[1], agent.dvel[2]);
    UpdatePathState();
    Transform& transform = GetTransform();
    if (updatePosition) {
        transform.SetPosition(nextPosition + Vector3(0.0f, baseOffset, 0.0f));
    }
    // Height is dropped so that agents stay upright on ramps, and below a speed of 0.1 the heading
    // is kept because the direction is too unsteady to follow.
    const Vector3 flat(velocity.x, 0.0f, velocity.z);
    if (updateRotation && glm::length(flat) > 0.1f) {
        transform.SetRotation(
            RotateTowards(transform.GetRotation(), LookRotation(flat), angularSpeed * deltaTime));
    }
    // Must come after the writes above, or StepAll would take the agent's own movement for a
    // teleport.
    seenTransformVersion = transform.Version();
}

void NavMeshAgent::StepAll(float deltaTime) {
    detail::NavWorld& world = detail::Nav();
    if (world.crowd == nullptr || deltaTime <= 0.0f) {
        return;
    }
    // Loops over a copy, so agents enabled or disabled along the way do not invalidate the
    // iteration.
    const std::vector<NavMeshAgent*> agents = Agents();
    for (NavMeshAgent* agent : agents) {
        if (agent->crowdGeneration != world.generation || agent->crowdIndex < 0) {
            agent->Join();
        } else if (agent->updatePosition && agent->GetTransform().Version() != agent->seenTransformVersion) {
            // Writing the transform teleports the agent.
            const bool hadPath = agent->hasPath || agent->pathPending;
            const Vector3 target = agent->destination;
            // Rejoining makes Join read the new transform position. With updatePosition off this
            // branch is skipped, since transform and crowd are then allowed to differ.
            agent->Leave();
            agent->Join();
            if (hadPath) {
                agent->SetDestination(target);
            }
        }
        if (agent->crowdIndex >= 0) {
            agent->ApplyParameters();
        }
    }
    // All parameters are in place before this single update, because avoidance weighs agents
    // against each other. Results are read in a second loop for the same reason.
    world.crowd->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents) {
        if (agent->crowdIndex >= 0) {
            Hooks::Guarded(*agent, "navigation", [&] { agent->ReadBack(deltaTime); });
        }
    }
}

// The member stopped is registered under the name isStopped. Bookkeeping such as crowdIndex and
// arrived is not registered.
void NavMeshAgent::Register() {
    TypeBuilder<NavMeshAgent>("NavMeshAgent")
        .Base<Component>()
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("isStopped", &NavMeshAgent::stopped)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("destination", &NavMeshAgent::destination)
        .Field("hasPath", &NavMeshAgent::hasPath)
        .Field("pathPending", &NavMeshAgent::pathPending);
}

} // namespace engine
