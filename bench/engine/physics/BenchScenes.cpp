/*
 * Makes the layouts for the physics benchmarks as plain lists of positions, sizes and velocities,
 * without creating a scene object. Functions that need scattered values each start a generator
 * from the same seed, so calling them again, or in another order, does not change their lists.
 * MoverStarts tests its grid against the boxes LevelBoxes returns, so its points suit only a level
 * built from that list.
 */
#include "bench/engine/physics/BenchScenes.h"

#include <cmath>
#include <cstdint>

namespace veltra::bench {

namespace {

/// A small deterministic generator so every run builds the same scenes.
class Lcg {
public:
    float Next() {
        // The 64-bit product wraps by design. The top 24 bits are used because the low bits of
        // such a generator repeat after short periods, and 24 bits fit a float exactly: the
        // largest result is 0xffffff / 0x1000000, just below 1.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((state >> 40) & 0xffffff) / static_cast<float>(0x1000000);
    }

    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint64_t state = 12345;
};

} // namespace

std::vector<BoxLayout> LevelBoxes() {
    Lcg random;
    std::vector<BoxLayout> boxes;
    for (int i = 0; i < 500; ++i) {
        const engine::Vector3 size(random.Range(0.5f, 3.0f), random.Range(0.5f, 4.0f),
                                   random.Range(0.5f, 3.0f));
        // Half the height as y stands the box on the floor: a size.y of 3 gives a centre at 1.5.
        // With a centre at most 28 out and a half width of at most 1.5, the box ends by 29.5,
        // inside the floor's edge at 30.
        boxes.push_back({{random.Range(-28.0f, 28.0f), size.y * 0.5f, random.Range(-28.0f, 28.0f)}, size});
    }
    return boxes;
}

std::vector<RayLayout> LevelRays() {
    Lcg random;
    std::vector<RayLayout> rays;
    for (int i = 0; i < 1024; ++i) {
        const float heading = random.Range(0.0f, 2.0f * engine::kPi);
        // The slope is drawn before normalising, so rays run from about 17 degrees down to about 3
        // degrees up.
        const engine::Vector3 direction =
            glm::normalize(engine::Vector3(std::sin(heading), random.Range(-0.3f, 0.05f), std::cos(heading)));
        rays.push_back({{random.Range(-25.0f, 25.0f), 1.6f, random.Range(-25.0f, 25.0f)}, direction});
    }
    return rays;
}

std::vector<engine::Vector3> MoverStarts() {
    // Grid points whose capsule (radius 0.5) is clear of every box.
    const std::vector<BoxLayout> boxes = LevelBoxes();
    std::vector<engine::Vector3> starts;
    // The grid spans -27.3 to 27.3 on both axes. Both loops test the count, so the scan ends at
    // the hundredth point.
    for (int x = 0; x < 40 && starts.size() < 100; ++x) {
        for (int z = 0; z < 40 && starts.size() < 100; ++z) {
            const engine::Vector3 point(-27.3f + 1.4f * static_cast<float>(x), 0.0f,
                                        -27.3f + 1.4f * static_cast<float>(z));
            bool clear = true;
            for (const BoxLayout& box : boxes) {
                // Distance from the point to the box's faces on each axis, negative within them.
                // More than 0.6 on x or z is enough to be clear: for a box 2 wide centred on x =
                // 0, a point at x = 1.7 has a gap of 0.7 and passes, while one at 1.5 must pass on
                // z.
                const engine::Vector3 gap = glm::abs(point - box.center) - box.size * 0.5f;
                clear = clear && (gap.x > 0.6f || gap.z > 0.6f);
            }
            if (clear) {
                starts.push_back(point);
            }
        }
    }
    return starts;
}

engine::Vector3 MoverVelocity(int index) {
    // Each index turns about 137.5 degrees from the one before, which spreads the movers' headings
    // around the circle.
    const float heading = static_cast<float>(index) * 2.399963f;
    return engine::Vector3(std::sin(heading), 0.0f, std::cos(heading)) * 4.0f;
}

std::vector<BoxLayout> RestingCrates() {
    std::vector<BoxLayout> crates;
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 10; ++z) {
            // The rows run from z = 15 to 28.5, well away from the pen, which ends at z = 1, so
            // the balls do not reach the crates.
            crates.push_back(
                {{-19.0f + 2.0f * static_cast<float>(x), 0.25f, 15.0f + 1.5f * static_cast<float>(z)},
                 {0.5f, 0.5f, 0.5f}});
        }
    }
    return crates;
}

std::vector<BallLayout> FlyingBalls() {
    Lcg random;
    std::vector<BallLayout> balls;
    for (int i = 0; i < 20; ++i) {
        const engine::Vector3 velocity(random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f),
                                       random.Range(-5.0f, 5.0f));
        balls.push_back(
            {{random.Range(-8.0f, 8.0f), random.Range(1.0f, 8.0f), random.Range(-18.0f, -2.0f)}, velocity});
    }
    return balls;
}

std::vector<BoxLayout> PenWalls() {
    // The inner faces lie at x = -10 and 10, z = -20 and 0, and y = 10. The end walls are 22 wide
    // so that they also close the corners; the level floor serves as the bottom.
    return {{{-10.5f, 5.0f, -10.0f}, {1.0f, 10.0f, 20.0f}},
            {{10.5f, 5.0f, -10.0f}, {1.0f, 10.0f, 20.0f}},
            {{0.0f, 5.0f, -20.5f}, {22.0f, 10.0f, 1.0f}},
            {{0.0f, 5.0f, 0.5f}, {22.0f, 10.0f, 1.0f}},
            {{0.0f, 10.5f, -10.0f}, {22.0f, 1.0f, 22.0f}}};
}

} // namespace veltra::bench
