/*
 * Checks the complete sound catalogue against the list of paths the game loads and against limits
 * on level, length and total size. Most checks read one shared rendering, made on first use and
 * kept unchanged afterwards. The repeatability test renders the recipes afresh in reverse and
 * compares the results with that shared set. Levels are partly judged from the recipes alone,
 * which is sound because another test ties the rendered peak to the recipe's figure.
 */
#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The paths the game loads; renaming or dropping one breaks it.
const std::vector<std::string> kGamePaths = {
    "weapons/fire_pistol.wav",  "weapons/fire_smg.wav",
    "weapons/fire_rifle.wav",   "weapons/fire_machinegun.wav",
    "weapons/fire_shotgun.wav", "weapons/fire_sniper.wav",
    "weapons/dry_fire.wav",     "weapons/mag_out.wav",
    "weapons/mag_in.wav",       "weapons/bolt.wav",
    "weapons/shell_drop_1.wav", "weapons/shell_drop_2.wav",
    "weapons/shell_drop_3.wav", "footsteps/concrete_1.wav",
    "footsteps/concrete_2.wav", "footsteps/concrete_3.wav",
    "footsteps/concrete_4.wav", "footsteps/metal_1.wav",
    "footsteps/metal_2.wav",    "footsteps/metal_3.wav",
    "footsteps/metal_4.wav",    "footsteps/wood_1.wav",
    "footsteps/wood_2.wav",     "footsteps/wood_3.wav",
    "footsteps/wood_4.wav",     "footsteps/grass_1.wav",
    "footsteps/grass_2.wav",    "footsteps/grass_3.wav",
    "footsteps/grass_4.wav",    "footsteps/dirt_1.wav",
    "footsteps/dirt_2.wav",     "footsteps/dirt_3.wav",
    "footsteps/dirt_4.wav",     "player/jump.wav",
    "player/land.wav",          "player/hurt_1.wav",
    "player/hurt_2.wav",        "player/death.wav",
    "player/heartbeat.wav",     "grenade/pin.wav",
    "grenade/bounce.wav",       "grenade/explosion.wav",
    "impacts/concrete.wav",     "impacts/metal.wav",
    "impacts/wood.wav",         "impacts/dirt.wav",
    "impacts/flesh.wav",        "impacts/glass.wav",
    "impacts/water.wav",        "ui/click.wav",
    "loot/pickup.wav",          "ambient/menu_loop.wav",
};

// Rendering the whole set takes a moment; the checks below share one rendering.
const std::map<std::string, soundgen::Buffer>& RenderedSet() {
    // The static is filled on the first call, so whichever test asks first pays for the rendering.
    // A repeated path would keep its first sound here; the path list test is what catches
    // duplicates.
    static const std::map<std::string, soundgen::Buffer> rendered = [] {
        std::map<std::string, soundgen::Buffer> all;
        for (const soundgen::Recipe& recipe : soundgen::Catalogue()) {
            all.emplace(recipe.path, soundgen::Render(recipe));
        }
        return all;
    }();
    return rendered;
}

const soundgen::Recipe& RecipeFor(const std::string& path) {
    const auto& catalogue = soundgen::Catalogue();
    // The path must be one the catalogue holds. The reference stays valid because the catalogue is
    // a static list.
    return *std::find_if(catalogue.begin(), catalogue.end(),
                         [&](const soundgen::Recipe& r) { return r.path == path; });
}

TEST(SoundgenSoundSet, HoldsExactlyTheSoundsTheGameLoads) {
    // A multiset ignores catalogue order but counts copies, so a path listed twice fails just as a
    // missing or extra one does.
    std::multiset<std::string> listed;
    for (const soundgen::Recipe& recipe : soundgen::Catalogue()) {
        listed.insert(recipe.path);
    }
    EXPECT_EQ(listed, std::multiset<std::string>(kGamePaths.begin(), kGamePaths.end()));
}

