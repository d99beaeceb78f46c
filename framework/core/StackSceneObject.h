#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/core/SerializableStack.h"

namespace VeltraFPSRuntime::Serialization::Collections {

/// A saved stack of scene objects: the idle copies of a pool container.
class StackSceneObject final : public SerializableStack<engine::Ref<engine::SceneObject>> {
public:
    using SerializableStack::SerializableStack;
};

} // namespace VeltraFPSRuntime::Serialization::Collections
