/*
 * Joins the sound groups into one list, built on the first call and shared by reference
 * afterwards; the order of the groups here fixes the order of the entries.
 */
#include "tools/soundgen/Catalogue.h"

#include <iterator>

namespace soundgen {

const std::vector<Recipe>& Catalogue() {
    static const std::vector<Recipe> recipes = [] {
        std::vector<Recipe> all;
        for (auto group :
             {WeaponSounds, FootstepSounds, PlayerSounds, GrenadeSounds, ImpactSounds, InterfaceSounds}) {
            std::vector<Recipe> part = group();
            all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        }
        return all;
    }();
    return recipes;
}

} // namespace soundgen
