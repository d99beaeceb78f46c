/*
 * Moves RGBA pictures between image files and memory through stb_image and stb_image_write. Both
 * directions reverse the row order, because files start at the top row and the engine's pixels at
 * the bottom one.
 */
#include "engine/render/detail/ImageFiles.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine::detail {

Result<std::unique_ptr<Texture>> LoadImageFile(const std::filesystem::path& file, const std::string& shown) {
    using TextureResult = Result<std::unique_ptr<Texture>>;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four bytes per pixel whatever the file holds, so the row size below
    // does not depend on channels. The buffer belongs to stb_image and is freed once its rows are
    // copied.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        return TextureResult::Failure(
            fmt::format("{}: not a readable image ({})", shown, stbi_failure_reason()));
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    // The file's first row is the top of the picture; textures keep the bottom row first.
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    data + static_cast<std::size_t>(y) * row, row);
    }
    stbi_image_free(data);
    auto texture = std::make_unique<Texture>();
    texture->SetName(file.stem().string());
    texture->SetPixels(width, height, std::move(pixels));
    return texture;
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // A negative width gives a huge value here, but the test below rejects it before row is used.
    // A 2 x 2 picture must bring exactly 16 bytes.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
        Log::Error(fmt::format("Renderer: no picture to write to '{}'", file.string()));
        return false;
    }
    std::vector<std::uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 lands in row 2 and row 1 stays in place.
        std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
    std::error_code error;
    if (file.has_parent_path()) {
        // The error is not examined: if the folder is still missing, the write below fails and is
        // logged.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        Log::Error(fmt::format("Renderer: could not write the PNG '{}'", file.string()));
        return false;
    }
    return true;
}

} // namespace engine::detail
