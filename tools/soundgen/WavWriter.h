#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace soundgen {

/// A complete mono 16-bit PCM RIFF WAV file image: 44-byte header then little-endian samples.
/// Samples are clamped to [-1, 1] and rounded to the nearest step; NaN becomes silence.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate);

/// Writes `bytes` to `path`, creating parent folders. On failure returns false and sets `error`
/// to a message naming the file and the reason.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                    std::string& error);

} // namespace soundgen
