#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace veltra::bench {

/// A component with a handful of fields of the usual kinds, references included.
class BenchPart final : public engine::Component {
public:
    float health = 100.0f;
    int ammo = 30;
    std::string title = "part";
    engine::Vector3 offset{0.0f};
    engine::Ref<engine::SceneObject> target;
    engine::Ref<BenchPart> peer;
    std::vector<float> curve;
};

/// A fresh headless engine (no window, no devices) with BenchPart registered; log echo off.
class BenchEngine {
public:
    BenchEngine();
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    void Frame() const;
};

} // namespace veltra::bench
