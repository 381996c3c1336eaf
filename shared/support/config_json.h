#pragma once
// The JSON side of config.json, kept free of file access so tables can test it:
// strict parsing, typed reads of one key, the version-1 migration, the clamps,
// and the text that a save writes. Config::load and Config::save
// (config_file.cpp) wrap these with the file reads and the atomic replace.
// Every log line goes through SDL_Log with the prefix "config: ".
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "support/config.h"

namespace ov::config_json {

using Json = nlohmann::json;

// Nesting deeper than this makes a text unusable. Serialising and copying a
// JSON value recurse once per level, so an unbounded depth in a hand-edited or
// damaged file could exhaust the stack at the next save.
inline constexpr int kMaxDepth = 256;

// A settings file is a few kilobytes, and its parsed form takes many times its
// size in memory. A file larger than this (damaged, or not a settings file at
// all, such as a device or a pipe that never ends) is refused before it is
// read whole.
inline constexpr size_t kMaxTextBytes = size_t(1) << 20;

// Strict JSON (no comments, nothing but white space after the value), never
// throwing. Gives a discarded value on any syntax error or on nesting deeper
// than kMaxDepth.
Json parseText(const std::string& text);

// [typed reads: config_read.cpp]
// When `sec` is an object holding `key`, a value of the right type replaces
// `field`; a value of another type logs "config: bad value for '<key>', using
// default" and leaves it. A missing key or a `sec` that is not an object
// leaves the field silently.
//   bool:   true/false only.
//   int32:  an integer gives its low 32 bits; a number with a fraction or an
//           exponent is truncated toward zero (saturated at the int32 range);
//           true/false give 1/0.
//   float:  a number, to the nearest float (saturated at +-FLT_MAX so the next
//           save never writes an infinity); true/false give 1/0.
//   string: a string only.
void rd(const Json& sec, const char* key, bool& field);
void rd(const Json& sec, const char* key, int32_t& field);
void rd(const Json& sec, const char* key, float& field);
void rd(const Json& sec, const char* key, std::string& field);

// Every string member of the object `sec[key]` sets the entry of that name;
// entries the file does not name keep their values. `sec[key]` of another
// type, or members of other types (skipped), log a bad value like rd: for
// `key`, or once for the first such member's name.
void readMap(const Json& sec, const char* key, BindingMap& map);

// The named member when it is an object, else an empty object; a member of
// another type logs a bad value for `name` like rd.
const Json& section(const Json& parent, const char* name);

// Reads every section of a version-2 object into `cfg` (no clamps).
void readVersion2(const Json& top, Config& cfg);

// "window_scale" >= 1, "msaa" >= 0, "start_level" >= 1, "text_scale" 1 or 2,
// "render_scale" 0..kMaxRenderScale.
void applyClamps(Config& cfg);

// The render multiples the display settings offer: automatic (0) or the
// automatic choice's own range, 1 to 8. A hand-edited larger value would ask
// the GPU for a target of its whole limit and stall every frame.
inline constexpr int32_t kMaxRenderScale = 8;
void clampRenderScale(Config& cfg);

// [migration: config_migrate.cpp]
// A top-level object is version 1 when its "version" (read with the int32
// rule, 1 when absent) is not above 1 and it has no member "display". Logs a
// bad value for an ill-typed "version".
bool isVersion1(const Json& top);

// Reads the twenty flat camelCase keys of a version-1 file into `cfg`;
// "windowMode" "fullscreen" becomes "borderless". No clamps.
void migrateVersion1(const Json& top, Config& cfg);

// [load: config_read.cpp]
enum class Outcome {
    Invalid,   // not a JSON object: fields untouched, rawJson emptied
    Migrated,  // version 1 read: rawJson "{}", version 2
    Read,      // version 2 read and clamped: rawJson = text, version 2
};
// Everything `load` does once the file's bytes are in hand. `pathForLog`
// only names the file in the "not valid JSON" line.
// Sets cfg.keepCopyOnSave when the text is no object, has a newer "version"
// or holds a section, value or map entry of the wrong type.
Outcome applyText(Config& cfg, const std::string& text, const std::string& pathForLog);

// [writing: config_write.cpp]
// The text a save writes: rawJson (or "{}") as the base, unknown members kept,
// every field stored over it, "bindings" and "keys" rebuilt from the maps;
// keys sorted by byte value, two-space indentation, no final newline. Bytes
// that are not valid UTF-8 in any string are written as U+FFFD instead of
// aborting the program.
std::string renderText(const Config& cfg);

}  // namespace ov::config_json
