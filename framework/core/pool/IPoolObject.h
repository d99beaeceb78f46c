#pragma once

namespace VeltraFPSRuntime {

/// An object that can hand itself back to its pool.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;

    virtual void Push() = 0;
};

} // namespace VeltraFPSRuntime
