#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace veltra::bench {

/// The scenes the physics benchmarks build twice, once through the engine and once on bare Bullet, so the
/// two figures differ only by the engine's layer.
struct BoxLayout {
    engine::Vector3 center;
    engine::Vector3 size;
};

struct RayLayout {
    engine::Vector3 origin;
    engine::Vector3 direction;
};

struct BallLayout {
    engine::Vector3 position;
    engine::Vector3 velocity;
};

inline constexpr float kRayLength = 100.0f;
inline constexpr float kStep = 1.0f / 60.0f;
/// The level: a 60 m floor (top at y = 0) and 500 boxes scattered over it.
std::vector<BoxLayout> LevelBoxes();
/// 1024 rays from head height in every horizontal direction, slightly downwards.
std::vector<RayLayout> LevelRays();
/// Up to 100 movers' feet on the level floor, each clear of the boxes.
std::vector<engine::Vector3> MoverStarts();
/// Where mover `index` walks: a fixed heading at 4 m/s.
engine::Vector3 MoverVelocity(int index);
/// 200 crates resting on the floor (0.5 m cubes in a grid).
std::vector<BoxLayout> RestingCrates();
/// 20 balls (radius 0.3, no gravity, perfectly bouncy) flying inside a walled 20 m pen.
std::vector<BallLayout> FlyingBalls();
/// The pen's four walls and its roof.
std::vector<BoxLayout> PenWalls();

} // namespace veltra::bench
