#pragma once

/// Registers every reflected game-layer type and its bindable operations.
void RegisterGameTypes();
