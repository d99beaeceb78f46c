/*
 * Keeps a parameter name together with its hash, recomputed whenever the name is set, so that
 * equality and the int conversion work on one integer instead of text.
 */
#pragma once

#include "framework/core/AnimatorHash.h"

#include <string>
#include <string_view>

namespace VeltraFPSRuntime {

/// An animator parameter name with its hash.
class AnimatorValue {
public:
    AnimatorValue() = default;

    AnimatorValue(std::string_view value) : name(value), nameHash(AnimatorHash(value)) {}

    // A string literal needs this overload to convert implicitly, since C++ does not chain two
    // user-defined conversions.
    AnimatorValue(const char* value) : AnimatorValue(std::string_view(value)) {}

    AnimatorValue(const std::string& value) : AnimatorValue(std::string_view(value)) {}

    const std::string& GetName() const { return name; }

    /// Also recomputes the hash.
    void SetName(std::string_view value);

    int GetNameHash() const { return nameHash; }

    explicit operator int() const { return nameHash; }

    /// Compares name hashes only.
    friend bool operator==(const AnimatorValue& a, const AnimatorValue& b) {
        return a.nameHash == b.nameHash;
    }

    /// The empty name.
    static const AnimatorValue none;

    static void Register();

private:
    std::string name;
    // Hashing the empty text here makes a default-constructed value equal to `none`.
    int nameHash = AnimatorHash("");
};

inline const AnimatorValue AnimatorValue::none{std::string_view()};

} // namespace VeltraFPSRuntime
