/*
 * Provides small components that stand in for interactive objects in pointer tests and note which
 * events reach them. One writes the events to a log that several objects can share, which keeps
 * the order across objects visible; the other two implement just a few handler interfaces and
 * count calls, for tests of how events are routed when a handler is absent.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

namespace veltra::test {

/// Records every pointer event it receives as "<object>:<event>" in a shared log.
class PointerRecorder final : public engine::Component,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerClickHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
public:
    // Not owned: the test supplies the vector and must keep it alive while events can arrive. Left
    // null, nothing is logged, though drag movements are still collected.
    std::vector<std::string>* log = nullptr;
    /// The pointer movement of each drag event.
    std::vector<engine::Vector2> dragDeltas;

    void OnPointerEnter(engine::PointerEventData&) override { Write("enter"); }

    void OnPointerExit(engine::PointerEventData&) override { Write("exit"); }

    void OnPointerDown(engine::PointerEventData&) override { Write("down"); }

    void OnPointerUp(engine::PointerEventData&) override { Write("up"); }

    void OnPointerClick(engine::PointerEventData&) override { Write("click"); }

    void OnBeginDrag(engine::PointerEventData&) override { Write("begin"); }

    void OnDrag(engine::PointerEventData& eventData) override {
        Write("drag");
        // Stored per component, outside the shared log, and for drag events only; the begin and
        // end of a drag add no entry here.
        dragDeltas.push_back(eventData.delta);
    }

    void OnEndDrag(engine::PointerEventData&) override { Write("end"); }

private:
    void Write(const char* event) {
        if (log != nullptr) {
            // The name is read when the event arrives, so give objects distinct names if their
            // entries are to be told apart. A press on an object named Box appends "Box:down".
            log->push_back(GetSceneObject().GetName() + ":" + event);
        }
    }
};

/// Receives only a click (no down handler).
class ClickOnly final : public engine::Component, public engine::IPointerClickHandler {
public:
    // Counts up for the component's lifetime; nothing resets it between clicks.
    int clicks = 0;

    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
};

/// Receives drags only, like a scroll view around buttons.
class DragOnly final : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler {
public:
    // Starts and movements are counted separately, so a test can tell a drag that merely began
    // from one that also moved. The end of a drag is not received.
    int begins = 0;
    int drags = 0;

    void OnBeginDrag(engine::PointerEventData&) override { ++begins; }

    void OnDrag(engine::PointerEventData&) override { ++drags; }
};

} // namespace veltra::test
