#pragma once

#include "engine/core/Component.h"

/// A marker on enemy objects of the campaign levels; it has no behaviour.
class EnemyKill final : public engine::Component {
public:
    static void Register();
};
