#pragma once
// The save's JSON export as pure functions over bytes: one schema walk serves
// both directions, so export and import cannot disagree about a field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ov::save_json {

// The largest file the import reads: an export has about 7.5 KB (twice that
// re-indented or saved as UTF-16), so this leaves room for hand edits, and the
// heaviest text it allows parses in a few milliseconds, well within a frame
// of the launcher's UI thread, which runs the import.
constexpr size_t kMaxImportBytes = 64 << 10;

// The export text of a 676-byte image (any content, valid or not), ending in a line feed.
std::string exportText(const std::vector<uint8_t>& image);

// Turns the bytes of a picked file into a save image: a JSON export when its
// first significant byte is '{' (unless it is exactly 676 bytes and no JSON
// object, which makes it a raw save), else a raw 676-byte save. False with one
// sentence when the file is neither; UTF-16 text and JSON that is no object
// are told apart from a raw save of the wrong size. A text with more members
// or deeper nesting than an export could have is refused before it is built,
// so the work stays linear in the file's size. The image is not checked
// against the save rules here.
bool decodeFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, std::string* error);

// Puts every innermost array and object of a pretty-printed JSON text on one line.
std::string joinInnermost(const std::string& pretty);

// The float's bits, reading a hex pattern the way strtoull(base 16) does; false
// for an empty text, trailing characters or a value above 0xFFFFFFFF.
bool parseBits(const std::string& text, uint32_t& bits);

// double to float with values beyond the float range turning into infinities.
float toFloat(double d);

}  // namespace ov::save_json
