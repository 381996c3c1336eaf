#pragma once
// The save reader: any bytes as a save image. Checking never fails for want of
// a verdict, and an image of the right size survives the JSON export and import
// bit for bit.
#include <cstdint>
#include <string>
#include <vector>

#include "saves/save_json_codec.h"
#include "saves/save_store.h"

namespace ovfuzz {

inline const char* saveOne(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const ov::SaveInfo info = ov::SaveStore::parse(bytes);
    if (info.valid != info.error.empty()) return info.valid ? "valid with an error" : "invalid without an error";
    if (size != 676) return info.valid ? "a save of the wrong size passed" : nullptr;
    const std::string text = ov::save_json::exportText(bytes);
    std::vector<uint8_t> back;
    std::string error;
    if (!ov::save_json::decodeFile(std::vector<uint8_t>(text.begin(), text.end()), back, &error))
        return "an export does not import";
    if (back != bytes) return "export and import changed the image";
    return nullptr;
}

}  // namespace ovfuzz
