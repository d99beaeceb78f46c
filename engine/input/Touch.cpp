/*
 * Converts touch phases to and from their lowercase, case-sensitive names. Both spellings of
 * "cancelled" are read, but only the one with two l's is written, so names written here can be
 * read back.
 */
#include "engine/input/Touch.h"

namespace engine {

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    if (name == "began") {
        return TouchPhase::Began;
    }
    if (name == "moved") {
        return TouchPhase::Moved;
    }
    if (name == "stationary") {
        return TouchPhase::Stationary;
    }
    if (name == "ended") {
        return TouchPhase::Ended;
    }
    if (name == "cancelled" || name == "canceled") {
        return TouchPhase::Canceled;
    }
    return std::nullopt;
}

std::string_view TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "cancelled";
    }
    // Reached only by a value cast from outside the enum.
    return "";
}

} // namespace engine
