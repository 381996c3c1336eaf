#pragma once
// One reader interface over a copy of the app: an extracted .app folder or an
// .ipa archive. Names are relative to the app folder. A reader serves one
// caller for one check or import and is then destroyed.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "import/dump_check.h"
#include "support/zip.h"

namespace ov {

class Source {
public:
    virtual ~Source();
    // True when the reader is ready; on failure `status` and `error` (one
    // sentence) are written, and only then.
    virtual bool open(DumpStatus& status, std::string& error) = 0;
    // The app folder holds a regular file of that name.
    virtual bool has(const std::string& name) const = 0;
    // The whole file, or false with a short reason in `error`.
    virtual bool read(const std::string& name, std::vector<uint8_t>& out, std::string& error) = 0;
};

class DirSource : public Source {
public:
    explicit DirSource(const std::string& folder);
    bool open(DumpStatus& status, std::string& error) override;
    bool has(const std::string& name) const override;
    bool read(const std::string& name, std::vector<uint8_t>& out, std::string& error) override;

    std::filesystem::path root;
};

class IpaSource : public Source {
public:
    explicit IpaSource(const std::string& archivePath);
    bool open(DumpStatus& status, std::string& error) override;
    bool has(const std::string& name) const override;
    bool read(const std::string& name, std::vector<uint8_t>& out, std::string& error) override;

    std::string path;
    std::string appPrefix;  // "Payload/<name>.app/"; empty until open() succeeds
    ZipArchive zip;
    // App-relative name -> entry (owned by `zip`), byte-wise order.
    std::map<std::string, const ZipArchive::Entry*> files;
};

}  // namespace ov
