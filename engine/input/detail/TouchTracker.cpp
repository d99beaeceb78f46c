/*
 * Keeps one contact per finger press and turns the contacts into a touch list at each Latch.
 * Press, Move, Release and Cancel only change the contact; Latch works out the phase by comparing
 * it with what was last reported. An ended contact stays until its end has been shown, so FindDown
 * skips it and a new press with the same id starts another contact.
 */
#include "engine/input/detail/TouchTracker.h"

#include <unordered_set>

namespace engine::detail {

TouchTracker::Contact* TouchTracker::FindDown(int fingerId) {
    for (Contact& contact : contacts) {
        if (contact.fingerId == fingerId && !contact.ended) {
            return &contact;
        }
    }
    return nullptr;
}

const TouchTracker::Contact* TouchTracker::FindDown(int fingerId) const {
    return const_cast<TouchTracker*>(this)->FindDown(fingerId);
}

void TouchTracker::Press(int fingerId, Vector2 position) {
    if (Contact* contact = FindDown(fingerId)) {
        contact->position = position;
        return;
    }
    Contact contact;
    contact.fingerId = fingerId;
    contact.position = position;
    contact.reportedPosition = position;
    contacts.push_back(contact);
}

void TouchTracker::Move(int fingerId, Vector2 position) {
    if (Contact* contact = FindDown(fingerId)) {
        contact->position = position;
    }
}

void TouchTracker::Release(int fingerId, Vector2 position) {
    if (Contact* contact = FindDown(fingerId)) {
        contact->position = position;
        contact->ended = true;
    }
}

void TouchTracker::Cancel(int fingerId) {
    if (Contact* contact = FindDown(fingerId)) {
        contact->ended = true;
        contact->canceled = true;
    }
}

void TouchTracker::CancelAll() {
    for (Contact& contact : contacts) {
        if (!contact.ended) {
            contact.ended = true;
            contact.canceled = true;
        }
    }
}

bool TouchTracker::IsDown(int fingerId) const {
    return FindDown(fingerId) != nullptr;
}

void TouchTracker::Latch(float deltaTime) {
    touches.clear();
    std::unordered_set<int> reportedIds;
    std::vector<std::size_t> finished;
    for (std::size_t index = 0; index < contacts.size(); ++index) {
        Contact& contact = contacts[index];
        // A second contact of a reused id waits until the first one's end has been reported.
        if (!reportedIds.insert(contact.fingerId).second) {
            continue;
        }
        Touch touch;
        touch.fingerId = contact.fingerId;
        touch.position = contact.position;
        touch.deltaTime = deltaTime;
        // The first report is Began even if the finger has already lifted; the end then waits for
        // the next latch. A tap sliding from (10, 10) to (12, 10) between two latches gives Began
        // at (12, 10), then Ended with no movement.
        if (!contact.reported) {
            touch.phase = TouchPhase::Began;
            contact.reported = true;
        } else {
            // Covers everything since the last report, however many Move calls came in between.
            touch.deltaPosition = contact.position - contact.reportedPosition;
            if (contact.ended) {
                touch.phase = contact.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
                finished.push_back(index);
            } else if (touch.deltaPosition != Vector2{0.0f, 0.0f}) {
                touch.phase = TouchPhase::Moved;
            } else {
                touch.phase = TouchPhase::Stationary;
            }
        }
        contact.reportedPosition = contact.position;
        touches.push_back(touch);
    }
    // Indices were gathered in rising order, so erasing from the back keeps the rest valid: with 0
    // and 2, erasing 0 first would shift 2 to 1.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

void TouchTracker::Clear() {
    contacts.clear();
    touches.clear();
}

} // namespace engine::detail
