/*
 * Moves an unusable database file and its side files out of the way under a shared, time-stamped
 * name. It first looks for a name that is free for the whole set, then lists the renames, then
 * carries them out in order. When one fails, the earlier ones are undone and the caller gets the
 * reason.
 */
#include "engine/settings/CorruptFile.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Beyond this many files moved aside within one second something else is wrong.
constexpr int kMaxNameAttempts = 1000;
constexpr std::array<const char*, 2> kSidecarSuffixes = {"-wal", "-shm"};

// The stamp has whole seconds, so two moves within one second get the same text and rely on the
// numbered names.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

// symlink_status does not follow links, so a link to a missing file counts as taken too.
bool Taken(const std::filesystem::path& candidate) {
    std::error_code error;
    // Anything but a clear "not found" (an error included) keeps the name off limits.
    return std::filesystem::symlink_status(candidate, error).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// The side names must be free as well, since a rename replaces an existing file on POSIX systems.
bool NameIsFree(const std::filesystem::path& candidate) {
    if (Taken(candidate)) {
        return false;
    }
    for (const char* suffix : kSidecarSuffixes) {
        if (Taken(WithSuffix(candidate, suffix))) {
            return false;
        }
    }
    return true;
}

} // namespace

Result<std::filesystem::path> MoveCorruptFileAside(const std::filesystem::path& file,
                                                   std::chrono::system_clock::time_point now) {
    std::filesystem::path base = file;
    base += ".corrupt-" + UtcStamp(now);
    std::filesystem::path target = base;
    // Tries the plain name, then -2, -3 and so on up to -1000, and gives up if that one is taken
    // too.
    for (int attempt = 2; !NameIsFree(target); ++attempt) {
        if (attempt > kMaxNameAttempts) {
            return Result<std::filesystem::path>::Failure(
                fmt::format("no free name to move {} aside to near {}", file.string(), base.string()));
        }
        target = base;
        target += "-" + std::to_string(attempt);
    }

    // The side files go first: a stale -wal left beside a fresh database would be replayed into it.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves;
    for (const char* suffix : kSidecarSuffixes) {
        if (Taken(WithSuffix(file, suffix))) {
            moves.emplace_back(WithSuffix(file, suffix), WithSuffix(target, suffix));
        }
    }
    // Added without a check: if the main file is missing, its rename fails and the side files go
    // back.
    moves.emplace_back(file, target);

    for (std::size_t done = 0; done < moves.size(); ++done) {
        std::error_code error;
        std::filesystem::rename(moves[done].first, moves[done].second, error);
        if (!error) {
            continue;
        }
        std::string problem = fmt::format("cannot rename {} to {}: {}", moves[done].first.string(),
                                          moves[done].second.string(), error.message());
        // done is the index of the failed rename, so the ones before it are undone in reverse. If
        // the third fails, entries 1 and 0 are moved back. A failed undo does not stop the rest;
        // the message names where that file stays.
        while (done > 0) {
            --done;
            std::error_code undoError;
            std::filesystem::rename(moves[done].second, moves[done].first, undoError);
            if (undoError) {
                problem +=
                    fmt::format("; {} stays at {}", moves[done].first.string(), moves[done].second.string());
            }
        }
        return Result<std::filesystem::path>::Failure(std::move(problem));
    }
    return target;
}

} // namespace engine