TEST(SoundgenSoundSet, EverySoundIsFiniteAtItsPeakLevelAndPlausiblyLong) {
    std::size_t totalBytes = 0;
    for (const soundgen::Recipe& recipe : soundgen::Catalogue()) {
        SCOPED_TRACE(recipe.path);
        const soundgen::Buffer& sound = RenderedSet().at(recipe.path);
        ASSERT_TRUE(recipe.sampleRate == 22050 || recipe.sampleRate == 44100);
        EXPECT_EQ(sound.Rate(), recipe.sampleRate);
        // Each sample is tested because Peak cannot reveal a NaN: std::max(peak, NaN) keeps the
        // old peak.
        EXPECT_TRUE(std::all_of(sound.Samples().begin(), sound.Samples().end(),
                                [](float x) { return std::isfinite(x); }));
        EXPECT_LT(recipe.peakDb, 0.0) << "peaks below full scale, so nothing clips";
        // Decibels are relative to a full scale of 1, so a peak of 0.5 reads as about -6.02 dB.
        EXPECT_NEAR(20.0 * std::log10(sound.Peak()), recipe.peakDb, 0.01);
        EXPECT_GE(sound.Seconds(), 0.03);
        EXPECT_LE(sound.Seconds(), 10.0);
        // Loops are exempt because they run on from their own end and need not rest at either
        // edge. For the others the limits scale with the peak: at a peak of 0.5 the first sample
        // must stay below 0.025 and the last below 0.005.
        if (!recipe.loops) {
            // Starts and ends at rest: no click when the sound starts or is cut off.
            const float peak = sound.Peak();
            EXPECT_LT(std::fabs(sound[0]), 0.05f * peak);
            EXPECT_LT(std::fabs(sound[sound.Size() - 1]), 0.01f * peak);
        }
        totalBytes += soundgen::EncodeWav(sound.Samples(), sound.Rate()).size();
    }
    EXPECT_LT(totalBytes, 3u * 1024 * 1024) << "the set has to stay small for a mobile download";
}

TEST(SoundgenSoundSet, FireSoundsAreTheLoudestAndEachWeaponDiffers) {
    const auto fire = {"pistol", "smg", "rifle", "machinegun", "shotgun", "sniper"};
    std::set<long> lengths;
    for (const char* weapon : fire) {
        const std::string path = std::string("weapons/fire_") + weapon + ".wav";
        SCOPED_TRACE(path);
        // A difference of 6 dB is about twice the amplitude.
        EXPECT_GE(RecipeFor(path).peakDb, RecipeFor("footsteps/concrete_1.wav").peakDb + 6.0);
        EXPECT_GE(RecipeFor(path).peakDb, RecipeFor("ui/click.wav").peakDb + 6.0);
        // Lengths are compared in whole hundredths of a second, so 0.296 s and 0.304 s both become
        // 30 and count as the same. The set drops such repeats and its size then falls short of
        // the number of weapons.
        lengths.insert(std::lround(RenderedSet().at(path).Seconds() * 100.0));
    }
    EXPECT_EQ(lengths.size(), fire.size()) << "every weapon has its own length";
    EXPECT_LE(RecipeFor("ambient/menu_loop.wav").peakDb, -18.0) << "the menu bed stays in the background";
}

TEST(SoundgenSoundSet, RenderingIsByteIdenticalAndIndependentOfOrder) {
    // Render in reverse: each sound's randomness must come from its own seed, not from what ran before.
    const auto& catalogue = soundgen::Catalogue();
    for (auto recipe = catalogue.rbegin(); recipe != catalogue.rend(); ++recipe) {
        SCOPED_TRACE(recipe->path);
        const soundgen::Buffer again = soundgen::Render(*recipe);
        const soundgen::Buffer& first = RenderedSet().at(recipe->path);
        // Comparing encoded files checks the bytes that would be stored; a float difference too
        // small to change a 16-bit sample does not count.
        EXPECT_EQ(soundgen::EncodeWav(again.Samples(), again.Rate()),
                  soundgen::EncodeWav(first.Samples(), first.Rate()));
    }
}

TEST(SoundgenSoundSet, LoopsJoinEndToStartWithoutAJump) {
    for (const soundgen::Recipe& recipe : soundgen::Catalogue()) {
        if (!recipe.loops) {
            continue;
        }
        SCOPED_TRACE(recipe.path);
        const soundgen::Buffer& sound = RenderedSet().at(recipe.path);
        // Played as a loop, the samples around the wrap must bend no more sharply than the sound does
        // elsewhere: a jump there shows up as a spike in the second difference.
        const std::size_t n = sound.Size();
        const auto bend = [&](std::size_t i) {
            // The second difference is zero on a straight line and large at a jump. Indices wrap,
            // so with 1000 samples the neighbours of sample 0 are 1 and 999; adding n before
            // subtracting 1 keeps the unsigned index from underflowing.
            return std::fabs(sound[(i + 1) % n] - 2.0f * sound[i] + sound[(i + n - 1) % n]);
        };
        std::vector<float> bends;
        for (std::size_t i = 0; i < n; ++i) {
            bends.push_back(bend(i));
        }
        std::sort(bends.begin(), bends.end());
        // This is the 99th percentile: with 1000 samples it is entry 990 of the sorted bends,
        // which a few extreme bends cannot raise much. Multiplying before dividing matters, as 99
        // / 100 alone is 0 in integers.
        const float typicalSharpBend = bends[n * 99 / 100];
        // The seam lies between the last and the first sample, so these two bends are the ones
        // that reach across it.
        EXPECT_LE(bend(n - 1), typicalSharpBend);
        EXPECT_LE(bend(0), typicalSharpBend);
    }
}

} // namespace
