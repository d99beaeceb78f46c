#pragma once

/// Registers the free, wave and team-deathmatch mode components.
void RegisterModeTypes();
