#pragma once

#include "engine/core/Component.h"

namespace engine {

/// The ears of the scene: 3D sources are heard from its scene object's position and facing. With
/// several enabled, the one enabled last is used; with none, the listener sits at the origin facing +z.
class AudioListener final : public Component {
public:
    ~AudioListener() override;

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
