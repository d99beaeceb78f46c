#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"

#include <string>
#include <vector>

namespace engine {
class Prefab;
}

namespace VeltraFPSRuntime::AI {
class AIHealth;
}

namespace modes::test {

/// A headless scene with a walkable floor (navigation mesh built) for the mode components, and helpers
/// to make the pieces a mode scene wires together.
class ModeFixture : public veltra::test::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// An inactive object (a hidden panel, an ally waiting to be switched on).
    engine::SceneObject* Hidden(const std::string& name);
    /// An object carrying a text element.
    engine::Ref<engine::Text> MakeText(const std::string& name);
    /// An empty object at `position` (a spawn point, a slot).
    engine::SceneObject* Marker(const std::string& name, const engine::Vector3& position);

    /// A soldier template under assets/prefabs/.
    static engine::Prefab* Template(const std::string& path);

    /// The live agent health components of the active scene whose objects are named `name`.
    std::vector<VeltraFPSRuntime::AI::AIHealth*> Soldiers(const std::string& name, bool aliveOnly = true);
    /// Kills a soldier through its health, as a weapon hit does.
    static void Kill(VeltraFPSRuntime::AI::AIHealth& soldier);

    /// Whether any captured log line of `level` contains `part`.
    static bool Logged(const std::string& part, const std::string& level);
};

} // namespace modes::test
