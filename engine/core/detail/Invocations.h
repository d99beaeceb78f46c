#pragma once

#include "engine/core/ObjectId.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}

namespace engine::detail {

/// Delayed calls of registered operations by name (scaled time), run after the frame's routines.
class Invocations {
public:
    static Invocations& Get();

    void Add(Component& target, std::string_view operation, float delaySeconds);
    /// Cancels the named calls on the target, or all its calls when `operation` is empty.
    void Cancel(ObjectId target, std::string_view operation);
    bool IsPending(ObjectId target, std::string_view operation) const;
    void RunDue();

    void Clear() { pending.clear(); }

private:
    struct Pending {
        ObjectId target;
        std::string operation;
        double due = 0.0;
    };

    std::vector<Pending> pending;
};

} // namespace engine::detail
