/*
 * Turns a flag enum's value into text and back through the entries registered for its type.
 * Writing prefers one name, then a list of single-bit names, then a number; reading accepts names
 * or a number and ORs listed names together. An enum without entries can only be written and read
 * as a number.
 */
#include "framework/character/FlagSetCodec.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace VeltraFPSRuntime::detail {
namespace {

// Clearing the lowest set bit must leave nothing: 4 & 3 is 0, but 6 & 5 is 4.
bool IsSingleBit(std::int64_t value) {
    return value > 0 && (value & (value - 1)) == 0;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

engine::Value WriteFlagSet(std::type_index id, std::int64_t value) {
    const auto* entries = engine::TypeRegistry::FindEnum(id);
    if (entries == nullptr) {
        return engine::Value(value);
    }
    // Exact matches come first because the single-bit pass below skips names that cover several
    // bits.
    for (const auto& entry : *entries) {
        if (entry.value == value) {
            return engine::Value(entry.name);
        }
    }
    std::string names;
    std::int64_t covered = 0;
    for (const auto& entry : *entries) {
        if (IsSingleBit(entry.value) && (value & entry.value) != 0) {
            names += names.empty() ? entry.name : ", " + entry.name;
            covered |= entry.value;
        }
    }
    // A bit without a name would be lost from the list, so the whole value is written as a number.
    if (covered != value) {
        return engine::Value(value);
    }
    return engine::Value(names);
}

bool ReadFlagSet(std::type_index id, const engine::Value& value, std::int64_t& out,
                 engine::ReadContext& context) {
    if (value.IsNumber()) {
        out = value.AsInt();
        return true;
    }
    const auto* entries = engine::TypeRegistry::FindEnum(id);
    if (!value.IsString() || entries == nullptr) {
        context.Fail("expected the name of a value, names joined by commas, or a number");
        return false;
    }
    const std::string& text = value.AsString();
    std::int64_t result = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last name has no comma after it, so `npos` is cut to the text size. For "Walking,
        // Crouched" (17 characters) `start` goes 0, 8, 18, which ends the loop.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view name = Trim(std::string_view(text).substr(start, comma - start));
        bool found = false;
        for (const auto& entry : *entries) {
            if (entry.name == name) {
                result |= entry.value;
                found = true;
                break;
            }
        }
        if (!found) {
            const std::string* typeName = engine::TypeRegistry::EnumTypeName(id);
            context.Fail(fmt::format("'{}' is not a value of {}", name, typeName ? *typeName : "the enum"));
            return false;
        }
        start = comma + 1;
    }
    // Written only after every name was found, so a failed read leaves `out` untouched.
    out = result;
    return true;
}

} // namespace VeltraFPSRuntime::detail
