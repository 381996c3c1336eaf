#pragma once
// One reader interface over a copy of the app: an extracted .app folder or an
// .ipa archive. Names are relative to the app folder. A reader serves one
// caller for one check or import and is then destroyed.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "import/dump_check.h"
#include "support/byte_buffer.h"
#include "support/zip.h"

namespace ov {

// A worker's reusable memory for reading files: `bytes` receives the file,
// `scratch` holds an archive entry's compressed data on the way.
struct FileBuffers {
    ByteBuffer bytes;
    ByteBuffer scratch;
};

class Source {
public:
    virtual ~Source();
    // True when the reader is ready; on failure `status` and `error` (one
    // sentence) are written, and only then.
    virtual bool open(DumpStatus& status, std::string& error) = 0;
    // The app folder holds a regular file of that name.
    virtual bool has(const std::string& name) const = 0;
    // The whole file into buffers.bytes, or false with a short reason in
    // `error` ("file too large" beyond `maxBytes`). After open() several
    // threads may read at once, each with its own buffers.
    virtual bool read(const std::string& name, FileBuffers& buffers, std::string& error,
                      uint64_t maxBytes) const = 0;
    // What the file's size is said to be, to plan work; 0 when unknown.
    virtual uint64_t sizeHint(const std::string& name) const = 0;
};

class DirSource : public Source {
public:
    explicit DirSource(const std::string& folder);
    bool open(DumpStatus& status, std::string& error) override;
    bool has(const std::string& name) const override;
    bool read(const std::string& name, FileBuffers& buffers, std::string& error, uint64_t maxBytes) const override;
    uint64_t sizeHint(const std::string& name) const override;

    std::filesystem::path root;
};

class IpaSource : public Source {
public:
    explicit IpaSource(const std::string& archivePath);
    bool open(DumpStatus& status, std::string& error) override;
    bool has(const std::string& name) const override;
    bool read(const std::string& name, FileBuffers& buffers, std::string& error, uint64_t maxBytes) const override;
    uint64_t sizeHint(const std::string& name) const override;

    std::string path;
    std::string appPrefix;  // "Payload/<name>.app/"; empty until open() succeeds
    ZipArchive zip;
    // App-relative name -> entry (owned by `zip`), byte-wise order.
    std::map<std::string, const ZipArchive::Entry*> files;
    // Entries whose data overlaps another's: read as damaged.
    std::vector<const ZipArchive::Entry*> overlapping;
    // Bytes that reads may still decode: four times the recorded sizes of
    // the app's files, at most kMaxDecodedPerCopy. A check or import reads
    // each file about once, so only a hostile archive runs out.
    mutable std::atomic<uint64_t> decodeBudget{0};
    static constexpr uint64_t kMaxDecodedPerCopy = 512ull << 20;
};

}  // namespace ov
