/*
 * Builds both handle images in memory, then writes them as PNG files into a Sprites/Handles folder
 * that it creates if needed. The exit status is 2 for wrong usage, 1 for a folder or write failure
 * and 0 on success.
 */
#include "tools/spritegen/HandleSprites.h"

#include <stb_image_write.h>

#include <filesystem>
#include <iostream>

// Writes the joystick handle sprites under the assets folder given as the only argument.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: veltra_spritegen ASSETS_DIR\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sprites" / "Handles";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << folder.string() << ": cannot create the folder: " << error.message() << "\n";
        return 1;
    }
    constexpr int kSize = 256;

    const struct {
        const char* file;
        veltra::spritegen::Image image;
    } sprites[] = {
        {"Handle_Outline.png", veltra::spritegen::MakeRing(kSize, 14.0f)},
        {"Handle_Plain.png", veltra::spritegen::MakeDisc(kSize)},
    };

    for (const auto& sprite : sprites) {
        const std::string path = (folder / sprite.file).string();
        // The last argument is the row stride in bytes: 256 pixels of 4 channels make 1024, with
        // no padding between rows. A zero result means failure and ends the run, leaving any
        // sprite already written in place.
        if (stbi_write_png(path.c_str(), sprite.image.size, sprite.image.size, 4, sprite.image.rgba.data(),
                           sprite.image.size * 4) == 0) {
            std::cerr << path << ": cannot write the PNG file\n";
            return 1;
        }
        std::cout << "wrote " << path << "\n";
    }
    return 0;
}
