#pragma once

#include <string>
#include <typeinfo>

namespace VeltraFPSRuntime {

/// The namespace-qualified C++ name of a type, "VeltraFPSRuntime::PoolManager".
std::string FullTypeName(const std::type_info& type);
/// The name without its namespaces, "PoolManager".
std::string ShortTypeName(const std::type_info& type);

template <typename T> std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

template <typename T> std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace VeltraFPSRuntime
