/*
 * Registers the effect base type with reflection, adding no fields.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/data/Reflection.h"

namespace engine {

void BaseMeshEffect::Register() {
    TypeBuilder<BaseMeshEffect>("BaseMeshEffect").Base<Component>();
}

} // namespace engine
