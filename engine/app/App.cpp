/*
 * Opens web links, passes quit requests to the engine, reports whether a network interface is
 * usable and passes pause changes on to components. The offline override and the pause flag live
 * in one static state reached through State(). NotifyPause stores the new flag before it calls any
 * hook, so a component that asks IsPaused() from its hook sees the new value. Reset clears the
 * pause flag alone, so a forced offline mode outlives it.
 */
#include "engine/app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/SceneGraph.h"

#include <SDL.h>
#include <fmt/format.h>

#include <ifaddrs.h>
#include <net/if.h>

namespace engine::App {
namespace {

struct AppState {
    bool forcedOffline = false;
    bool paused = false;
};

AppState& State() {
    static AppState state;
    return state;
}

bool IsWebLink(std::string_view url) {
    return (url.starts_with("https://") && url.size() > 8) || (url.starts_with("http://") && url.size() > 7);
}

} // namespace

bool OpenUrl(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Error(fmt::format("refused to open '{}': only http and https links are opened", url));
        return false;
    }
    // A string_view need not end in a null character, and SDL_OpenURL takes a C string, hence the
    // copy.
    const std::string link(url);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info(fmt::format("open link {}", link));
        return false;
    }
    if (SDL_OpenURL(link.c_str()) != 0) {
        Log::Error(fmt::format("the link {} could not be opened: {}", link, SDL_GetError()));
        return false;
    }
    return true;
}

void Quit() {
    Engine::Quit();
}

NetworkReachability InternetReachability() {
    if (State().forcedOffline) {
        return NetworkReachability::NotReachable;
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return NetworkReachability::NotReachable;
    }
    bool reachable = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !reachable; entry = entry->ifa_next) {
        // IFF_UP says the interface is switched on, IFF_RUNNING that it is operational; an
        // unplugged port can have the first without the second.
        const bool up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
        const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr may be null for an interface without an address, so it is tested before the
        // family is read.
        const bool addressed = entry->ifa_addr != nullptr && (entry->ifa_addr->sa_family == AF_INET ||
                                                              entry->ifa_addr->sa_family == AF_INET6);
        reachable = up && !loopback && addressed;
    }
    freeifaddrs(interfaces);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void SetForcedOffline(bool offline) {
    State().forcedOffline = offline;
}

void NotifyPause(bool paused) {
    if (State().paused == paused) {
        return;
    }
    State().paused = paused;
    for (SceneObject* object : SceneGraph::LiveObjects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        // The count is taken before the hooks run, so components a hook adds to this object are
        // not notified in this pass. The second loop test covers a hook that shortens the list.
        const std::size_t count = object->Components().size();
        for (std::size_t index = 0; index < count && index < object->Components().size(); ++index) {
            Component& component = *object->Components()[index];
            if (component.IsEnabled()) {
                Hooks::AppPause(component, paused);
            }
        }
    }
}

bool IsPaused() {
    return State().paused;
}

void Reset() {
    State().paused = false;
}

} // namespace engine::App
