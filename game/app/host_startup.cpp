// Start-up of the game program up to the platform: options, log, config.json,
// the game files (importing the user's copy when they are missing) and the
// iOS runtime's folders.
#include <SDL3/SDL.h>

#include "game/app/host_import.h"
#include "game/app/host_state.h"
#include "import/dump_check.h"
#include "import/dump_scan.h"
#include "import/import.h"
#include "ios/data_window.h"
#include "ios/foundation.h"
#include "ios/game_file_check.h"
#include "platform/gles/enhancements.h"
#include "support/fileio.h"
#include "support/log.h"
#include "support/paths.h"
#include "support/version.h"

namespace host {

bool recordImport(const std::string& configPath, const std::string& sourcePath, bool verified) {
    ov::Config cfg;
    std::string error;
    if (!cfg.load(configPath, &error) && error == "invalid") {
        // As in the launcher, a file that cannot be used stays as the user left
        // it: one typo must not cost every setting in it.
        SDL_Log("config: %s cannot be used; it is left as it is and the import from %s is not recorded in it",
                configPath.c_str(), sourcePath.c_str());
        return false;
    }
    cfg.game.dump_source = sourcePath;
    cfg.game.dump_verified = verified;
    // The check logs what it found; its content check makes those lines name
    // a picture or sound the game could not use.
    cfg.game.dump_version = ov::verifyDump(sourcePath, ios::checkGameFile).version;
    return cfg.save(configPath);
}

std::string missingFilesText(size_t missing, const std::string& folder) {
    return "Orvanta needs the game files from your own copy of the iPhone app.\n\n"
           "Put \"Orvanta.ipa\" (or the extracted orvanta.app folder) next to orvanta.exe, or start it with:\n"
           "    orvanta.exe --import <path to .ipa>\n\nMissing: " +
           std::to_string(missing) + " files in\n" + folder;
}

int startUp(int argc, const char* const* argv) {
    HostState& h = *g_host;
    h.opts = parseOptions(argc, argv);
    // 1-2: portable mode before anything touches the data folder, then the log.
    if (h.opts.portable) ov::Paths::forcePortable(true);
    ov::Log::init("game");
    SDL_Log("Orvanta PC port %s", ov::kVersion);

    // 3-4: config.json.
    h.configPath = h.opts.config.empty() ? ov::Paths::configFile() : h.opts.config;
    std::string error;
    if (h.cfg.load(h.configPath, &error)) {
        if (h.cfg.rawJson == "{}") h.cfg.save(h.configPath);  // migrated from version 1
    } else if (error == "invalid") {
        if (h.opts.fromLauncher) {
            SDL_Log("config: %s is invalid (exit 3)", h.configPath.c_str());
            return 3;
        }
        h.cfg = ov::Config{};
    } else {
        h.cfg = ov::Config{};
        h.cfg.save(h.configPath);
    }

    // 5: overrides for this run only.
    applyOverrides(h.opts, h.cfg);
    h.preview = h.opts.preview;
    if (h.preview > 0) SDL_Log("preview: %.0f s", h.preview);

    // 6-7
    setEnhancements(h.cfg.enhancements);
    h.assetsDir = h.cfg.game.assets_dir.empty() ? ov::Paths::defaultAssetsDir() : h.cfg.game.assets_dir;
    // Why the files may still be missing after an interrupted import, for the box below.
    std::string restoreProblem;
    ov::restoreInterruptedImport(h.assetsDir, &restoreProblem);

    // 8: a forced import.
    const std::string& importPath = h.opts.importPath;
    const ImportCalls calls = realImportCalls();
    if (!importPath.empty() && h.opts.reimport) {
        const ImportOutcome o = importComplete(importPath, h.assetsDir, calls);
        if (o.ok) recordImport(h.configPath, importPath, o.verified);
    }

    // 9: the game files, imported from the first copy that completes them.
    std::vector<std::string> missing;
    if (!ov::assetsComplete(h.assetsDir, &missing)) {
        const ImportOutcome o =
            importFirstComplete(ov::findDumps(importPath, ov::Paths::exeDir()), h.assetsDir, calls);
        if (o.ok) {
            recordImport(h.configPath, o.source, o.verified);
        } else {
            missing.clear();
            ov::assetsComplete(h.assetsDir, &missing);
            std::string text = missingFilesText(missing.size(), h.assetsDir);
            if (!restoreProblem.empty()) text += "\n\n" + restoreProblem;
            SDL_Log("assets: game files not found (exit 2): %d missing in %s", static_cast<int>(missing.size()),
                    h.assetsDir.c_str());
            if (h.seams->errorBox) h.seams->errorBox("Orvanta - game files not found", text);
            return 2;
        }
    }

    // 10-11: the iOS runtime's folders and the executable's data.
    ios::setAssetsDir(h.assetsDir);
    ios::setOverrideDir(h.cfg.game.override_dir);
    const std::string docs = ov::Paths::data("Documents/");
    ov::makeDirs(docs);
    ios::setDocumentsDir(docs);
    return -1;
}

}  // namespace host
