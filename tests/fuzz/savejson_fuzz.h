#pragma once
// The save import: any file as a JSON export or a raw save. A refusal carries a
// sentence; an accepted image exports and imports back to itself.
#include <cstdint>
#include <string>
#include <vector>

#include "saves/save_json_codec.h"

namespace ovfuzz {

inline const char* savejsonOne(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image;
    std::string error;
    if (!ov::save_json::decodeFile(std::vector<uint8_t>(data, data + size), image, &error))
        return error.empty() ? "refused without a sentence" : nullptr;
    if (image.size() != 676) return "accepted an image of the wrong size";
    const std::string text = ov::save_json::exportText(image);
    std::vector<uint8_t> back;
    if (!ov::save_json::decodeFile(std::vector<uint8_t>(text.begin(), text.end()), back, &error))
        return "the export of an imported image does not import";
    if (back != image) return "export and import changed the image";
    return nullptr;
}

}  // namespace ovfuzz
