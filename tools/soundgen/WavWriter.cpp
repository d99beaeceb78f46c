/*
 * Turns float samples into the bytes of a WAV file and writes bytes to disk, as two independent
 * steps. EncodeWav appends the header fields and then the samples to one vector in file order,
 * through small helpers that fix the byte order whatever the host uses. WriteFileBytes knows
 * nothing of the format.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace soundgen {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kBytesPerFrame = kChannels * kBitsPerSample / 8;

// The array size admits a four-character literal, whose terminating zero is left out.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The low half goes first: 22050, or 0x5622, becomes 22 56 00 00.
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

std::int16_t Quantise(float sample) {
    // NaN has to be caught before the clamp, which would let it through to lround, where the
    // result is unspecified.
    if (std::isnan(sample)) {
        return 0;
    }
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    // Scaling by 32767 keeps both polarities symmetric: -1 becomes -32767, and 0.5 becomes 16384.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

} // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerFrame);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 100 samples take 200 data bytes,
    // so it holds 236 in a file of 244.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kPcmFormat);
    PutU16(out, kChannels);
    PutU32(out, rate);
    PutU32(out, rate * kBytesPerFrame);
    PutU16(out, static_cast<std::uint16_t>(kBytesPerFrame));
    PutU16(out, kBitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const float sample : samples) {
        // The cast keeps the two's-complement bits, so -1 is stored as FF FF.
        PutU16(out, static_cast<std::uint16_t>(Quantise(sample)));
    }
    return out;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        // The error code is tested because the call also returns false when the folder already
        // exists.
        if (ec) {
            error = path.parent_path().string() + ": cannot create folder: " + ec.message();
            return false;
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path.string() + ": cannot open for writing: " + std::strerror(errno);
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show up only here; the check
    // after it covers both the write and the close.
    file.close();
    if (!file) {
        error = path.string() + ": write failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace soundgen
