#pragma once
// The zip records that ZipArchive reads, parsed from memory. Pure functions, so
// damaged layouts can be tested without files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/byte_order.h"
#include "support/zip.h"

namespace ov::zipfmt {

constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralRecordSize = 46;
constexpr size_t kLocalHeaderSize = 30;
// The end record plus the longest comment: how much of the file's tail holds it.
constexpr size_t kMaxEndRecordSearch = kEndRecordSize + 65535;

struct EndRecord {
    uint16_t totalEntries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
};

// Searches `tail` (the last bytes of the file) backwards, from the last place a
// whole end record fits down to its first byte, for the end-record signature.
// The occurrence nearest the end wins, whatever its comment length says.
// False when there is none.
bool findEndRecord(const uint8_t* tail, size_t size, EndRecord& out);

// Walks a central directory of `size` bytes, appending up to `totalEntries`
// entries to `entries`. Bytes after the last counted record are ignored.
// False with "corrupt central directory" in `error` when a record is cut off,
// lacks its signature, or the count cannot fit in the directory; entries
// appended before the failure stay.
bool parseCentralDirectory(const uint8_t* dir, size_t size, uint16_t totalEntries,
                           std::vector<ZipArchive::Entry>& entries, std::string& error);

// Where an entry's data begins, from its 30-byte local header. False when the
// signature is wrong.
bool localDataOffset(const uint8_t* header, uint64_t localHeaderOffset, uint64_t& dataOffset);

}  // namespace ov::zipfmt
