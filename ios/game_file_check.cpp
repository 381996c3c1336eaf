// The content check of the user's copy, through the loaders the game itself uses.
#include "ios/game_file_check.h"

#include <climits>
#include <mutex>
#include <type_traits>

#include <stb_image.h>

#include "import/content_check.h"
#include "import/dump_check.h"
#include "ios/image.h"
#include "ios/sound/caf.h"

namespace ios {

static_assert(std::is_same_v<decltype(&checkGameFile), ov::ContentCheck>, "the import's content check");

namespace {

// What the picture's header claims, before anything is allocated for it; 0
// when stb_image cannot say.
int64_t claimedPixels(const uint8_t* data, size_t size) {
    int w = 0, h = 0, channels = 0;
    if (size == 0 || size > size_t(INT_MAX) || !stbi_info_from_memory(data, int(size), &w, &h, &channels)) return 0;
    return int64_t(w) * int64_t(h);
}

bool pictureDecodes(const std::string& name, const uint8_t* data, size_t size) {
    static std::mutex large;
    std::unique_lock<std::mutex> gate(large, std::defer_lock);
    // Only a picture known to be small skips the gate: a header stb_image
    // cannot read may still be one the phone decoder takes.
    const int64_t pixels = claimedPixels(data, size);
    if (pixels <= 0 || pixels > kGatedPixels) gate.lock();
    ImageRGBA image;
    return decodeImage(data, size, name, image);
}

}  // namespace

bool checkGameFile(std::string_view name, const uint8_t* data, size_t size, std::string& reason) {
    const std::string file(name);
    if (ov::endsWithI(file, ".png")) {
        if (pictureDecodes(file, data, size)) return true;
        reason = "damaged picture";
        return false;
    }
    if (ov::endsWithI(file, ".caf")) {
        sound::CafInfo info;
        if (sound::checkCaf(data, size, info) == sound::CafStatus::Ok) return true;
        reason = "damaged sound";
        return false;
    }
    return true;
}

}  // namespace ios
