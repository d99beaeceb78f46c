/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks for collisions and
 * triggers. Update walks the manifolds of a step, and Touch finds or creates the persistent pair
 * of colliders and queues at most one event for it. Pairs not marked with the current step are
 * then removed and queued as exits. Callbacks run from Deliver once the walk is finished, because
 * they may remove colliders and so change the pair table. RemoveCollider ends pairs outside that
 * cycle, and DropScene forgets them silently.
 */
#include "engine/physics/internal/Contacts.h"

#include "engine/core/Hooks.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/WorldObjects.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

namespace {

bool IsAwake(const WorldObject& object) {
    return object.motion != Motion::Static && object.object->isActive();
}

/// Linear velocity of what a collider moves with, as it was before the step.
btVector3 VelocityOf(const ColliderState& state) {
    const BodyState* body = state.attachedState;
    if (body == nullptr || body->body == nullptr) {
        return btVector3(0, 0, 0);
    }
    // The solver has already altered a dynamic body's velocity by now, so the saved one is used;
    // other bodies report their current velocity.
    return body->IsDynamic() ? body->stepVelocity : body->body->getLinearVelocity();
}

void Describe(Collision& collision, Collider& other) {
    Rigidbody* body = other.GetAttachedRigidbody();
    collision.collider = &other;
    collision.rigidbody = body;
    collision.transform = body ? &body->GetTransform() : &other.GetTransform();
    collision.sceneObject = &other.GetSceneObject();
}

SceneObject* BodyObjectOf(const Collider& collider) {
    Rigidbody* body = collider.GetAttachedRigidbody();
    // Null when the body sits on the collider's own object, which keeps that object from receiving
    // the same event twice.
    if (body == nullptr || &body->GetSceneObject() == &collider.GetSceneObject()) {
        return nullptr;
    }
    return &body->GetSceneObject();
}

bool IsAlive(const Collider& collider) {
    const SceneObject& object = collider.GetSceneObject();
    return !collider.IsDestroyMarked() && !object.IsDestroyMarked() && object.ActiveInHierarchy();
}

void DeliverTo(SceneObject& object, Collider& other, const Collision* collision, int phase) {
    if (!object.ActiveInHierarchy() || object.IsDestroyMarked()) {
        return;
    }
    // Receivers may add components; take the list as it is now.
    std::vector<Component*> receivers;
    receivers.reserve(object.Components().size());
    for (const auto& component : object.Components()) {
        receivers.push_back(component.get());
    }
    for (Component* receiver : receivers) {
        // Checked again for each receiver because an earlier hook may have destroyed it or
        // deactivated the object. The raw pointers rely on marked components staying allocated
        // until this loop ends.
        if (receiver->IsDestroyMarked() || !object.ActiveInHierarchy()) {
            continue;
        }
        if (collision == nullptr) {
            if (phase == 0) {
                Hooks::TriggerEnter(*receiver, other);
            } else if (phase == 1) {
                Hooks::TriggerStay(*receiver, other);
            } else {
                Hooks::TriggerExit(*receiver, other);
            }
        } else if (phase == 0) {
            Hooks::CollisionEnter(*receiver, *collision);
        } else if (phase == 1) {
            Hooks::CollisionStay(*receiver, *collision);
        } else {
            Hooks::CollisionExit(*receiver, *collision);
        }
    }
}

} // namespace

Contacts::Event Contacts::MakeEvent(Phase phase, const Key& key, const Pair& pair) {
    Event event;
    event.phase = phase;
    event.key = key;
    event.a = pair.a;
    event.b = pair.b;
    event.trigger = pair.trigger;
    // Resolved when the event is made, so a callback that changes attachments does not redirect
    // events already queued.
    event.bodyObjectA = BodyObjectOf(*pair.a);
    event.bodyObjectB = BodyObjectOf(*pair.b);
    return event;
}

