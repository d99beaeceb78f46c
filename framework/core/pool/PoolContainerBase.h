#pragma once

#include "framework/core/pool/IPoolContainer.h"

namespace VeltraFPSRuntime {

class PoolContainerBase : public IPoolContainer {
public:
    /// What a pop does on an empty stack, and how many returned copies the container keeps.
    enum class Allocator {
        /// Creates a new copy and raises the capacity by one for it.
        Free = 0,
        /// Returns none.
        Fixed = 1,
        /// Creates a new copy; the capacity stays, so surplus copies are destroyed when returned.
        Dynamic = 2,
    };

    int GetLength() const override = 0;
};

} // namespace VeltraFPSRuntime
