#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Ids;

/// Starts the advertising SDK on its first frame with the key and user of `Ids`; once the SDK reports
/// it has started, the current AdManager sets up every format.
class Initilize final : public engine::Component {
public:
    engine::Ref<::Ids> Ids;

    static void Register();

protected:
    void OnStart() override;
};
