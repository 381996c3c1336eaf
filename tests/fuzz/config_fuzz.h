#pragma once
// The text of config.json: strict parsing, the version-1 migration, the typed
// reads and clamps, then the text a save writes. Whatever the input, what a
// save writes must load as version 2, and once settled save again unchanged.
#include <cstdint>
#include <string>

#include "support/config.h"
#include "support/config_json.h"

namespace ovfuzz {

inline const char* configOne(const uint8_t* data, size_t size) {
    namespace cj = ov::config_json;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ov::Config cfg;
    const cj::Outcome outcome = cj::applyText(cfg, text, "config.json");
    if (outcome == cj::Outcome::Invalid && !cfg.rawJson.empty()) return "invalid text left rawJson";
    if (outcome == cj::Outcome::Migrated && cfg.rawJson != "{}") return "migration left rawJson";

    // A migrated file skips the clamps until its saved form is loaded, so its
    // text settles one save later than a version-2 file's.
    std::string saved = cj::renderText(cfg);
    for (int pass = outcome == cj::Outcome::Migrated ? 0 : 1; pass < 2; ++pass) {
        ov::Config again;
        if (cj::applyText(again, saved, "config.json") != cj::Outcome::Read)
            return "the saved text does not load as version 2";
        const std::string next = cj::renderText(again);
        if (pass == 1 && next != saved) return "saving a loaded save changes the text";
        saved = next;
    }
    return nullptr;
}

}  // namespace ovfuzz
