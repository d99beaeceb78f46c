#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine {

/// The engine's seedable random generator (one per process, reseeded by --seed).
namespace Random {
void Seed(std::uint64_t seed);
/// Uniform float in [min, max], both ends included.
float Range(float min, float max);
/// Uniform int in [min, max); returns min when max <= min.
int Range(int min, int max);
/// Uniform float in [0, 1].
float Value();
Vector2 InsideUnitCircle();
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
/// Uniform random rotation.
Quaternion Rotation();
std::uint64_t Next64();
} // namespace Random

/// A new random identifier in its 36-character text form, lower-case 8-4-4-4-12.
std::string NewGuidText();

/// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfToEven(double value);
/// Rounds numerator / denominator (denominator != 0) to the nearest integer, halves to even, exactly.
long long RoundRationalHalfToEven(long long numerator, long long denominator);

} // namespace engine
