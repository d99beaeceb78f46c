/*
 * Carries either a loaded value or the problems that stopped it, and whether the optional is
 * filled alone decides which. Callers test Ok before they touch the value.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A value or the list of problems that prevented it. Loading code returns this.
template <typename T> class [[nodiscard]] Result {
public:
    // Implicit, so a loader can simply return its T.
    Result(T result) : value(std::move(result)) {}

    static Result Failure(std::string problem) {
        return Result(std::vector<std::string>{std::move(problem)});
    }

    // An empty list still makes a failure, because no value is set.
    static Result Failure(std::vector<std::string> problems) { return Result(std::move(problems)); }

    bool Ok() const { return value.has_value(); }

    explicit operator bool() const { return Ok(); }

    // Requires Ok(); dereferencing the empty optional of a failure is undefined.
    T& Value() { return *value; }

    const T& Value() const { return *value; }

    T* operator->() { return &*value; }

    const std::vector<std::string>& Problems() const { return problems; }

    /// All problems joined by new lines.
    std::string Message() const {
        std::string text;
        for (const auto& problem : problems) {
            // Puts separators only between entries, so "a" and "b" give two lines with no trailing
            // break.
            if (!text.empty()) {
                text += '\n';
            }
            text += problem;
        }
        return text;
    }

private:
    explicit Result(std::vector<std::string> problemList) : problems(std::move(problemList)) {}

    std::optional<T> value;
    std::vector<std::string> problems;
};

} // namespace engine
