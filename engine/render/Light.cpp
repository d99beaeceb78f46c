/*
 * Finds the main light by scanning the scene on each call; nothing is cached, so enabling or
 * disabling a light shows at the next call.
 */
#include "engine/render/Light.h"

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

Light* Light::Main() {
    for (Light* light : FindObjectsOfType<Light>()) {
        if (light->IsEnabled()) {
            return light;
        }
    }
    return nullptr;
}

Vector3 Light::GetDirection() const {
    return GetTransform().Forward();
}

void Light::Register() {
    TypeBuilder<Light>("Light")
        .Base<Component>()
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

} // namespace engine
