#pragma once
// Whether the game can use a file of the user's copy, asked before the copy is
// imported: a picture must decode as the image loader decodes it, a sound must
// read as the sound engine reads it. The import's check calls it on its worker
// threads (ov::ContentCheck) for every file a known digest did not prove.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ios {

// True for a usable file, and for every file that is neither a ".png" nor a
// ".caf"; false with "damaged picture" or "damaged sound" in `reason`.
// Thread-safe. Pictures above kGatedPixels (or whose size cannot be told from
// the header) decode one at a time, so that the check's threads together hold
// at most one large picture.
bool checkGameFile(std::string_view name, const uint8_t* data, size_t size, std::string& reason);

constexpr int64_t kGatedPixels = int64_t(1024) * 1024;

}  // namespace ios
