#include "tests/engine/render/RenderTestSupport.h"

#include "engine/core/Screen.h"
#include "engine/render/Render.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <stb_image.h>

#include <cstdlib>
#include <dlfcn.h>
#include <set>
#include <string>

namespace veltra::test {
namespace {

/// Mesa's software driver keeps a few hundred bytes for the process; when the driver module is
/// unloaded with the last context, the leak checker sees them as lost without a stack it can name.
/// Keeping the module loaded keeps them reachable, so sanitizer runs check the renderer's own memory.
void KeepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool kept = [] {
        std::vector<std::string> folders;
        if (const char* path = std::getenv("LIBGL_DRIVERS_PATH")) {
            folders.emplace_back(path);
        }
        folders.emplace_back("/usr/lib/x86_64-linux-gnu/dri");
        folders.emplace_back("/usr/lib/dri");
        for (const std::string& folder : folders) {
            if (dlopen((folder + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr) {
                return true;
            }
        }
        return false;
    }();
    (void)kept;
#endif
}

} // namespace

void RenderFixture::SetUp() {
    SceneFixture::SetUp();
    engine::RegisterRenderTypes();
    engine::Screen::SetSize(1280, 720);
}

std::array<int, 4> Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const std::size_t index = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[index], rgba[index + 1], rgba[index + 2], rgba[index + 3]};
}

std::size_t Picture::DistinctColours() const {
    std::set<std::uint32_t> colours;
    for (std::size_t index = 0; index + 3 < rgba.size(); index += 4) {
        colours.insert(static_cast<std::uint32_t>(rgba[index]) << 16 |
                       static_cast<std::uint32_t>(rgba[index + 1]) << 8 | rgba[index + 2]);
    }
    return colours.size();
}

Picture ReadPng(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (data == nullptr) {
        picture.width = picture.height = 0;
        return picture;
    }
    picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

int ColourDistance(const std::array<int, 4>& pixel, int r, int g, int b) {
    return std::max({std::abs(pixel[0] - r), std::abs(pixel[1] - g), std::abs(pixel[2] - b)});
}

void OffscreenRenderFixture::SetUp() {
    RenderFixture::SetUp();
    KeepDriverLoaded();
    // The renderer's window comes from SDL's offscreen driver: a real context, no display needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

void OffscreenRenderFixture::TearDown() {
    StopRenderer();
    RenderFixture::TearDown();
}

std::filesystem::path OffscreenRenderFixture::OutputDir() const {
    const char* kept = std::getenv("VELTRA_RENDER_TEST_OUTPUT");
    if (kept == nullptr || kept[0] == '\0') {
        return DataDir();
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(kept) / test->name();
    std::filesystem::create_directories(folder);
    return folder;
}

void OffscreenRenderFixture::StartRenderer(bool gles) {
    StopRenderer();
    if (gles) {
        engine::WindowOptions options;
        options.videoDriver = "offscreen";
        options.hidden = true;
        options.gles = true;
        options.vsync = false;
        if (!engine::Window::Open("Veltra test", engine::Screen::Width(), engine::Screen::Height(),
                                  options)) {
            return;
        }
    }
    auto created = engine::CreateRenderSystem(engine::RenderMode::Offscreen);
    if (!engine::Render::IsAvailable()) {
        engine::Window::Close();
        return;
    }
    system = created;
    engine::Engine::AddSystem(system);
}

void OffscreenRenderFixture::StopRenderer() {
    if (system == nullptr) {
        return;
    }
    engine::Engine::RemoveSystem(system.get());
    system.reset();
    // A context opened here for the ES variant belongs to the test, not the render system.
    engine::Window::Close();
}

} // namespace veltra::test
