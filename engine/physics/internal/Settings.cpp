/*
 * Hands out one shared settings object, built on first use.
 */
#include "engine/physics/internal/Settings.h"

namespace engine::bullet {

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

} // namespace engine::bullet
