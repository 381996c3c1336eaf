// The game-theme assets folder of the toolkit tests.
#include "theme_assets.h"

#include <filesystem>

#include "png_write.h"
#include "support/fileio.h"

namespace uitest {

std::string makeGameAssets(const ovtest::TempDir& dir, int titleW, int titleH) {
    namespace fs = std::filesystem;
    const fs::path app = ov::fsPath(ovtest::fixtureDir() + "game_standin/plausible/orvanta.app");
    for (const auto& e : fs::directory_iterator(app))
        if (e.is_regular_file()) fs::copy_file(e.path(), ov::fsPath(dir.path()) / e.path().filename());
    // A zero or negative size in either dimension keeps only the copied files.
    if (titleW <= 0 || titleH <= 0) return dir.path();
    oui::Image title;
    title.w = titleW;
    title.h = titleH;
    // Every byte starts at 255, so alpha stays opaque while the loop sets only RGB.
    title.pixels.assign(size_t(titleW) * titleH * 4, 255);
    for (int y = 0; y < titleH; ++y)
        for (int x = 0; x < titleW; ++x) {
            uint8_t* p = &title.pixels[(size_t(y) * titleW + x) * 4];
            // Dark paper with light letters in the logo's area.
            const bool ink = x >= 110 && x < 238 && y >= 50 && y < 430 && ((y / 20) % 2 == 0);
            p[0] = p[1] = p[2] = ink ? 240 : 20;
        }
    // Writes title.png into dir at the requested size.
    uipictures::writePng(dir.path() + "title.png", title);
    return dir.path();
}

}  // namespace uitest
