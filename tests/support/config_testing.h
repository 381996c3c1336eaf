#pragma once
// Helper for the config tests: a data folder redirected into a temporary folder.
#include <string>

#include "support/paths.h"

namespace cfgtest {

// Points ov::Paths' preference folder at `folder` (with a trailing '/') for
// the object's lifetime and forgets every cached path on both ends.
class DataDirAt {
public:
    explicit DataDirAt(const std::string& folder) {
        folder_() = folder;
        ov::paths_seam::setPrefPathQuery(&DataDirAt::answer);
        ov::paths_seam::resetForTests();
        ov::Paths::forcePortable(false);
    }
    ~DataDirAt() {
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }
    DataDirAt(const DataDirAt&) = delete;
    DataDirAt& operator=(const DataDirAt&) = delete;

private:
    static std::string& folder_() {
        static std::string f;
        return f;
    }
    static ov::paths_seam::Answer answer() { return {true, folder_()}; }
};

}  // namespace cfgtest
