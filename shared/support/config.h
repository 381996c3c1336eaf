#pragma once
// The settings model shared by the game and the launcher: one record per
// section of config.json, one field per key, each field born with its default.
// Reading and writing the file live in config_file.cpp; the JSON work behind
// them (typed reads, version-1 migration, writing) is in config_json.h.
#include <cstdint>
#include <map>
#include <string>

namespace ov {

// Action name -> controller button/axis name or key name, iterated in byte order
// of the action names (std::string compares bytes as unsigned char).
using BindingMap = std::map<std::string, std::string>;

struct GameCfg {
    std::string dump_source;          // copy of the iPhone app imported last
    std::string dump_version;
    bool dump_verified = false;
    std::string assets_dir;           // empty: Paths::defaultAssetsDir()
    std::string override_dir;         // empty: none
    std::string orientation = "landscape";  // "landscape", "portrait", "landscape_flipped"
    bool pause_in_background = true;
    std::string web_button = "archive";     // "archive", "original", "off"
};

struct DisplayCfg {
    std::string mode = "windowed";    // "windowed", "borderless", "exclusive"
    std::string monitor;              // empty: the primary display
    int32_t window_scale = 2;         // at least 1 after a load
    int32_t custom_width = 0;         // used only when both custom sizes are >= 1
    int32_t custom_height = 0;
    std::string fullscreen_resolution = "desktop";  // or "%dx%d@%d"
    std::string render = "hd";        // "hd", "original"
    int32_t render_scale = 0;         // 0: chosen from the window size; 0..8 after a load
    int32_t msaa = 4;                 // at least 0 after a load
    std::string filter = "linear";    // "linear", "nearest"
    bool integer_scaling = false;
    std::string borders = "black";    // "black", "stars", "blur"
    bool vsync = true;
    bool show_fps = false;
};

struct AudioCfg {
    float master = 1.0f;
    float music = 1.0f;
    float sfx = 1.0f;
    std::string device = "default";   // "default" or empty: the system's default
    bool mute_in_background = true;
};

struct GamepadCfg {
    bool enabled = true;
    std::string guid = "auto";        // "auto"/empty: any controller, else SDL's GUID text
    std::string glyphs = "auto";      // "auto", "xbox", "playstation", "nintendo"
    std::string spin = "right_stick"; // "right_stick", "off"
    float spin_sensitivity = 1.0f;
    float pointer_speed = 1.0f;
    float deadzone_inner = 0.15f;
    float deadzone_outer = 0.95f;
    std::string curve = "linear";     // "linear", "quadratic"
    bool invert_x = false;
    bool invert_y = false;
    bool motion_tilt = false;
    float motion_sensitivity = 1.0f;
    float rumble = 0.0f;              // 0 to 1
    BindingMap bindings = defaultBindings();

    // The six default bindings, in SDL3's button and axis names.
    static BindingMap defaultBindings();
};

struct KeyboardCfg {
    BindingMap keys = defaultKeys();

    // The nine default keys, in SDL3's key names ("pause" has none).
    static BindingMap defaultKeys();
};

struct InputCfg {
    bool mouse_as_touch = true;
    float wheel_pinch_step = 30.0f;
    GamepadCfg gamepad;
    KeyboardCfg keyboard;
};

struct EnhancementsCfg {
    std::string preset = "original";  // "original", "recommended", "custom"
    bool reduce_flashing = false;
    bool high_contrast_meteors = false;
    bool infinite_life = false;
    int32_t start_level = 1;          // at least 1 after a load
    bool slow_motion = false;
    bool fix_button_hitbox = false;
    bool fix_star_twinkle = false;
    bool dev_options = false;
    bool show_touches = false;
    int32_t fixed_seed = 0;           // 0: no fixed seed
    bool photosensitivity_notice_shown = false;

    // Stores `name` as the preset; "original" and "recommended" (exact
    // spelling) also set the two switches they govern. Saves nothing.
    void applyPreset(const std::string& name);
};

struct LauncherCfg {
    std::string on_play = "minimize"; // "minimize", "close", "stay"
    bool music = false;
    int32_t text_scale = 1;           // 1 or 2; anything else becomes 1 at a load
    bool static_background = false;
    std::string shortcut_target = "launcher";  // "launcher", "game"
    int32_t window_w = 960;
    int32_t window_h = 640;
    int32_t window_x = -1;            // used when both coordinates are >= 0
    int32_t window_y = -1;
};

struct ExtrasCfg {
    bool update_check = false;        // kept and written back only
    std::string update_feed;          // kept and written back only
    std::string touchhle_path;        // touchHLE for reference mode
};

class Config {
public:
    Config() = default;

    int32_t version = 2;
    GameCfg game;
    DisplayCfg display;
    AudioCfg audio;
    InputCfg input;
    EnhancementsCfg enhancements;
    LauncherCfg launcher;
    ExtrasCfg extras;
    // The text of config.json as last loaded or saved: save() merges the fields
    // into it so keys this program does not know survive. Empty in a new object
    // and after an invalid file; "{}" after a version-1 migration (the next save
    // writes known keys only). Mutable because save() is const otherwise.
    mutable std::string rawJson;
    // Set by load when the file held what this program could not take in whole:
    // a newer "version", a section, value or map entry of the wrong type, or no
    // usable JSON object at all. The next save over an existing file first keeps
    // that file as a copy beside it ("config-kept-N.json" for "config.json", N
    // one above the highest kept; only the newest five stay) and refuses
    // to replace it when no copy can be made; then clears.
    mutable bool keepCopyOnSave = false;

    // The launcher's process-wide instance: built with the defaults and loaded
    // once from the default path on the first call. Never writes the file.
    // Main thread only.
    static Config& get();

    // Reads `path` (empty: Paths::configFile()) into this object without first
    // restoring defaults: keys the file lacks leave their fields as they are.
    // Returns true for a JSON object of version 1 (migrated) or 2. On failure
    // `error` (may be null) gets "missing" when no file exists at the path, or
    // "invalid" when the file exists but is not usable: not a JSON object,
    // larger than any settings file (config_json::kMaxTextBytes), or present
    // but unreadable right now (a caller must not replace a file it could not
    // read). On success `error` is left alone.
    bool load(const std::string& path = "", std::string* error = nullptr);

    // Writes every field into rawJson's text and replaces `path` (empty:
    // Paths::configFile()) through path + ".tmp". True when the whole file was
    // written and moved over the path; then rawJson holds the text written.
    // See keepCopyOnSave for the copy taken first: when it cannot be made,
    // `refusal` (may be null) gets a sentence naming the file and the reason;
    // on other failures (the write itself) it is left alone.
    bool save(const std::string& path = "", std::string* refusal = nullptr) const;

    // Puts one section ("game", "display", "audio", "input", "enhancements",
    // "launcher", "extras"; exact spelling) back to its defaults. "game" keeps
    // the record of the imported copy and "assets_dir"; "enhancements" keeps
    // "dev_options" and "photosensitivity_notice_shown". Any other name changes
    // nothing. Saves nothing.
    void resetSection(const std::string& name);

    // "assets_dir" when it is not empty (as stored), else
    // Paths::defaultAssetsDir() (no trailing separator). Touches no disk
    // beyond what Paths does on its first call.
    std::string assetsDir() const;
};

}  // namespace ov
