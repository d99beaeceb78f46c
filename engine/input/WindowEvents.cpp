/*
 * Keeps a process-wide list of window event listeners and delivers each raised event to them in
 * the order they were added. Tokens come from a counter that removal does not turn back, so an old
 * token does not match a later listener.
 */
#include "engine/input/WindowEvents.h"

#include "engine/core/Log.h"

#include <algorithm>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace engine::WindowEvents {
namespace {

struct Entry {
    int token = 0;
    Listener listener;
};

struct ListenerList {
    std::vector<Entry> entries;
    int nextToken = 1;
};

ListenerList& Listeners() {
    static ListenerList list;
    return list;
}

bool IsListed(int token) {
    const auto& entries = Listeners().entries;
    return std::any_of(entries.begin(), entries.end(),
                       [token](const Entry& entry) { return entry.token == token; });
}

} // namespace

int AddListener(Listener listener) {
    ListenerList& list = Listeners();
    const int token = list.nextToken++;
    list.entries.push_back({token, std::move(listener)});
    return token;
}

void RemoveListener(int token) {
    std::erase_if(Listeners().entries, [token](const Entry& entry) { return entry.token == token; });
}

void Raise(const WindowEvent& event) {
    // A copy, so that listeners may add or remove listeners while the event is delivered.
    const std::vector<Entry> entries = Listeners().entries;
    for (const Entry& entry : entries) {
        // The copy still holds listeners that an earlier one removed during this delivery, so the
        // live list is asked again before each call. Empty functions are skipped too, as calling
        // one would throw. A listener added meanwhile first hears the next event.
        if (!entry.listener || !IsListed(entry.token)) {
            continue;
        }
        try {
            entry.listener(event);
        } catch (const std::exception& error) {
            Log::Error(std::string("window event listener failed: ") + error.what());
        } catch (...) {
            Log::Error("window event listener failed: unknown exception");
        }
    }
}

} // namespace engine::WindowEvents
