#include "support/zip.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "support/crc32.h"
#include "support/fileio.h"
#include "support/inflate.h"
#include "support/zip_directory.h"

namespace ov {
namespace {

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
    const std::string& name = entry.name;
    File f = openFile(path);
    if (!f) {
        error = "cannot open file";
        return false;
    }
    uint64_t fileSize = 0;
    if (!sizeOf(f.get(), fileSize)) {
        error = "read error in " + name;
        return false;
    }

    uint8_t header[zipfmt::kLocalHeaderSize];
    uint64_t dataOffset = 0;
    if (!fits(entry.localHeaderOffset, sizeof header, fileSize) ||
        !readAt(f.get(), entry.localHeaderOffset, header, sizeof header) ||
        !zipfmt::localDataOffset(header, entry.localHeaderOffset, dataOffset)) {
        error = "bad local header for " + name;
        return false;
    }

    const bool stored = entry.method == 0;
    const bool deflated = entry.method == 8;
    std::vector<uint8_t> raw;
    if (entry.compressedSize > 0) {
        // Checked before anything is allocated: the data must be in the file.
        if (!fits(dataOffset, entry.compressedSize, fileSize)) {
            error = "read error in " + name;
            return false;
        }
        if (!stored && !deflated) {
            error = "unsupported compression method in " + name;
            return false;
        }
        if (deflated && (entry.compressedSize > static_cast<uint64_t>(INT_MAX) ||
                         entry.uncompressedSize > static_cast<uint64_t>(INT_MAX))) {
            error = "inflate failed for " + name;
            return false;
        }
        raw.resize(static_cast<size_t>(entry.compressedSize));
        if (!readAt(f.get(), dataOffset, raw.data(), raw.size())) {
            error = "read error in " + name;
            return false;
        }
    } else if (!stored && !deflated) {
        error = "unsupported compression method in " + name;
        return false;
    }
    f.reset();

    std::vector<uint8_t> data;
    if (stored) {
        data.swap(raw);
    } else if (!inflateRaw(raw.data(), raw.size(), data, static_cast<size_t>(entry.uncompressedSize))) {
        error = "inflate failed for " + name;
        return false;
    }

    const bool good = data.size() == entry.uncompressedSize &&
                      crc32(data.data(), data.size(), 0) == entry.crc32;
    out.swap(data);
    if (!good) {
        error = "CRC mismatch in " + name;
        return false;
    }
    return true;
}

}  // namespace ov
