/*
 * Logs the warnings a dictionary raises while rebuilding after a load, taking std::type_info so
 * one compiled copy serves every instantiation.
 */
#include "framework/core/SerializableDictionary.h"

#include "engine/core/Log.h"
#include "framework/core/TypeName.h"

#include <fmt/format.h>

#include <typeindex>

namespace VeltraFPSRuntime::Serialization::Collections::detail {
namespace {

std::string ShownName(const std::type_info& type) {
    // Callers pass typeid(*this), so a named dictionary is looked up by its derived type;
    // unregistered types fall back to ShortTypeName.
    const engine::TypeInfo* registered = engine::TypeRegistry::Find(std::type_index(type));
    return registered != nullptr ? registered->Name() : ShortTypeName(type);
}

} // namespace

void ReportSkippedEntry(const std::type_info& type, int index, std::string_view reason) {
    // The index counts from zero: a repeated key in third place is reported as entry 2.
    engine::Log::Warning(fmt::format("{}: saved entry {} is left out: {}", ShownName(type), index, reason));
}

void ReportMismatchedMirror(const std::type_info& type, std::size_t keyCount, std::size_t valueCount) {
    engine::Log::Warning(
        fmt::format("{}: {} saved keys but {} saved values; the dictionary keeps its contents",
                    ShownName(type), keyCount, valueCount));
}

} // namespace VeltraFPSRuntime::Serialization::Collections::detail
