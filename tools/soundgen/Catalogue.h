#pragma once

#include "tools/soundgen/Recipe.h"

#include <vector>

namespace soundgen {

/// Every sound of the game's set, in a fixed order (the order --list prints).
const std::vector<Recipe>& Catalogue();

// The groups the catalogue is made of, one source file each.
std::vector<Recipe> WeaponSounds();
std::vector<Recipe> FootstepSounds();
std::vector<Recipe> PlayerSounds();
std::vector<Recipe> GrenadeSounds();
std::vector<Recipe> ImpactSounds();
std::vector<Recipe> InterfaceSounds();

} // namespace soundgen
