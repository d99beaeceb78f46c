#pragma once

#include <string_view>

namespace engine {

/// Services of the application around the game: links, quitting, the network, pause and resume.
namespace App {
/// Opens an http or https link in the system's browser; other schemes are refused with an error.
/// Headless runs log the link instead. Returns whether it was handed to the system.
bool OpenUrl(std::string_view url);
/// Asks the frame loop to end after the current frame.
void Quit();

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

/// Whether a network interface other than loopback is up with an address; NotReachable when forced off.
NetworkReachability InternetReachability();
/// Forces reachability off (the --offline option) or back to the real state.
void SetForcedOffline(bool offline);

/// Tells every enabled component of the live scenes that the app was paused or resumed.
/// Repeated notifications of the same state are dropped.
void NotifyPause(bool paused);
bool IsPaused();
/// Forgets the pause state (engine start).
void Reset();
} // namespace App

} // namespace engine
