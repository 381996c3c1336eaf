#pragma once
// Reader for zip archives as an .ipa uses them: one disk, classic format
// (no ZIP64), entries stored (method 0) or deflated (method 8). It lists the
// central directory and reads one entry whole into memory, checking its size
// and CRC-32. Sizes and CRCs come from the central directory, so entries
// written with data descriptors read correctly. Nothing is written or logged.
//
// The archive is untrusted input. Every count, size and offset is checked
// against the file's length before anything is allocated for it, and entry
// NAMES ARE RAW: the bytes exactly as stored (any code page, '\' or '/',
// absolute, "..", empty components). Code that turns a name into a path must
// normalise and contain it itself.
//
// Error texts are short lower-case phrases without a full stop, for the
// caller to place in its own sentence.
#include <cstdint>
#include <string>
#include <vector>

#include "support/byte_buffer.h"

namespace ov {

class ZipArchive {
public:
    struct Entry {
        std::string name;            // raw bytes as stored; see above
        uint16_t method = 0;         // 0 stored, 8 deflated, others unsupported
        uint32_t crc32 = 0;          // of the uncompressed data
        uint64_t compressedSize = 0;
        uint64_t uncompressedSize = 0;
        uint64_t localHeaderOffset = 0;
    };

    // The UTF-8 path given to open(); every read() opens the file again by it.
    std::string path;
    // Central-directory order; directory entries (names ending in '/') included.
    std::vector<Entry> entries;
    // Text of the last failure; a success leaves it unchanged.
    mutable std::string error;

    // True when the file opens and starts with the local-header signature
    // "PK\3\4"; false when it cannot be opened or is shorter than 4 bytes.
    static bool looksLikeZip(const std::string& path);

    // Reads the end record and the whole central directory, then closes the
    // file. False with `error` set to one of: "cannot open file", "file too
    // small to be a zip", "read error", "no zip end-of-directory record (damaged
    // or not a zip)", "central directory out of range (truncated file)",
    // "corrupt central directory". After a failure `entries` may hold a prefix
    // of the directory; use no entry of an archive whose open() failed.
    bool open(const std::string& path);

    // The first entry whose name equals `name` byte for byte (letter case
    // matters), or null. The pointer lives until the next open().
    const Entry* find(const std::string& name) const;

    // The largest entry read() accepts, for both recorded sizes; a caller
    // that knows what its entries can be sets a smaller limit. Checked before
    // anything is allocated.
    uint64_t maxEntryBytes = kDefaultMaxEntryBytes;
    static constexpr uint64_t kDefaultMaxEntryBytes = 0x7FFFFFF0;

    // Reads one entry of this archive into `out`. True with `out` holding
    // exactly the entry's uncompressed bytes. False with `error` set to one of
    // (name = the entry's stored name): "cannot open file", "bad local header
    // for " + name, "read error in " + name (also for data that lies past the
    // end of the file), "unsupported compression method in " + name, "too
    // large: " + name (a recorded size above maxEntryBytes), "inflate failed
    // for " + name (also for a stream that decodes to more than the recorded
    // size or ends past its data), "CRC mismatch in " + name (also for a wrong
    // size, and for a stored entry whose two recorded sizes differ). After
    // any failure `out` is empty and its memory given back.
    // Memory: the larger of the two recorded sizes (never more than the file
    // holds, at most maxEntryBytes) and a small margin; the compressed bytes
    // share the output's buffer. One thread at a time per object.
    bool read(const Entry& entry, std::vector<uint8_t>& out) const;

    // The same for several threads at once: the failure text goes to `why`
    // instead of `error`, and a worker can reuse both buffers for entry after
    // entry. `scratch` holds a deflated entry's compressed bytes only for the
    // rare stream that cannot be decoded within one buffer.
    bool read(const Entry& entry, ByteBuffer& out, ByteBuffer& scratch, std::string& why) const;

    // Of the given entries, those whose local header and data overlap another
    // one's: a damaged or hostile archive that lets many names decode the same
    // stream. Entries whose local header cannot be read are left to read().
    std::vector<const Entry*> overlapping(const std::vector<const Entry*>& entries) const;
};

}  // namespace ov
