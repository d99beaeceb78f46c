/*
 * Turns a type_info into readable C++ text with the ABI's demangler, falling back to the raw
 * type.name() when that fails. The short name is cut from the full one.
 */
#include "framework/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace VeltraFPSRuntime {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    const std::string full = FullTypeName(type);
    // The last "::" outside template arguments separates the namespaces from the name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t index = 0; index < full.size(); ++index) {
        const char c = full[index];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && index + 1 < full.size() && full[index + 1] == ':') {
            // For "a::Box<b::C>" start becomes 3 and the inner "::" is skipped at depth 1, leaving
            // "Box<b::C>".
            start = index + 2;
            ++index;
        }
    }
    return full.substr(start);
}

} // namespace VeltraFPSRuntime
