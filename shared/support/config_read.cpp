// Reading config.json's text: strict parsing, typed reads of one key, the
// version-2 sections in file-format order, and the clamps.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <SDL3/SDL_log.h>

#include "support/config_json.h"

namespace ov::config_json {

namespace {

// Deepest [ or { nesting outside strings, stopping early past `limit`.
// Malformed text is left to the parser; this only bounds the depth.
int nestingDepth(const std::string& text, int limit) {
    // The scan is linear and only counts brackets outside strings. For example,
    // {"a":[1,{"b":"[["}]} reaches a depth of 3, because the brackets inside "[[" fall in the
    // string branch and are never counted.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The escaped flag is cleared before any other test, so a backslash consumes exactly
            // the next character. This keeps \" inside the string, while \\" ends it.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                // Stopping once the depth reaches limit+1 is enough for the caller's > test. It
                // also spares scanning the rest of a long bracket run.
                if (deepest > limit) break;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Values of the wrong type seen since applyText began: the file then holds
// settings that a save would replace with defaults.
thread_local int tBadValues = 0;

void badValue(const char* key) {
    // The counter is thread_local, so loads on different threads keep separate counts. applyText
    // resets it before reading.
    ++tBadValues;
    SDL_Log("config: bad value for '%s', using default", key);
}

// A "version" above this program's: its members may mean more than it reads.
bool newerVersion(const Json& top) {
    const auto it = top.find("version");
    // Any number counts here, so 2.5 is newer. A string "3" is not a number, so it is not newer.
    return it != top.end() && it->is_number() && it->get<double>() > 2;
}

// The member `key` of `sec`, or null when `sec` is not an object or lacks it.
const Json* member(const Json& sec, const char* key) {
    if (!sec.is_object()) return nullptr;
    auto it = sec.find(key);
    // The pointer refers into `sec` and stays valid only while `sec` lives unchanged.
    return it == sec.end() ? nullptr : &*it;
}

int32_t truncateToInt32(double v) {
    // Out-of-range conversion is undefined behaviour: saturate first.
    if (!(v > -2147483649.0)) return std::numeric_limits<int32_t>::min();
    if (!(v < 2147483648.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);  // truncates toward zero
}

float nearestFloat(double v) {
    // A value such as 1e300 would otherwise become an infinity in the cast. renderText would then
    // write that infinity.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

}  // namespace

Json parseText(const std::string& text) {
    // The depth is checked before the parser runs, so the recursive parser never sees an over-deep
    // text. With exceptions off, trailing text or a comment also comes back as a discarded value.
    if (nestingDepth(text, kMaxDepth) > kMaxDepth) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
}

void rd(const Json& sec, const char* key, bool& field) {
    const Json* v = member(sec, key);
    if (!v) return;
    if (v->is_boolean()) field = v->get<bool>();
    else badValue(key);
}

void rd(const Json& sec, const char* key, int32_t& field) {
    const Json* v = member(sec, key);
    if (!v) return;
    // Both is_number_integer and is_number_unsigned hold for unsigned values, so the unsigned case
    // is tested first. Example: 4294967295 keeps its low bits 0xFFFFFFFF and reads as -1, while
    // 4294967296 gives 0.
    if (v->is_number_unsigned()) {
        field = static_cast<int32_t>(static_cast<uint32_t>(v->get<uint64_t>()));
    } else if (v->is_number_integer()) {
        // Example: -1 reads back as -1. 2147483648 wraps to -2147483648, since integers keep their
        // low bits while fractional numbers saturate.
        field = static_cast<int32_t>(static_cast<uint32_t>(v->get<int64_t>()));
    } else if (v->is_number_float()) {
        // Example: 3.9 gives 3, -3.9 gives -3, and 1e10 gives 2147483647.
        field = truncateToInt32(v->get<double>());
    } else if (v->is_boolean()) {
        field = v->get<bool>() ? 1 : 0;
    } else {
        badValue(key);
    }
}

void rd(const Json& sec, const char* key, float& field) {
    const Json* v = member(sec, key);
    if (!v) return;
    // is_number also holds for integers, so 5 gives 5.0f.
    if (v->is_number()) field = nearestFloat(v->get<double>());
    else if (v->is_boolean()) field = v->get<bool>() ? 1.0f : 0.0f;
    else badValue(key);
}

void rd(const Json& sec, const char* key, std::string& field) {
    const Json* v = member(sec, key);
    if (!v) return;
    if (v->is_string()) field = v->get<std::string>();
    else badValue(key);
}

void readMap(const Json& sec, const char* key, BindingMap& map) {
    const Json* v = member(sec, key);
    if (!v) return;
    if (!v->is_object()) {
        badValue(key);
        return;
    }
    // The save rebuilds the map from strings only, so any other entry would be lost.
    // One line names the first: a damaged file may hold many thousands.
    const std::string* firstBad = nullptr;
    for (auto it = v->begin(); it != v->end(); ++it) {
        if (it.value().is_string()) map[it.key()] = it.value().get<std::string>();
        else if (!firstBad) firstBad = &it.key();
    }
    // firstBad points into the parsed value, which outlives the loop, so its c_str() is still
    // valid here.
    if (firstBad) badValue(firstBad->c_str());
}

const Json& section(const Json& parent, const char* name) {
    // One const shared object stands in for every missing or ill-typed section. The same rd calls
    // can then run on it without allocating each time, and each field simply keeps its value.
    static const Json empty = Json::object();
    const Json* v = member(parent, name);
    if (!v) return empty;
    if (v->is_object()) return *v;
    // The save puts an object in its place: what was there is not kept.
    badValue(name);
    return empty;
}

// A missing section yields the empty object, so its fields keep whatever `cfg` already held.
void readVersion2(const Json& top, Config& cfg) {
    {
        const Json& s = section(top, "game");
        GameCfg& c = cfg.game;
        rd(s, "dump_source", c.dump_source);
        rd(s, "dump_version", c.dump_version);
        rd(s, "dump_verified", c.dump_verified);
        rd(s, "assets_dir", c.assets_dir);
        rd(s, "override_dir", c.override_dir);
        rd(s, "orientation", c.orientation);
        rd(s, "pause_in_background", c.pause_in_background);
        rd(s, "web_button", c.web_button);
    }
    {
        const Json& s = section(top, "display");
        DisplayCfg& c = cfg.display;
        rd(s, "mode", c.mode);
        rd(s, "monitor", c.monitor);
        rd(s, "window_scale", c.window_scale);
        rd(s, "custom_width", c.custom_width);
        rd(s, "custom_height", c.custom_height);
        rd(s, "fullscreen_resolution", c.fullscreen_resolution);
        rd(s, "render", c.render);
        rd(s, "render_scale", c.render_scale);
        rd(s, "msaa", c.msaa);
        rd(s, "filter", c.filter);
        rd(s, "integer_scaling", c.integer_scaling);
        rd(s, "borders", c.borders);
        rd(s, "vsync", c.vsync);
        rd(s, "show_fps", c.show_fps);
    }
    {
        const Json& s = section(top, "audio");
        AudioCfg& c = cfg.audio;
        rd(s, "master", c.master);
        rd(s, "music", c.music);
        rd(s, "sfx", c.sfx);
        rd(s, "device", c.device);
        rd(s, "mute_in_background", c.mute_in_background);
    }
    {
        const Json& s = section(top, "input");
        InputCfg& c = cfg.input;
        rd(s, "mouse_as_touch", c.mouse_as_touch);
        rd(s, "wheel_pinch_step", c.wheel_pinch_step);
        // Nested sections also go through section(). An ill-typed "gamepad" therefore logs once
        // and leaves every gamepad field, including the bindings.
        const Json& g = section(s, "gamepad");
        GamepadCfg& p = c.gamepad;
        rd(g, "enabled", p.enabled);
        rd(g, "guid", p.guid);
        rd(g, "glyphs", p.glyphs);
        rd(g, "spin", p.spin);
        rd(g, "spin_sensitivity", p.spin_sensitivity);
        rd(g, "pointer_speed", p.pointer_speed);
        rd(g, "deadzone_inner", p.deadzone_inner);
        rd(g, "deadzone_outer", p.deadzone_outer);
        rd(g, "curve", p.curve);
        rd(g, "invert_x", p.invert_x);
        rd(g, "invert_y", p.invert_y);
        rd(g, "motion_tilt", p.motion_tilt);
        rd(g, "motion_sensitivity", p.motion_sensitivity);
        rd(g, "rumble", p.rumble);
        readMap(g, "bindings", p.bindings);
        readMap(section(s, "keyboard"), "keys", c.keyboard.keys);
    }
    {
        const Json& s = section(top, "enhancements");
        EnhancementsCfg& c = cfg.enhancements;
        rd(s, "preset", c.preset);
        rd(s, "reduce_flashing", c.reduce_flashing);
        rd(s, "high_contrast_meteors", c.high_contrast_meteors);
        rd(s, "infinite_life", c.infinite_life);
        rd(s, "start_level", c.start_level);
        rd(s, "slow_motion", c.slow_motion);
        rd(s, "fix_button_hitbox", c.fix_button_hitbox);
        rd(s, "fix_star_twinkle", c.fix_star_twinkle);
        rd(s, "dev_options", c.dev_options);
        rd(s, "show_touches", c.show_touches);
        rd(s, "fixed_seed", c.fixed_seed);
        rd(s, "photosensitivity_notice_shown", c.photosensitivity_notice_shown);
    }
    {
        const Json& s = section(top, "launcher");
        LauncherCfg& c = cfg.launcher;
        rd(s, "on_play", c.on_play);
        rd(s, "music", c.music);
        rd(s, "text_scale", c.text_scale);
        rd(s, "static_background", c.static_background);
        rd(s, "shortcut_target", c.shortcut_target);
        rd(s, "window_w", c.window_w);
        rd(s, "window_h", c.window_h);
        rd(s, "window_x", c.window_x);
        rd(s, "window_y", c.window_y);
    }
    {
        const Json& s = section(top, "extras");
        ExtrasCfg& c = cfg.extras;
        rd(s, "update_check", c.update_check);
        rd(s, "update_feed", c.update_feed);
        rd(s, "touchhle_path", c.touchhle_path);
    }
}

void clampRenderScale(Config& cfg) {
    // Example: 12 becomes 8, and -1 becomes 0 (automatic).
    cfg.display.render_scale = std::clamp(cfg.display.render_scale, 0, kMaxRenderScale);
}

void applyClamps(Config& cfg) {
    if (cfg.display.window_scale < 1) cfg.display.window_scale = 1;
    if (cfg.display.msaa < 0) cfg.display.msaa = 0;
    if (cfg.enhancements.start_level < 1) cfg.enhancements.start_level = 1;
    // Any value other than 1 or 2, such as 3 or 0, falls back to 1 rather than to the nearest
    // allowed value.
    if (cfg.launcher.text_scale != 1 && cfg.launcher.text_scale != 2) cfg.launcher.text_scale = 1;
    clampRenderScale(cfg);
}

Outcome applyText(Config& cfg, const std::string& text, const std::string& pathForLog) {
    Json top = parseText(text);
    // Syntax errors, over-deep nesting and valid JSON that is not an object (an array, a number)
    // all end here. Clearing rawJson makes the next save start from an empty object instead of
    // this text.
    if (!top.is_object()) {
        SDL_Log("config: %s is not valid JSON, using defaults", pathForLog.c_str());
        cfg.rawJson.clear();
        cfg.keepCopyOnSave = true;
        return Outcome::Invalid;
    }
    // The counter is reset only once the text is known to be an object, so a count left by an
    // earlier call on this thread cannot leak into keepCopyOnSave.
    tBadValues = 0;
    // "version" is read here as a number, but isVersion1 applies the int32 rule. So 2.5 is newer
    // yet truncates to 2, which is not version 1.
    const bool newer = newerVersion(top);
    Outcome outcome = Outcome::Read;
    // A top-level object with "version" 1 that also holds "display" takes the version-2 path.
    if (isVersion1(top)) {
        migrateVersion1(top, cfg);
        // The old file's other values are taken as they are; this one would stall the game.
        clampRenderScale(cfg);
        SDL_Log("config: migrated version-1 settings");
        // With "{}" as the base, the next save drops every flat version-1 key and writes only the
        // sectioned fields.
        cfg.rawJson = "{}";
        cfg.version = 2;
        outcome = Outcome::Migrated;
    } else {
        // Keeping the whole text lets renderText carry members this program does not know through
        // the next save.
        cfg.rawJson = text;
        cfg.version = 2;
        readVersion2(top, cfg);
        // Clamps run after the reads. A hand-edited window_scale of 0 is therefore held as 1 and
        // saved that way.
        applyClamps(cfg);
    }
    // This is computed last, so the count includes bad values from either path, such as an
    // ill-typed "version" logged by isVersion1.
    cfg.keepCopyOnSave = newer || tBadValues > 0;
    return outcome;
}

}  // namespace ov::config_json