int Contacts::Touch(ColliderState& state0, ColliderState& state1, bool awake, long long step,
                    std::vector<Event>& events, bool& zeroIsA) {
    const bool trigger = state0.collider->IsTrigger() || state1.collider->IsTrigger();
    const std::uint64_t id0 = state0.collider->GetInstanceId().value;
    const std::uint64_t id1 = state1.collider->GetInstanceId().value;
    zeroIsA = id0 < id1;
    // Ordering by id gives one key whichever way Bullet lists the bodies: ids 9 and 4 become 4 and
    // 9, with zeroIsA false. The trigger flag is part of the key, so switching it ends the old
    // pair and begins a new one.
    const Key key{zeroIsA ? id0 : id1, zeroIsA ? id1 : id0, trigger};
    auto [entry, inserted] = pairs.try_emplace(key);
    Pair& pair = entry->second;
    ColliderState& stateA = zeroIsA ? state0 : state1;
    ColliderState& stateB = zeroIsA ? state1 : state0;
    if (inserted) {
        pair.a = stateA.collider;
        pair.b = stateB.collider;
        pair.trigger = trigger;
    }
    // The same pair can turn up again through another point or manifold; reusing its event gathers
    // the contacts in one callback.
    if (pair.seen == step) {
        if (pair.event >= 0) {
            Event& event = events[static_cast<std::size_t>(pair.event)];
            event.awake = event.awake || awake;
        }
        return pair.event;
    }
    // Marked before the early return below, so a sleeping pair is not taken for an ended one in
    // Update.
    pair.seen = step;
    pair.event = -1;
    // A resting pair of sleepers stays a pair but has nothing to report.
    if (!inserted && !awake && pair.entered) {
        return -1;
    }
    // An index is kept instead of a pointer because the event list can reallocate as it grows.
    pair.event = static_cast<int>(events.size());
    Event event = MakeEvent(inserted ? Phase::Enter : Phase::Stay, key, pair);
    event.awake = awake;
    if (!trigger) {
        Describe(event.forA, *stateB.collider);
        Describe(event.forB, *stateA.collider);
        // Each side sees the other's motion relative to itself: with A moving at 3 along x and B
        // still, A is given -3 and B is given 3.
        const Vector3 relative = ToVector(VelocityOf(stateB) - VelocityOf(stateA));
        event.forA.relativeVelocity = relative;
        event.forB.relativeVelocity = -relative;
    }
    events.push_back(std::move(event));
    return pair.event;
}

