#include "engine/EngineTypes.h"

#include "engine/data/DataFiles.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterDataTypes();
    TerrainData::Register();
    Terrain::Register();
}

} // namespace engine
