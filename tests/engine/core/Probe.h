#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::test {

/// What probes and routines saw, one line per event: "<frame> <who>.<what>", frames counted from the
/// last Clear(). Routine tests also tag lines with the phase the frame was in (see SetPhase).
class HookLog {
public:
    /// Empties the log and counts frames from the current one.
    static void Clear();
    static void Add(std::string_view who, std::string_view what);
    static const std::vector<std::string>& Lines();
    /// Frames since the last Clear().
    static long long Frame();
    /// The lines recorded in `frame` (relative), in order.
    static std::vector<std::string> LinesOfFrame(long long frame);
};

/// A component that records every lifecycle hook in the HookLog as "<frame> <object>.<hook>" and runs
/// an optional action from the test inside each hook.
class Probe : public engine::Component {
public:
    /// Takes the label AddProbe is adding it with.
    Probe();

    /// Added to the object's name in the log when several probes share an object.
    std::string label;
    /// Set to false to keep the hooks out of the log (actions still run).
    bool recordHooks = true;

    std::function<void(Probe&)> onCreate;
    std::function<void(Probe&)> onEnable;
    std::function<void(Probe&)> onDisable;
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onFixedStep;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onLateUpdate;
    std::function<void(Probe&)> onDestroy;

    /// "<object>" or "<object>:<label>".
    std::string Who() const;
    void Record(std::string_view what) const;

    /// A registered operation without argument (records "ping").
    void Ping() { Record("ping"); }

protected:
    void OnCreate() override { Run("create", onCreate); }

    void OnEnable() override { Run("enable", onEnable); }

    void OnDisable() override { Run("disable", onDisable); }

    void OnStart() override { Run("start", onStart); }

    void OnFixedStep() override { Run("fixed", onFixedStep); }

    void OnUpdate() override { Run("update", onUpdate); }

    void OnLateUpdate() override { Run("late", onLateUpdate); }

    void OnDestroy() override { Run("destroy", onDestroy); }

private:
    void Run(std::string_view hook, const std::function<void(Probe&)>& action);
};

/// Registers Probe as "CoreTestProbe" (field "label", operation "Ping"); safe to call again.
void RegisterProbe();

/// The label the next Probe constructed takes (then cleared); used by AddProbe.
void SetNextProbeLabel(std::string label);

/// Adds a probe (or a component derived from it) whose hooks are recorded under `label` from its very
/// first hook: on an active object the creation and enable hooks run inside the add.
template <typename T = Probe> T* AddProbe(engine::SceneObject& object, std::string label = {}) {
    SetNextProbeLabel(std::move(label));
    T* probe = object.AddComponent<T>();
    SetNextProbeLabel({});
    return probe;
}

} // namespace veltra::test
