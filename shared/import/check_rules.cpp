// The pure rules of a check: the outcome and its sentence, and the App Store
// encryption mark of the executable.
#include "import/check_internal.h"
#include "import/text_util.h"
#include "support/byte_order.h"

namespace ov {

// The causes are tested in a fixed order: unreadable files win over missing ones, and missing
// files win over differing ones. Only the first 3 or 5 names are listed.
void finishCheck(DumpCheck& c, const std::vector<std::string>& unreadable) {
    if (!unreadable.empty()) {
        c.status = DumpStatus::Unreadable;
        c.message = plural(static_cast<long long>(unreadable.size()), "file", "files") + " can't be read: " +
                    listSome(unreadable, 3) + ". The dump is damaged: copy it again from where you got it.";
        return;
    }
    if (!c.missingNames.empty()) {
        c.status = DumpStatus::Incomplete;
        c.message = plural(static_cast<long long>(c.missingNames.size()), "file is", "files are") +
                    " missing: " + listSome(c.missingNames, 5) +
                    ". The dump is incomplete: copy the whole .ipa or orvanta.app folder again.";
        return;
    }
    const std::string version = c.version.empty() ? "(no version)" : c.version;
    const char* encryptedNote =
        " (The program file is App Store encrypted; that's fine: only the pictures, sounds "
        "and data tables are used.)";
    // Unverified files with none differing mean a complete copy whose files could not be compared,
    // so the status is UnknownVersion, but the message says the copy may be imported.
    if (c.differingNames.empty() && c.unverified > 0) {
        // Without the known version's digests nothing is known to differ:
        // say what is true. The copy is complete and may be imported.
        c.status = DumpStatus::UnknownVersion;
        c.message = "Orvanta " + version + " found: all " + std::to_string(c.total) +
                    " files are there. This build has no digests of the known version, so it cannot verify "
                    "copies; you can import this one.";
        if (c.encrypted) c.message += encryptedNote;
        return;
    }
    // This is reached only with unverified equal to 0, so every file matched its digest.
    if (c.differingNames.empty()) {
        c.status = DumpStatus::Verified;
        c.message = "Orvanta " + version + " recognised: all " + std::to_string(c.total) + " files verified.";
        if (c.encrypted) c.message += encryptedNote;
        return;
    }
    c.status = DumpStatus::UnknownVersion;
    std::string prefix;
    // The version is only named as different when it is not the known one; an empty version shows
    // as "(no version)".
    if (c.version != kKnownVersion)
        prefix = "This is Orvanta " + version + " (the known version is " + std::string(kKnownVersion) + "). ";
    c.message = prefix + plural(static_cast<long long>(c.differingNames.size()), "file differs", "files differ") +
                " from the known version: " + listSome(c.differingNames, 5) +
                ". It may be another release or a modified copy. You can import anyway.";
}

// The header is 28 bytes for the first magic and 32 for the second. The command count is read at
// offset 16. The loop walks the commands, each starting with its type and size words, and returns
// the word at offset 16 of the first encryption command.
int32_t sliceCryptId(const uint8_t* data, size_t size) {
    if (size < 28) return -1;
    const uint32_t magic = le32(data);
    size_t pos;
    if (magic == 0xFEEDFACEu) pos = 28;
    else if (magic == 0xFEEDFACFu) pos = 32;
    else return -1;
    const uint32_t count = le32(data + 16);
    for (uint32_t i = 0; i < count; ++i) {
        // When fewer than 8 bytes remain for the next command header, the walk ends with 0 rather
        // than reading past the slice.
        if (pos > size || size - pos < 8) return 0;
        const uint32_t cmd = le32(data + pos);
        const uint32_t cmdSize = le32(data + pos + 4);
        // The 20-byte test keeps the cryptid word at offset 16 inside the data.
        if ((cmd == 0x21 || cmd == 0x2C) && size - pos >= 20) return static_cast<int32_t>(le32(data + pos + 16));
        // A size below 8 would let pos stand still or fall back into the header; a size of 0 would
        // loop forever.
        if (cmdSize < 8) return 0;
        pos += cmdSize;  // size_t: cannot wrap for a 32-bit step
    }
    return 0;
}

// A fat file starts with a big-endian magic and count, followed by 20-byte records from offset 8.
// Each record holds its slice's offset at +8 and its length at +12. Record 1, for example, spans
// bytes 28 to 47. A slice whose range falls outside the file is skipped, and the 64-bit values
// keep the bounds test from overflowing.
bool executableEncrypted(const std::vector<uint8_t>& bytes) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n >= 8 && d[0] == 0xCA && d[1] == 0xFE && d[2] == 0xBA && d[3] == 0xBE) {
        const uint32_t count = be32(d + 4);
        for (uint32_t i = 0; i < count && i < 16; ++i) {
            const size_t rec = 8 + 20 * size_t(i);
            // A record table cut short ends the search with what was checked so far.
            if (rec + 20 > n) break;
            const uint64_t off = be32(d + rec + 8);
            const uint64_t len = be32(d + rec + 12);
            if (off <= n && len <= n - off && sliceCryptId(d + off, static_cast<size_t>(len)) > 0) return true;
        }
        return false;
    }
    // Anything without the fat magic is tried as a single thin image.
    return sliceCryptId(d, n) > 0;
}

}  // namespace ov
