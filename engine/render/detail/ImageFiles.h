#pragma once

#include "engine/core/Result.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::detail {

/// Reads a PNG (or another format stb_image knows) into a texture, rows bottom up.
Result<std::unique_ptr<Texture>> LoadImageFile(const std::filesystem::path& file, const std::string& shown);
/// Writes RGBA pixels given bottom row first (as OpenGL reads them) as a PNG, top row first.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

} // namespace engine::detail
