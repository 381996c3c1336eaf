/*
 * Finds the game's data segment inside a 32-bit ARM Mach-O executable, thin or universal.
 * extractDataSegment looks for the big-endian fat magic; without it the whole file is treated as
 * one slice. With it, fromFat walks the architecture table, taking ARMv6 entries on a first pass
 * and any ARM subtype on a second, and hands each slice lying inside the file to fromSlice.
 * fromSlice reads the little-endian header and load commands up to the first "__DATA" segment and
 * copies kDataSegmentSize bytes from that segment's slice-relative file offset.
 */
#include "support/macho.h"

#include <cstring>

#include "support/byte_order.h"

namespace ov {
namespace {

constexpr uint32_t kCpuTypeArm = 12;
constexpr uint32_t kCpuSubtypeArmV6 = 6;
constexpr uint32_t kMagic32 = 0xFEEDFACE;  // little-endian on ARM
constexpr size_t kHeaderSize = 28;         // 32-bit mach_header
constexpr size_t kFatEntrySize = 20;
constexpr uint32_t kSegmentCommand = 1;    // LC_SEGMENT
constexpr size_t kSegmentCommandSize = 56;

bool isDataSegmentName(const uint8_t* name16) {
    // Comparing 7 bytes takes the NUL too, so "__DATA_CONST" or "__DATAX" does not match.
    static const char kName[16] = {'_', '_', 'D', 'A', 'T', 'A', 0};
    // The name field is NUL-padded; what follows the terminating NUL is ignored.
    return std::memcmp(name16, kName, 7) == 0;
}

bool fromSlice(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    if (size < kHeaderSize || le32(data) != kMagic32 || le32(data + 4) != kCpuTypeArm) return false;
    const uint32_t commandCount = le32(data + 16);
    if (commandCount == 0) return false;

    size_t pos = kHeaderSize;
    for (uint32_t i = 0; i < commandCount; ++i) {
        // pos never passes size, because each cmdSize was checked against size - pos, so this
        // subtraction cannot wrap.
        if (size - pos < 8) return false;
        const uint8_t* cmd = data + pos;
        const uint32_t kind = le32(cmd);
        const uint32_t cmdSize = le32(cmd + 4);
        // A size below 8 would never move the walk forward.
        if (cmdSize < 8 || cmdSize > size - pos) return false;
        // A segment command shorter than 56 bytes is stepped over, so the fields read at offsets
        // 24 to 39 always lie inside the command.
        if (kind == kSegmentCommand && cmdSize >= kSegmentCommandSize && isDataSegmentName(cmd + 8)) {
            const uint32_t vmaddr = le32(cmd + 24);
            const uint32_t fileOffset = le32(cmd + 32);
            const uint32_t fileSize = le32(cmd + 36);
            // The first "__DATA" decides: a wrong address or short size fails the slice without
            // looking at later commands.
            if (vmaddr != kDataSegmentAddress || fileSize < kDataSegmentSize) return false;
            // Written as two comparisons so that fileOffset + kDataSegmentSize is never computed
            // and cannot overflow.
            if (fileOffset > size || size - fileOffset < kDataSegmentSize) return false;
            out.assign(data + fileOffset, data + fileOffset + kDataSegmentSize);
            return true;
        }
        pos += cmdSize;
    }
    return false;
}

// One walk over the fat architecture table; `anySubtype` false takes ARMv6 only.
bool fromFat(const std::vector<uint8_t>& file, uint32_t count, bool anySubtype, std::vector<uint8_t>& out) {
    const size_t fileSize = file.size();
    for (uint64_t i = 0; i < count; ++i) {
        // A 64-bit index keeps this product from wrapping. For a 48-byte file, i = 0 ends at 28
        // and i = 1 ends at 48, both inside; i = 2 would end at 68, so the walk stops.
        const uint64_t entryEnd = 8 + kFatEntrySize * (i + 1);
        if (entryEnd > fileSize) break;
        const uint8_t* e = file.data() + 8 + kFatEntrySize * i;
        if (be32(e) != kCpuTypeArm) continue;
        if (!anySubtype && be32(e + 4) != kCpuSubtypeArmV6) continue;
        const uint64_t offset = be32(e + 8);
        const uint64_t size = be32(e + 12);
        if (offset > fileSize || size > fileSize - offset) continue;
        if (fromSlice(file.data() + offset, static_cast<size_t>(size), out)) return true;
    }
    return false;
}

}  // namespace

bool extractDataSegment(const std::vector<uint8_t>& file, std::vector<uint8_t>& out) {
    static const uint8_t kFatMagic[4] = {0xCA, 0xFE, 0xBA, 0xBE};
    if (file.size() < 8 || std::memcmp(file.data(), kFatMagic, 4) != 0)
        return fromSlice(file.data(), file.size(), out);
    const uint32_t count = be32(file.data() + 4);
    if (count == 0) return false;
    // The second pass also revisits ARMv6 slices that already failed. `out` stays unchanged on
    // failure because fromSlice assigns only just before returning true.
    return fromFat(file, count, false, out) || fromFat(file, count, true, out);
}

}  // namespace ov
