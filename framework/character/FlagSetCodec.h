#pragma once

#include "engine/data/Reflection.h"

#include <cstdint>
#include <typeindex>

namespace VeltraFPSRuntime {

namespace detail {
/// A flag value as text: the registered name of an exact match ("Idle", "All"), else the names of its
/// single-bit values joined by ", " ("Walking, Crouched"); a number when some bit has no name.
engine::Value WriteFlagSet(std::type_index id, std::int64_t value);
/// A number, one name, or names joined by commas; false, with the problem recorded, for an unknown name.
bool ReadFlagSet(std::type_index id, const engine::Value& value, std::int64_t& out,
                 engine::ReadContext& context);
} // namespace detail

/// The storage of a flag-set enum whose values are registered with EnumBuilder: combinations are saved
/// and dumped as readable lists of names. Specialise `engine::Codec<E>` by deriving from it.
template <typename E> struct FlagSetCodec {
    static engine::Value Write(const E& value, engine::WriteContext&) {
        return detail::WriteFlagSet(std::type_index(typeid(E)), static_cast<std::int64_t>(value));
    }

    static void Read(E& out, const engine::Value& value, engine::ReadContext& context) {
        std::int64_t raw = 0;
        if (detail::ReadFlagSet(std::type_index(typeid(E)), value, raw, context)) {
            out = static_cast<E>(raw);
        }
    }
};

} // namespace VeltraFPSRuntime
