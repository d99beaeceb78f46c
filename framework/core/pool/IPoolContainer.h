#pragma once

namespace VeltraFPSRuntime {

/// A pool of idle copies of one template.
class IPoolContainer {
public:
    virtual ~IPoolContainer() = default;

    /// Number of idle copies held.
    virtual int GetLength() const = 0;
};

} // namespace VeltraFPSRuntime
