// config.json on disk: the launcher's process-wide instance, load and save.
#include <filesystem>
#include <system_error>
#include <vector>

#include <SDL3/SDL_log.h>

#include "support/atomic_file.h"
#include "support/config.h"
#include "support/config_json.h"
#include "support/fileio.h"
#include "support/kept_copies.h"
#include "support/paths.h"

namespace ov {

namespace {

// Only a path that names nothing is a missing file. A file that exists but
// cannot be read right now (locked, a folder in the way, an I/O error) must
// not be taken for missing, or the caller would write the defaults over the
// user's settings.
bool nothingAt(const std::string& path) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(fsPath(path), ec);
    return st.type() == std::filesystem::file_type::not_found;
}

// Copies `file` beside itself as "<stem>-kept-N<ext>" (the newest few such
// copies stay); the copy's path, or "" with the reason in `why`.
std::string keepCopyOf(const std::string& file, std::string& why) {
    const std::filesystem::path from = fsPath(file);
    return keepNumberedCopy(file, fromFsPath(from.stem()) + "-kept-", fromFsPath(from.extension()), KeepBy::Copy,
                            &why);
}

}  // namespace

Config& Config::get() {
    static Config instance;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        instance.load("", nullptr);
    }
    return instance;
}

bool Config::load(const std::string& path, std::string* error) {
    const std::string file = path.empty() ? Paths::configFile() : path;
    std::vector<uint8_t> bytes;
    bool tooLarge = false;
    keepCopyOnSave = false;
    if (!readFile(file, bytes, config_json::kMaxTextBytes, &tooLarge)) {
        keepCopyOnSave = !nothingAt(file);
        if (tooLarge) {
            SDL_Log("config: %s is too large, using defaults", file.c_str());
            rawJson.clear();
            if (error) *error = "invalid";
        } else if (nothingAt(file)) {
            if (error) *error = "missing";
        } else {
            SDL_Log("config: cannot read %s, using defaults", file.c_str());
            if (error) *error = "invalid";
        }
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (config_json::applyText(*this, text, file) == config_json::Outcome::Invalid) {
        if (error) *error = "invalid";
        return false;
    }
    return true;
}

bool Config::save(const std::string& path, std::string* refusal) const {
    const std::string file = path.empty() ? Paths::configFile() : path;
    std::string text = config_json::renderText(*this);
    if (keepCopyOnSave && !nothingAt(file)) {
        std::string why;
        const std::string kept = keepCopyOf(file, why);
        if (kept.empty()) {
            SDL_Log("config: %s was not replaced: it holds settings this program could not read, and no copy of it "
                    "could be kept (%s)",
                    file.c_str(), why.c_str());
            if (refusal)
                *refusal = file + " holds settings that could not be read, and no copy of it could be kept (" + why +
                           "); move it elsewhere to save the settings again";
            return false;
        }
        SDL_Log("config: %s held settings this program could not read; the file was kept as %s", file.c_str(),
                kept.c_str());
        keepCopyOnSave = false;
    }
    switch (writeFileAtomicEx(file, text.data(), text.size(), nullptr)) {
        case AtomicWriteResult::Ok:
            rawJson = std::move(text);
            return true;
        case AtomicWriteResult::OpenFailed:
            SDL_Log("config: cannot write %s", atomicTempPath(file).c_str());
            return false;
        default:
            SDL_Log("config: could not write %s", file.c_str());
            return false;
    }
}

}  // namespace ov
