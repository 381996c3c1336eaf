// The save store's JSON export and its import of exports and raw save files.
#include "saves/save_json_codec.h"
#include "saves/save_store.h"

#include "support/fileio.h"

#include <SDL3/SDL_log.h>

#include <filesystem>
#include <system_error>

namespace ov {

bool SaveStore::exportJson(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!read(SaveStore::path(), bytes, error)) return false;
    // The export replaces its target: aimed at the save itself (by whatever
    // spelling), the text would take the save's place and the save be lost.
    std::error_code ec;
    if (std::filesystem::equivalent(fsPath(path), fsPath(SaveStore::path()), ec)) {
        if (error) *error = "Can't export to " + path + ": that is the save file itself. Choose another file.";
        return false;
    }
    const std::string text = save_json::exportText(bytes);
    return atomicWrite(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool SaveStore::importFile(const std::string& path, std::string* error, bool* backedUp) {
    if (!fileExists(path)) {
        if (error) *error = "File not found: " + path;
        return false;
    }
    std::vector<uint8_t> file;
    bool tooLarge = false;
    // Capped, so that the read and the parse on the launcher's UI thread stay
    // shorter than a frame whatever file was picked.
    if (!readFile(path, file, save_json::kMaxImportBytes, &tooLarge)) {
        if (error)
            *error = tooLarge ? "This file has more than " + std::to_string(save_json::kMaxImportBytes) +
                                    " bytes; a Orvanta save export has about 7500 and a save (orvanta102.dat) "
                                    "exactly 676."
                              : "Can't read " + path + " (permission denied or in use).";
        return false;
    }
    std::vector<uint8_t> image;
    if (!save_json::decodeFile(file, image, error)) return false;
    if (!write(image, error, backedUp)) return false;
    SDL_Log("save: imported %s", path.c_str());
    return true;
}

}  // namespace ov
