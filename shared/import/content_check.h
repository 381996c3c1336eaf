#pragma once
// The check of a file's content that a program hands to the check and the
// import: a digest proves a file only when the known digests are there, so
// without them (or for a file that differs) only decoding it the way the game
// does tells a damaged picture or sound from a usable one. The decoders belong
// to the iOS runtime, which the import may not link; each program passes its
// own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ov {

// True when the game can use the manifest file `name` with these bytes;
// false with a short reason ("damaged picture"). Called on the check's
// worker threads, several at once.
using ContentCheck = bool (*)(std::string_view name, const uint8_t* data, size_t size, std::string& reason);

}  // namespace ov
