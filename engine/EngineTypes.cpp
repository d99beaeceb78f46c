#include "engine/EngineTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/data/DataFiles.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterDataTypes();
    TerrainData::Register();
    Terrain::Register();
    LevelGeometry::Register();
    AnimationCurve::Register();
    RegisterAnimationTypes();
    RegisterNavigationTypes();
}

} // namespace engine
