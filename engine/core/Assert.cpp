/*
 * Sends failed assertions to one replaceable handler, which by default logs the failure and
 * aborts. A replacement may return, and execution then continues after the assertion.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdlib>

namespace engine {
namespace {

void DefaultHandler(std::string_view condition, std::string_view message, std::string_view file, int line) {
    Log::Error(fmt::format("assertion failed: {} ({}) at {}:{}", message, condition, file, line));
    std::abort();
}

// Built on first use, so an assertion failing during static initialization already finds the
// default handler.
AssertHandler& Handler() {
    static AssertHandler handler = DefaultHandler;
    return handler;
}

} // namespace

void SetAssertHandler(AssertHandler handler) {
    Handler() = std::move(handler);
}

void ResetAssertHandler() {
    Handler() = DefaultHandler;
}

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    Handler()(condition, message, file, line);
}

} // namespace engine
