/*
 * Provides the assertion macro and the functions behind it: a false condition passes its source
 * text, the message and the location to AssertFailed, which calls the installed handler. The check
 * is compiled in when NDEBUG is not defined or when VELTRA_VALIDATE is.
 */
#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// Called when a VELTRA_ASSERT fails; the default handler logs and aborts.
/// Tests replace it to observe programmer errors.
using AssertHandler = std::function<void(std::string_view condition, std::string_view message,
                                         std::string_view file, int line)>;

void SetAssertHandler(AssertHandler handler);
void ResetAssertHandler();
void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line);

} // namespace engine

#if !defined(NDEBUG) || defined(VELTRA_VALIDATE)
// The do-while makes the macro one statement, so it fits in an if without braces. The message is
// evaluated only on failure.
#define VELTRA_ASSERT(condition, message)                                                                    \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::engine::AssertFailed(#condition, message, __FILE__, __LINE__);                                 \
        }                                                                                                    \
    } while (false)
#else
// Neither argument is evaluated here, so a condition must have no side effect the program relies
// on.
#define VELTRA_ASSERT(condition, message)                                                                    \
    do {                                                                                                     \
    } while (false)
#endif
