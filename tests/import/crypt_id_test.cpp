// The App Store encryption mark of the executable, from hand-built Mach-O
// images: thin 32- and 64-bit, fat files and damaged load commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "import/check_internal.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v low byte first, so 0xFEEDFACE is written CE FA ED FE, the order the thin images use.
void le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Appends v high byte first, so 0xCAFEBABE is written CA FE BA BE, the order of the fat header and
// records.
void be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// thin() writes size into the command unchanged and pads with zeros until the command spans size
// bytes. A size of 0 still writes the 8-byte cmd and size words.
struct Command {
    uint32_t cmd;
    uint32_t size;  // as written in the command; the body is size - 8 bytes (at least 0)
};

// A thin image with the given commands; encryption commands carry `cryptid`.
Bytes thin(bool is64, std::vector<Command> cmds, uint32_t cryptid, uint32_t declaredCount = UINT32_MAX) {
    Bytes b;
    // The magic selects the header length: 28 bytes for 32-bit, 32 for 64-bit.
    le32(b, is64 ? 0xFEEDFACFu : 0xFEEDFACEu);
    le32(b, 12);
    le32(b, 9);
    le32(b, 2);
    // The load command count. It is the real number of commands unless declaredCount overrides it,
    // so a header can claim more or fewer commands than it holds.
    le32(b, declaredCount == UINT32_MAX ? static_cast<uint32_t>(cmds.size()) : declaredCount);
    le32(b, 0);
    le32(b, 0);
    // The 64-bit header has one more word, making it 32 bytes.
    if (is64) le32(b, 0);
    for (const Command& c : cmds) {
        // Padding is measured from the start of this command, so each command ends exactly size
        // bytes after it begins.
        const size_t start = b.size();
        le32(b, c.cmd);
        le32(b, c.size);
        // For the two encryption commands, writes the offset and size words and then cryptid, 16
        // bytes into the command. 20 bytes fill kCrypt exactly; kCrypt64 gets 4 bytes of padding.
        if (c.cmd == 0x21 || c.cmd == 0x2C) {
            le32(b, 0x1000);
            le32(b, 0x4000);
            le32(b, cryptid);
        }
        while (b.size() - start < c.size) b.push_back(0);
    }
    return b;
}

// The header is followed by one 20-byte record per slice, then the slices in order. For two slices
// of size s, the first starts at 48 and the second at 48 + s.
Bytes fat(const std::vector<Bytes>& slices, uint32_t declaredCount = UINT32_MAX) {
    Bytes b;
    be32(b, 0xCAFEBABEu);
    be32(b, declaredCount == UINT32_MAX ? static_cast<uint32_t>(slices.size()) : declaredCount);
    // The offset counts the records actually written, not declaredCount, so slices stay where the
    // records say even when the count is wrong.
    uint32_t offset = static_cast<uint32_t>(8 + 20 * slices.size());
    for (const Bytes& s : slices) {
        be32(b, 12);
        be32(b, 6);
        be32(b, offset);
        be32(b, static_cast<uint32_t>(s.size()));
        be32(b, 2);
        offset += static_cast<uint32_t>(s.size());
    }
    for (const Bytes& s : slices) b.insert(b.end(), s.begin(), s.end());
    return b;
}

// A 56-byte command with a zero body, placed before the encryption command so the walk must step
// over it.
const Command kSegment{1, 56};
const Command kCrypt{0x21, 20};
const Command kCrypt64{0x2C, 24};

TEST(CryptId, ThinImages) {
    struct Case { const char* label; Bytes bytes; int32_t want; };
    // Swapping the bytes of the first word reverses the magic's order; the case expects -1.
    Bytes bigEndian = thin(false, {kCrypt}, 1);
    std::swap(bigEndian[0], bigEndian[3]);
    std::swap(bigEndian[1], bigEndian[2]);
    Bytes truncated = thin(false, {kSegment, kCrypt}, 1);
    // 28 header bytes, the 56-byte command, and 19 of the encryption command's 20 bytes: the last
    // byte of cryptid is gone, and the case expects 0 rather than -1.
    truncated.resize(28 + 56 + 19);
    const Case cases[] = {
        {"empty", {}, -1},
        {"too short for a header", Bytes(27, 0), -1},
        {"big-endian magic", bigEndian, -1},
        {"32-bit cryptid 1", thin(false, {kSegment, kCrypt}, 1), 1},
        {"32-bit cryptid 0", thin(false, {kSegment, kCrypt}, 0), 0},
        {"64-bit cryptid 1", thin(true, {kSegment, kCrypt64}, 1), 1},
        {"no commands", thin(false, {}, 0), 0},
        {"no encryption command", thin(false, {kSegment, kSegment}, 1), 0},
        {"command size 0 stops the walk", thin(false, {{1, 0}, kCrypt}, 1), 0},
        {"encryption command cut short", truncated, 0},
        {"more commands declared than present", thin(false, {kSegment}, 1, 40), 0},
        {"count reached before the encryption command", thin(false, {kSegment, kCrypt}, 1, 1), 0},
    };
    for (const Case& c : cases) {
        // -1 (not a thin image) and 0 (not reached intact, or zero) both count as not encrypted.
        EXPECT_EQ(ov::sliceCryptId(c.bytes.data(), c.bytes.size()), c.want) << c.label;
        EXPECT_EQ(ov::executableEncrypted(c.bytes), c.want > 0) << c.label;
    }
}

TEST(CryptId, FatFilesLookAtTheFirstSixteenRecords) {
    const Bytes plain = thin(false, {kSegment, kCrypt}, 0);
    const Bytes locked = thin(false, {kSegment, kCrypt}, 1);
    // count copies of the plain slice, with the locked one at lockedIndex; -1 locks none.
    auto archs = [&](int count, int lockedIndex) {
        std::vector<Bytes> s(static_cast<size_t>(count), plain);
        if (lockedIndex >= 0) s[static_cast<size_t>(lockedIndex)] = locked;
        return s;
    };
    EXPECT_FALSE(ov::executableEncrypted(fat(archs(2, -1))));
    EXPECT_TRUE(ov::executableEncrypted(fat(archs(2, 1))));
    EXPECT_TRUE(ov::executableEncrypted(fat(archs(20, 15))));   // the 16th record
    EXPECT_FALSE(ov::executableEncrypted(fat(archs(20, 16))));  // the 17th is never looked at
    EXPECT_FALSE(ov::executableEncrypted(fat(archs(2, 1), 0)));
    EXPECT_FALSE(ov::executableEncrypted(fat(archs(2, 1), 1)));  // the count ends the walk

    // A slice that does not lie wholly inside the file is passed over.
    Bytes outside = fat(archs(1, 0));
    // Dropping the last byte leaves the only slice ending one byte past the file.
    outside.resize(outside.size() - 1);
    EXPECT_FALSE(ov::executableEncrypted(outside));
    // Records that would run past the file are not read.
    Bytes headerOnly = fat(archs(3, 2));
    // The header, two whole records and 5 bytes of the third: the third record, whose slice is the
    // locked one, is cut short.
    headerOnly.resize(8 + 20 * 2 + 5);
    EXPECT_FALSE(ov::executableEncrypted(headerOnly));
}

}  // namespace
