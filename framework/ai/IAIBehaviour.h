#pragma once

#include <string>

namespace VeltraFPSRuntime::AI {

class AICore;

class IAIBehaviourName {
public:
    virtual ~IAIBehaviourName() = default;
    /// The key transitions and the core find the behaviour by (compared exactly).
    virtual const std::string& GetName() const = 0;
};

class IAIBehaviourCore {
public:
    virtual ~IAIBehaviourCore() = default;
    /// The agent the behaviour belongs to; null before Initialize.
    virtual AICore* GetCore() const = 0;
};

} // namespace VeltraFPSRuntime::AI
