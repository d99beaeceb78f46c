#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/data/Value.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace VeltraFPSRuntime {
class FPCController;
}

namespace veltra {

/// A scripted run: at frame numbers, key and axis changes, interface clicks, touches (at screen pixels
/// or at the centre of an interface element by path), calls of
/// registered operations on objects by path, named snapshots (of every object, or with "only" of the
/// objects at and below listed paths), and aiming: from an "aim" step on, a
/// scripted finger swipes the player's look toward the object at that path every frame, until an
/// "aim" step with an empty path or until the object is gone.
class Scenario {
public:
    /// Reads and checks a scenario file; every malformed step is reported with its index.
    static engine::Result<Scenario> Load(const std::filesystem::path& file);

    /// Applies the steps of `frame` (before that frame runs). Steps naming a missing object, key or
    /// operation are logged as errors with their frame, and the run goes on.
    void Apply(long long frame);

    /// Snapshots recorded so far, by name.
    const std::map<std::string, engine::Value>& Snapshots() const { return snapshots; }

    long long LastFrame() const;

private:
    struct Step {
        long long frame = 0;
        engine::Value action;
    };

    void Run(const Step& step);
    /// One frame of aiming: moves the look finger by what turns the player's desired view toward the
    /// aim target, lifting it when there is nothing to aim at.
    void Aim(long long frame);
    void LiftAimFinger();

    std::vector<Step> steps;
    std::string aimPath;
    /// The player whose look the aim turns, found once it is alive.
    engine::Ref<VeltraFPSRuntime::FPCController> aimPlayer;
    bool aimFingerDown = false;
    engine::Vector2 aimFingerAt{0.0f, 0.0f};
    std::size_t next = 0;
    std::map<std::string, engine::Value> snapshots;
};

} // namespace veltra
