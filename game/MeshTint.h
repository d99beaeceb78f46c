#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Gives the renderer on its object its own copy of its material in `color`, so primitives sharing
/// one material can be told apart (the parts of the shop's weapon models).
class MeshTint final : public engine::Component {
public:
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    static void Register();

protected:
    void OnCreate() override;
};
