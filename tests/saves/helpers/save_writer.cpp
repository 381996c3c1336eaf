// The writer the kill tests kill: in the data folder given on its command line
// it exports the save as JSON and replaces it (which also backs it up), over
// and over with changing images, until it is killed.
#include "saves/save_store.h"
#include "writer_images.h"

#include "support/paths.h"

#include <SDL3/SDL_log.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string gDataDir;

ov::paths_seam::Answer prefPath() { return {true, gDataDir}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: ov_save_writer DATA_DIR EXPORT_PATH STARTED_MARKER\n");
        return 2;
    }
    // Thousands of log lines would only slow the rounds down.
    SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    gDataDir = argv[1];
    ov::paths_seam::setPrefPathQuery(prefPath);
    const std::string exportPath = argv[2];
    // Tells the test when start-up is over and when the first round is done, so
    // it can spread its kills over the time one round of writes takes.
    const std::string marker = argv[3];
    if (std::FILE* f = std::fopen(marker.c_str(), "wb")) std::fclose(f);
    for (int k = 0, round = 0;; k = (k + 1) % ovtest::kWriterImages, ++round) {
        if (round == 1)
            if (std::FILE* f = std::fopen((marker + ".looped").c_str(), "wb")) std::fclose(f);
        std::string error;
        if (!ov::SaveStore::exportJson(exportPath, &error) || !ov::SaveStore::write(ovtest::writerImage(k), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
}
