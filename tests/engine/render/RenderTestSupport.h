#pragma once

#include "engine/core/Engine.h"
#include "tests/support/SceneFixture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace veltra::test {

/// The headless scene fixture with the render module's types and loaders registered and the screen at
/// its headless size (1280 x 720).
class RenderFixture : public SceneFixture {
protected:
    void SetUp() override;
};

/// A picture read back from a PNG, addressed from the bottom left like screen points.
struct Picture {
    int width = 0;
    int height = 0;
    /// RGBA, top row first (as stored in the file).
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width == 0 || height == 0; }

    /// The pixel at (x, y) counted from the bottom left; {0,0,0,0} outside.
    std::array<int, 4> At(int x, int y) const;
    /// How many distinct colours the picture holds.
    std::size_t DistinctColours() const;
};

Picture ReadPng(const std::filesystem::path& file);

/// Largest difference of the r, g, b channels from the expected 0-255 values.
int ColourDistance(const std::array<int, 4>& pixel, int r, int g, int b);

/// A render fixture with a real OpenGL context through SDL's offscreen driver: the render system is
/// added to the engine, so Step() draws frames.
class OffscreenRenderFixture : public RenderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Whether the context came up (tests skip themselves otherwise).
    bool HasContext() const { return system != nullptr; }

    /// Creates the render system; `gles` asks for an OpenGL ES 3.0 context.
    void StartRenderer(bool gles);
    void StopRenderer();

    /// Where pictures go: VELTRA_RENDER_TEST_OUTPUT when set (to keep them), else the test's own folder.
    std::filesystem::path OutputDir() const;

private:
    std::shared_ptr<engine::EngineSystem> system;
};

} // namespace veltra::test
