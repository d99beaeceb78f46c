// veltra_soundgen: synthesises the game's whole sound set from code.
//   veltra_soundgen <output-dir>   writes every sound under <output-dir>
//   veltra_soundgen --list         prints each sound's relative path

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

void PrintUsage(std::FILE* stream) {
    std::fprintf(stream, "usage: veltra_soundgen <output-dir>\n"
                         "       veltra_soundgen --list\n");
}

// The listing reads only each recipe's path and renders nothing, so it needs no output folder.
int ListSounds() {
    for (const soundgen::Recipe& recipe : soundgen::Catalogue()) {
        std::printf("%s\n", recipe.path.c_str());
    }
    return 0;
}

int WriteSounds(const std::filesystem::path& outputDir) {
    // One clear message for an unusable output folder rather than one per sound.
    std::error_code ec;
    std::filesystem::create_directories(outputDir, ec);
    // An existing folder sets no error, so a repeated run gets through. The second test then makes
    // sure the path really is a folder, and the message falls back to "not a folder" when there is
    // no error code to quote.
    if (ec || !std::filesystem::is_directory(outputDir)) {
        std::fprintf(stderr, "veltra_soundgen: %s: cannot use as output folder: %s\n",
                     outputDir.string().c_str(), ec ? ec.message().c_str() : "not a folder");
        return 1;
    }
    std::size_t totalBytes = 0;
    std::size_t failures = 0;
    for (const soundgen::Recipe& recipe : soundgen::Catalogue()) {
        const soundgen::Buffer sound = soundgen::Render(recipe);
        const std::vector<std::uint8_t> bytes = soundgen::EncodeWav(sound.Samples(), sound.Rate());
        std::string error;
        // A failed write is reported and counted, and the loop moves on, so one bad file doesn't
        // stop the remaining sounds. The continue also keeps its bytes out of the total.
        if (!soundgen::WriteFileBytes(outputDir / recipe.path, bytes, error)) {
            std::fprintf(stderr, "veltra_soundgen: %s\n", error.c_str());
            ++failures;
            continue;
        }
        totalBytes += bytes.size();
        std::printf("%-32s %6.3f s  %5d Hz  %7zu bytes\n", recipe.path.c_str(), sound.Seconds(), sound.Rate(),
                    bytes.size());
    }
    // Each recipe can fail at most once, so the unsigned subtraction doesn't wrap. With 40 recipes
    // and 2 failures this prints 38 sounds and the function returns 1.
    std::printf("%zu sounds, %zu bytes in %s\n", soundgen::Catalogue().size() - failures, totalBytes,
                outputDir.string().c_str());
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string_view argument = argv[1];
    if (argument == "--list") {
        return ListSounds();
    }
    if (argument == "--help" || argument == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    // This test has to follow the known options, which start with a dash too. It stops a mistyped
    // option from becoming a folder name; a folder that does start with a dash can be given as
    // ./-name.
    if (argument.starts_with("-")) {
        std::fprintf(stderr, "veltra_soundgen: unknown option '%s'\n", argv[1]);
        PrintUsage(stderr);
        return 2;
    }
    return WriteSounds(argument);
}
