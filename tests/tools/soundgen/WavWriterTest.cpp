/*
 * Checks the WAV encoder byte by byte and then the function that puts bytes on disk. Small readers
 * rebuild numbers and tags from the encoded bytes, so the header and sample tests do not depend on
 * the host's byte order. The samples start after a 44-byte header, an offset that the header test
 * confirms and the sample test relies on. The file tests work in a folder of their own, which is
 * emptied before and removed after.
 */
#include "tools/soundgen/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Bytes are widened to unsigned before shifting; as plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::uint16_t U16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::int16_t SampleAt(const std::vector<std::uint8_t>& bytes, std::size_t index) {
    // Sample 3 sits at byte 50. The cast to a signed type brings negative values back: 0xFFFD
    // reads as -3.
    return static_cast<std::int16_t>(U16At(bytes, 44 + 2 * index));
}

std::string TagAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

TEST(SoundgenWavWriter, HeaderDescribesMono16BitPcmAtTheGivenRate) {
    struct Case {
        const char* name;
        int rate;
        std::size_t samples;
    };

    // The sizes follow from two bytes per sample: 1001 samples give 2002 data bytes and a file of
    // 2046. The empty case must still yield a complete 44-byte header.
    const Case cases[] = {{"empty", 22050, 0}, {"one sample", 22050, 1}, {"odd count at 44.1k", 44100, 1001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> samples(c.samples, 0.25f);
        const std::vector<std::uint8_t> bytes = soundgen::EncodeWav(samples, c.rate);
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(c.samples * 2);
        ASSERT_EQ(bytes.size(), 44 + dataBytes);
        EXPECT_EQ(TagAt(bytes, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, eight bytes, so 44 becomes
        // 36.
        EXPECT_EQ(U32At(bytes, 4), 36 + dataBytes);
        EXPECT_EQ(TagAt(bytes, 8), "WAVE");
        EXPECT_EQ(TagAt(bytes, 12), "fmt ");
        EXPECT_EQ(U32At(bytes, 16), 16u);
        EXPECT_EQ(U16At(bytes, 20), 1u) << "PCM";
        EXPECT_EQ(U16At(bytes, 22), 1u) << "mono";
        EXPECT_EQ(U32At(bytes, 24), static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(U32At(bytes, 28), static_cast<std::uint32_t>(c.rate) * 2) << "byte rate";
        EXPECT_EQ(U16At(bytes, 32), 2u) << "block align";
        EXPECT_EQ(U16At(bytes, 34), 16u) << "bits per sample";
        EXPECT_EQ(TagAt(bytes, 36), "data");
        EXPECT_EQ(U32At(bytes, 40), dataBytes);
    }
}

TEST(SoundgenWavWriter, SamplesAreRoundedClampedAndLittleEndian) {
    struct Case {
        const char* name;
        float input;
        std::int16_t expected;
    };

    // The scale is 32767 on both sides, so -32768 is not expected even for input far below -1.
    // Halves round away from zero: 0.5 gives 16383.5 and then 16384, while -0.0001 gives -3.2767
    // and then -3. NaN has a row of its own because comparisons with it are false, so an ordinary
    // clamp does not settle its value.
    const Case cases[] = {
        {"silence", 0.0f, 0},
        {"full scale", 1.0f, 32767},
        {"negative full scale", -1.0f, -32767},
        {"half rounds to nearest", 0.5f, 16384},
        {"negative half", -0.5f, -16384},
        {"small negative", -0.0001f, -3},
        {"over full scale clamps", 1.7f, 32767},
        {"under full scale clamps", -3.0f, -32767},
        {"infinity clamps", std::numeric_limits<float>::infinity(), 32767},
        {"NaN becomes silence", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // The inputs are encoded together in table order, so a case's index is also its sample index.
    std::vector<float> samples;
    for (const Case& c : cases) {
        samples.push_back(c.input);
    }
    const std::vector<std::uint8_t> bytes = soundgen::EncodeWav(samples, 22050);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(SampleAt(bytes, i), cases[i].expected);
    }
    // Byte order spelled out once: 16384 is 0x4000, low byte first.
    EXPECT_EQ(bytes[44 + 2 * 3], 0x00);
    EXPECT_EQ(bytes[44 + 2 * 3 + 1], 0x40);
}

class SoundgenWriteFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("veltra_soundgen_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; a missing folder is
        // not an error here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }

    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_F(SoundgenWriteFile, CreatesMissingFoldersAndWritesTheExactBytes) {
    const std::vector<std::uint8_t> bytes = soundgen::EncodeWav(std::vector<float>{0.1f, -0.2f, 0.3f}, 22050);
    const std::filesystem::path path = root / "weapons" / "deep" / "shot.wav";
    std::string error;
    ASSERT_TRUE(soundgen::WriteFileBytes(path, bytes, error)) << error;
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses make this a variable; without them it would be parsed as a function
    // declaration.
    const std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    EXPECT_EQ(read, bytes);

    // Writing again replaces the file rather than appending to it.
    const std::vector<std::uint8_t> shorter = soundgen::EncodeWav(std::vector<float>{0.5f}, 22050);
    // The second file is 46 bytes against 50 for the first, so appended data or a leftover tail
    // would show in the size.
    ASSERT_TRUE(soundgen::WriteFileBytes(path, shorter, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(path), shorter.size());
}

TEST_F(SoundgenWriteFile, FailureIsReportedWithThePath) {
    // A regular file where a folder is needed.
    const std::filesystem::path blocker = root / "blocker";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // write is tried. A file in a folder's place fails whatever the user's permissions, root
    // included.
    std::ofstream(blocker) << "not a folder";
    const std::filesystem::path path = blocker / "sound.wav";
    std::string error;
    EXPECT_FALSE(soundgen::WriteFileBytes(path, {1, 2, 3}, error));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
}

} // namespace
