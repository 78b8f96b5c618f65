// Rasterises the game's SVG art to PNG at build time, with the same SVG loader the game uses,
// so the pictures look exactly as they would if loaded at run time and the first frame does not
// pay for parsing and rasterising them.
//
//   nc_art_raster ASSET_ART_DIR CACHE_DIR
//
// Writes CACHE_DIR/<path>.png for every ASSET_ART_DIR/<path>.svg whose PNG is missing or older;
// each PNG is written beside and renamed into place. Exit 1 when any picture failed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nc_art_raster ASSET_ART_DIR CACHE_DIR\n");
        return 2;
    }
    const fs::path from = argv[1], to = argv[2];
    int written = 0, failed = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(from, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        const fs::path out = to / fs::relative(entry.path(), from).replace_extension(".png");
        if (fs::exists(out) && fs::last_write_time(out) >= fs::last_write_time(entry.path())) continue;
        fs::create_directories(out.parent_path(), ec);
        SDL_Surface* picture = IMG_Load(entry.path().c_str());
        const fs::path partial = out.string() + ".part";
        if (!picture || IMG_SavePNG(picture, partial.c_str()) != 0) {
            std::fprintf(stderr, "nc_art_raster: %s: %s\n", entry.path().c_str(), IMG_GetError());
            ++failed;
        } else {
            fs::rename(partial, out, ec);
            if (ec) {
                std::fprintf(stderr, "nc_art_raster: %s: %s\n", out.c_str(), ec.message().c_str());
                ++failed;
            } else {
                ++written;
            }
        }
        if (picture) SDL_FreeSurface(picture);
    }
    if (ec) {
        std::fprintf(stderr, "nc_art_raster: %s: %s\n", from.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("nc_art_raster: %d pictures rasterised into %s\n", written, to.c_str());
    return failed ? 1 : 0;
}
