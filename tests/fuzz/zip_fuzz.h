#pragma once
// Zip archives: the end record search, the central directory walk, local
// headers, stored and deflated entries. ZipArchive reads from a file, so the
// input is written to `scratchPath` first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/crc32.h"
#include "support/fileio.h"
#include "support/zip.h"

namespace ovfuzz {

inline const char* zipOne(const uint8_t* data, size_t size, const std::string& scratchPath) {
    std::FILE* f = ov::fopenU8(scratchPath, "wb");
    if (!f) return "cannot write the scratch file";
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return "cannot write the scratch file";

    ov::ZipArchive::looksLikeZip(scratchPath);
    ov::ZipArchive zip;
    if (!zip.open(scratchPath)) return zip.error.empty() ? "open failed without an error" : nullptr;

    // The game's cap: entries claiming more are refused unread.
    zip.maxEntryBytes = ov::kMaxGameFileBytes;
    std::vector<const ov::ZipArchive::Entry*> all;
    for (const ov::ZipArchive::Entry& e : zip.entries) {
        all.push_back(&e);
        if (zip.find(e.name) == nullptr) return "find misses a listed entry";
        std::vector<uint8_t> out = {0xA5};
        zip.error.clear();
        if (zip.read(e, out)) {
            if (out.size() != e.uncompressedSize) return "read gave the wrong size";
            if (ov::crc32(out.data(), out.size(), 0) != e.crc32) return "read gave the wrong CRC";
        } else {
            if (zip.error.empty()) return "read failed without an error";
            if (!out.empty()) return "a failed read left bytes behind";
        }
    }
    for (const ov::ZipArchive::Entry* e : zip.overlapping(all))
        if (std::find(all.begin(), all.end(), e) == all.end()) return "overlapping names an entry it was not given";
    return nullptr;
}

}  // namespace ovfuzz
