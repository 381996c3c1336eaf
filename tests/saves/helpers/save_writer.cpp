// The writer the kill tests kill: in the data folder given on its command line
// it replaces the save (which also backs it up) and exports it as JSON, over
// and over with changing images, until it is killed.
#include "saves/save_store.h"
#include "writer_images.h"

#include "support/paths.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string gDataDir;

ov::paths_seam::Answer prefPath() { return {true, gDataDir}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ov_save_writer DATA_DIR EXPORT_PATH\n");
        return 2;
    }
    gDataDir = argv[1];
    ov::paths_seam::setPrefPathQuery(prefPath);
    const std::string exportPath = argv[2];
    for (int k = 0;; k = (k + 1) % ovtest::kWriterImages) {
        std::string error;
        if (!ov::SaveStore::write(ovtest::writerImage(k), &error) || !ov::SaveStore::exportJson(exportPath, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
}
