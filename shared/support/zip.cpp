#include "support/zip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <memory>

#include "support/crc32.h"
#include "support/fileio.h"
#include "support/inflate.h"
#include "support/zip_directory.h"

namespace ov {
namespace {

// Space between a deflated entry's decoded end and its compressed bytes when
// both share one buffer. The output overtakes unread input only where the
// rest of a stream is larger than what it decodes to by more than this; a
// deflate encoder's block is at most 5 bytes over its stored size, and within
// a block 15-bit codes can lose a few KiB, so real archives stay far inside.
constexpr size_t kInPlaceMargin = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string& path) { return File(fopenU8(path, "rb")); }

// 64-bit seeks: offsets up to 4 GiB do not fit the C library's long on Windows.
bool seekTo(std::FILE* f, uint64_t offset) {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
#ifdef _WIN32
    return _fseeki64(f, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool sizeOf(std::FILE* f, uint64_t& size) {
#ifdef _WIN32
    if (_fseeki64(f, 0, SEEK_END) != 0) return false;
    const __int64 end = _ftelli64(f);
#else
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    const off_t end = ftello(f);
#endif
    if (end < 0) return false;
    size = static_cast<uint64_t>(end);
    return true;
}

bool readAt(std::FILE* f, uint64_t offset, uint8_t* dst, size_t n) {
    if (!seekTo(f, offset)) return false;
    return n == 0 || std::fread(dst, 1, n, f) == n;
}

// True when [offset, offset + length) lies inside a file of `fileSize` bytes.
bool fits(uint64_t offset, uint64_t length, uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

}  // namespace

bool ZipArchive::looksLikeZip(const std::string& path) {
    File f = openFile(path);
    if (!f) return false;
    unsigned char sig[4];
    return std::fread(sig, 1, 4, f.get()) == 4 && sig[0] == 'P' && sig[1] == 'K' && sig[2] == 3 &&
           sig[3] == 4;
}

bool ZipArchive::open(const std::string& p) {
    path = p;
    entries.clear();

    File f = openFile(path);
    if (!f) {
        error = "cannot open file";
        return false;
    }
    uint64_t fileSize = 0;
    if (!sizeOf(f.get(), fileSize) || fileSize < zipfmt::kEndRecordSize) {
        error = "file too small to be a zip";
        return false;
    }

    const size_t tailSize = static_cast<size_t>(
        fileSize < zipfmt::kMaxEndRecordSearch ? fileSize : zipfmt::kMaxEndRecordSearch);
    std::vector<uint8_t> tail(tailSize);
    if (!readAt(f.get(), fileSize - tailSize, tail.data(), tailSize)) {
        error = "read error";
        return false;
    }
    zipfmt::EndRecord end;
    if (!zipfmt::findEndRecord(tail.data(), tail.size(), end)) {
        error = "no zip end-of-directory record (damaged or not a zip)";
        return false;
    }
    tail = {};

    if (!fits(end.directoryOffset, end.directorySize, fileSize)) {
        error = "central directory out of range (truncated file)";
        return false;
    }
    std::vector<uint8_t> dir(end.directorySize);
    const bool ok = readAt(f.get(), end.directoryOffset, dir.data(), dir.size());
    f.reset();
    if (!ok) {
        error = "read error";
        return false;
    }
    return zipfmt::parseCentralDirectory(dir.data(), dir.size(), end.totalEntries, entries, error);
}

const ZipArchive::Entry* ZipArchive::find(const std::string& name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

bool ZipArchive::read(const Entry& entry, std::vector<uint8_t>& out) const {
    ByteBuffer data, scratch;
    std::string why;
    if (!read(entry, data, scratch, why)) {
        error = why;
        std::vector<uint8_t>().swap(out);
        return false;
    }
    out.assign(data.data(), data.data() + data.size());
    return true;
}

bool ZipArchive::read(const Entry& entry, ByteBuffer& out, ByteBuffer& scratch, std::string& why) const {
    const std::string& name = entry.name;
    // Whatever happens, a failure leaves no decoded or half-read bytes behind.
    auto fail = [&](std::string text) {
        out.release();
        scratch.release();
        why = std::move(text);
        return false;
    };
    out.clear();
    File f = openFile(path);
    if (!f) return fail("cannot open file");
    uint64_t fileSize = 0;
    if (!sizeOf(f.get(), fileSize)) return fail("read error in " + name);

    uint8_t header[zipfmt::kLocalHeaderSize];
    uint64_t dataOffset = 0;
    if (!fits(entry.localHeaderOffset, sizeof header, fileSize) ||
        !readAt(f.get(), entry.localHeaderOffset, header, sizeof header) ||
        !zipfmt::localDataOffset(header, entry.localHeaderOffset, dataOffset))
        return fail("bad local header for " + name);

    const bool stored = entry.method == 0;
    const bool deflated = entry.method == 8;
    if (!stored && !deflated) return fail("unsupported compression method in " + name);
    // Every claim is checked before anything is allocated for it: the data
    // inside the file, the decoder's range, the limit, and for stored data
    // two sizes that agree (a sparse file can be large without holding data).
    if (deflated && entry.uncompressedSize > static_cast<uint64_t>(INT_MAX))
        return fail("inflate failed for " + name);
    if (!fits(dataOffset, entry.compressedSize, fileSize)) return fail("read error in " + name);
    if (deflated && entry.compressedSize > static_cast<uint64_t>(INT_MAX) - kInflatePadding)
        return fail("inflate failed for " + name);
    if (entry.compressedSize > maxEntryBytes || entry.uncompressedSize > maxEntryBytes)
        return fail("too large: " + name);
    if (stored && entry.compressedSize != entry.uncompressedSize) return fail("CRC mismatch in " + name);

    const size_t packed = static_cast<size_t>(entry.compressedSize);
    auto intact = [&] {
        return out.size() == entry.uncompressedSize && crc32(out.data(), out.size(), 0) == entry.crc32;
    };
    bool verified = false;  // intact() already said so
    if (stored) {
        if (!out.reserve(packed)) return fail("too large: " + name);
        if (!readAt(f.get(), dataOffset, out.data(), packed)) return fail("read error in " + name);
        out.setSize(packed);
    } else {
        // Room for the recorded size, or for what the stream can reach when
        // that is less.
        const size_t room = static_cast<size_t>(std::min<uint64_t>(entry.uncompressedSize, maxInflatedSize(packed)));
        // The compressed bytes go at the end of the output's own room, so a
        // worker holds one buffer of about the decoded size instead of two.
        const size_t total = std::max(room + kInPlaceMargin, packed) + kInflatePadding;
        const size_t at = total - packed - kInflatePadding;
        if (!out.reserve(total)) return fail("too large: " + name);
        if (!readAt(f.get(), dataOffset, out.data() + at, packed)) return fail("read error in " + name);
        std::memset(out.data() + at + packed, 0, kInflatePadding);
        int64_t n = inflateRawInPlace(out.data(), at, packed, room);
        out.setSize(n < 0 ? 0 : static_cast<size_t>(n));
        if (at < room) verified = intact();
        if (at < room && !verified) {
            // The output may have overtaken input still unread: decode again
            // with the compressed bytes apart (rare; see kInPlaceMargin).
            if (!scratch.reserve(packed + kInflatePadding)) return fail("too large: " + name);
            if (!readAt(f.get(), dataOffset, scratch.data(), packed)) return fail("read error in " + name);
            std::memset(scratch.data() + packed, 0, kInflatePadding);
            n = inflateRawPadded(scratch.data(), packed, out.data(), room);
            scratch.release();
            out.setSize(n < 0 ? 0 : static_cast<size_t>(n));
        }
        f.reset();
        if (n < 0) return fail("inflate failed for " + name);
    }
    if (!verified && !intact()) return fail("CRC mismatch in " + name);
    return true;
}

std::vector<const ZipArchive::Entry*> ZipArchive::overlapping(const std::vector<const Entry*>& list) const {
    struct Span {
        uint64_t begin, end;
        const Entry* entry;
    };
    std::vector<Span> spans;
    File f = openFile(path);
    uint64_t fileSize = 0;
    if (!f || !sizeOf(f.get(), fileSize)) return {};
    for (const Entry* e : list) {
        uint8_t header[zipfmt::kLocalHeaderSize];
        uint64_t dataOffset = 0;
        if (!fits(e->localHeaderOffset, sizeof header, fileSize) ||
            !readAt(f.get(), e->localHeaderOffset, header, sizeof header) ||
            !zipfmt::localDataOffset(header, e->localHeaderOffset, dataOffset))
            continue;
        const uint64_t end = dataOffset + std::min<uint64_t>(e->compressedSize, fileSize);
        spans.push_back(Span{e->localHeaderOffset, end, e});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    std::vector<bool> hit(spans.size(), false);
    size_t reach = 0;  // the span, of those before, that ends furthest
    for (size_t k = 1; k < spans.size(); ++k) {
        if (spans[k].begin < spans[reach].end) hit[k] = hit[reach] = true;
        if (spans[k].end > spans[reach].end) reach = k;
    }
    std::vector<const Entry*> out;
    for (size_t k = 0; k < spans.size(); ++k)
        if (hit[k]) out.push_back(spans[k].entry);
    return out;
}

}  // namespace ov