void Contacts::Update(btCollisionDispatcher& dispatcher, long long step) {
    std::vector<Event> events;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        const WorldObject* home0 = HomeOf(manifold->getBody0());
        const WorldObject* home1 = HomeOf(manifold->getBody1());
        if (count == 0 || home0 == nullptr || home1 == nullptr) {
            continue;
        }
        const bool awake = IsAwake(*home0) || IsAwake(*home1);
        // Without compound shapes every point of a manifold belongs to the same pair of colliders.
        const bool onePair = !home0->IsCompound() && !home1->IsCompound();
        int event = -1;
        bool zeroIsA = true;
        bool trigger = false;
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A compound shape can touch several colliders in one manifold, so its parts are
            // looked up for each point.
            if (p == 0 || !onePair) {
                ColliderState* state0 = home0->Part(point.m_index0);
                ColliderState* state1 = home1->Part(point.m_index1);
                if (state0 == nullptr || state1 == nullptr || state0 == state1) {
                    event = -1;
                    continue;
                }
                trigger = state0->collider->IsTrigger() || state1->collider->IsTrigger();
                // Movers meet bodies through Move (controller hits), not collision callbacks.
                if (!trigger && (home0->kind == ObjectKind::Mover || home1->kind == ObjectKind::Mover)) {
                    event = -1;
                    continue;
                }
                event = Touch(*state0, *state1, awake, step, events, zeroIsA);
            }
            // Triggers carry no contact points. For a single pair the remaining points have
            // nothing to add, but with a compound the next point may belong to another pair.
            if (event < 0 || trigger) {
                if (onePair) {
                    break;
                }
                continue;
            }
            Event& current = events[static_cast<std::size_t>(event)];
            // The manifold normal points from body 1 to body 0.
            const Vector3 normalForA = ToVector(zeroIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
            const Vector3 position =
                ToVector((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            const float impulse = point.getAppliedImpulse();
            current.forA.contacts.push_back(
                {position, normalForA, point.getDistance(), current.a, current.b});
            current.forB.contacts.push_back(
                {position, -normalForA, point.getDistance(), current.b, current.a});
            // Sums the normal impulses with opposite signs for the two sides. Points of 3 and 2
            // along an upward normal give A (0, 5, 0) and B (0, -5, 0).
            current.forA.impulse += normalForA * impulse;
            current.forB.impulse -= normalForA * impulse;
        }
    }
    for (auto entry = pairs.begin(); entry != pairs.end();) {
        if (entry->second.seen == step) {
            ++entry;
            continue;
        }
        // A pair whose enter was never delivered ends without an exit, so receivers do not get an
        // unmatched one.
        if (entry->second.entered) {
            Event event = MakeEvent(Phase::Exit, entry->first, entry->second);
            if (!event.trigger) {
                Describe(event.forA, *entry->second.b);
                Describe(event.forB, *entry->second.a);
            }
            events.push_back(std::move(event));
        }
        entry = pairs.erase(entry);
    }
    // Runs after the pair loop because a callback that removes a collider erases entries and would
    // invalidate the iterator.
    Deliver(events);
}

void Contacts::Deliver(std::vector<Event>& events) {
    for (Event& event : events) {
        // Exits skip these checks since their pairs have already been erased.
        if (event.phase != Phase::Exit) {
            auto entry = pairs.find(event.key);
            // A callback earlier in this pass may have ended the pair.
            if (entry == pairs.end()) {
                continue;
            }
            if (!IsAlive(*event.a) || !IsAlive(*event.b)) {
                continue;
            }
            // A stay needs a delivered enter and an awake side; an enter goes out even if both
            // sides sleep.
            if (event.phase == Phase::Stay && (!entry->second.entered || !event.awake)) {
                continue;
            }
            // Set before sending, so if the enter callback removes a collider, RemoveCollider sees
            // an entered pair and can report its exit.
            entry->second.entered = true;
        }
        if (!event.silentA) {
            Send(event, true);
        }
        if (!event.silentB) {
            Send(event, false);
        }
    }
}

void Contacts::Send(const Event& event, bool toA) {
    Collider& self = toA ? *event.a : *event.b;
    Collider& other = toA ? *event.b : *event.a;
    // A null collision tells DeliverTo to call the trigger hooks.
    const Collision* collision = event.trigger ? nullptr : (toA ? &event.forA : &event.forB);
    const int phase = event.phase == Phase::Enter ? 0 : event.phase == Phase::Stay ? 1 : 2;
    DeliverTo(self.GetSceneObject(), other, collision, phase);
    if (SceneObject* bodyObject = toA ? event.bodyObjectA : event.bodyObjectB) {
        DeliverTo(*bodyObject, other, collision, phase);
    }
}

void Contacts::RemoveCollider(const Collider& collider, bool notify) {
    // Disable hooks of a deactivated object still see it active; an enabled collider leaving means its
    // object is going (deactivation or destruction).
    const bool leavingSideHears = !collider.IsEnabled() && !collider.GetSceneObject().IsDestroyMarked();
    std::vector<Event> events;
    for (auto entry = pairs.begin(); entry != pairs.end();) {
        const Pair& pair = entry->second;
        if (pair.a != &collider && pair.b != &collider) {
            ++entry;
            continue;
        }
        if (notify && pair.entered) {
            Event event = MakeEvent(Phase::Exit, entry->first, pair);
            if (!event.trigger) {
                Describe(event.forA, *pair.b);
                Describe(event.forB, *pair.a);
            }
            // Silences just the side that is leaving; the collider that remains still hears the
            // exit.
            event.silentA = pair.a == &collider && !leavingSideHears;
            event.silentB = pair.b == &collider && !leavingSideHears;
            events.push_back(std::move(event));
        }
        // Erased before delivery, so a nested removal from a callback cannot report the same exit
        // again.
        entry = pairs.erase(entry);
    }
    Deliver(events);
}

// Sends no exits. It reads the scene through both colliders of a pair, so it must run while they
// still exist.
void Contacts::DropScene(const Scene& scene) {
    for (auto entry = pairs.begin(); entry != pairs.end();) {
        const Pair& pair = entry->second;
        if (pair.a->GetSceneObject().GetScene() == &scene || pair.b->GetSceneObject().GetScene() == &scene) {
            entry = pairs.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace engine::bullet
