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

    // Reads one entry of this archive into `out`. True with `out` holding
    // exactly the entry's uncompressed bytes. False with `error` set to one of
    // (name = the entry's stored name): "cannot open file", "bad local header
    // for " + name, "read error in " + name (also for data that lies past the
    // end of the file), "unsupported compression method in " + name, "inflate
    // failed for " + name (also for a stream that decodes to more than the
    // recorded size, or sizes beyond 2 GiB), "CRC mismatch in " + name (also for
    // a wrong size). After a CRC mismatch `out` holds the bytes read or decoded;
    // after any other failure it is unchanged.
    // Memory: at most the recorded compressed size (never more than the file
    // holds) plus the uncompressed size (never more than the compressed data
    // can expand to). One thread at a time per object.
    bool read(const Entry& entry, std::vector<uint8_t>& out) const;
};

}  // namespace ov
