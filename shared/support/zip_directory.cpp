/*
 * Parses zip records from bytes already in memory: the end record in the file's tail, the central
 * directory it locates, and an entry's local header, which gives where its data starts. The
 * functions keep no state, and each length taken from a record is checked against the buffer it
 * lies in before the bytes it covers are touched. A directory that fails partway leaves the
 * entries read so far appended.
 */
#include "support/zip_directory.h"

namespace ov::zipfmt {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;

}  // namespace

bool findEndRecord(const uint8_t* tail, size_t size, EndRecord& out) {
    if (size < kEndRecordSize) return false;
    // The post-decrement makes the first position tested size - 22, the last place a whole record
    // fits, and the last one 0; with size 22 only position 0 is tested.
    for (size_t pos = size - kEndRecordSize + 1; pos-- > 0;) {
        const uint8_t* p = tail + pos;
        if (le32(p) != kEndSignature) continue;
        // Every field read lies within the 22 bytes, which always fit, because pos never exceeds
        // size - 22.
        out.totalEntries = le16(p + 10);
        out.directorySize = le32(p + 12);
        out.directoryOffset = le32(p + 16);
        return true;
    }
    return false;
}

bool parseCentralDirectory(const uint8_t* dir, size_t size, uint16_t totalEntries,
                           std::vector<ZipArchive::Entry>& entries, std::string& error) {
    // A zero count succeeds without looking at the directory, even one of size 0.
    if (totalEntries == 0) return true;
    // Each record takes at least 46 bytes, so the count is bounded by the
    // directory's real size before any memory is reserved for it.
    if (size < kCentralRecordSize || totalEntries > size / kCentralRecordSize) {
        error = "corrupt central directory";
        return false;
    }
    entries.reserve(entries.size() + totalEntries);
    size_t pos = 0;
    // The count rises only after a whole record is stored; every break falls through to the
    // failure below.
    for (unsigned count = 0; count < totalEntries;) {
        if (size - pos < kCentralRecordSize) break;
        const uint8_t* p = dir + pos;
        if (le32(p) != kCentralSignature) break;
        const size_t nameLen = le16(p + 28);
        const size_t extraLen = le16(p + 30);
        const size_t commentLen = le16(p + 32);
        if (size - pos - kCentralRecordSize < nameLen) break;

        ZipArchive::Entry e;
        e.method = le16(p + 10);
        e.crc32 = le32(p + 16);
        e.compressedSize = le32(p + 20);
        e.uncompressedSize = le32(p + 24);
        e.localHeaderOffset = le32(p + 42);
        e.name.assign(reinterpret_cast<const char*>(p + kCentralRecordSize), nameLen);
        entries.push_back(std::move(e));
        ++count;
        // Returning here, before the step check, is what lets the last record's extra field and
        // comment run past the directory.
        if (count == totalEntries) return true;

        // Extra field and comment may run past the directory only on the last
        // record; the next record must start inside it.
        const size_t step = kCentralRecordSize + nameLen + extraLen + commentLen;
        if (size - pos < step) break;
        pos += step;
    }
    error = "corrupt central directory";
    return false;
}

bool localDataOffset(const uint8_t* header, uint64_t localHeaderOffset, uint64_t& dataOffset) {
    if (le32(header) != kLocalSignature) return false;
    // Header offset plus 30 plus the name length (offset 26) plus the extra length (offset 28): a
    // header at 100 with a 10-byte name and 4 extra bytes gives 144.
    dataOffset = localHeaderOffset + kLocalHeaderSize + le16(header + 26) + le16(header + 28);
    return true;
}

}  // namespace ov::zipfmt
