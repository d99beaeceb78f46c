/*
 * Gathers the type registrations of the engine's modules into one call and runs them in a fixed
 * order, data types first and UI types last. A module's types are registered by this call only if
 * a line here reaches them.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/Audio.h"
#include "engine/data/DataFiles.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Ui.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterDataTypes();
    TerrainData::Register();
    Terrain::Register();
    LevelGeometry::Register();
    AnimationCurve::Register();
    RegisterAnimationTypes();
    RegisterNavigationTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
}

} // namespace engine
