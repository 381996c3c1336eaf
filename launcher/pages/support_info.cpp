// Assembling the support-information report and its list of changed settings.
#include "support_info.h"

#include <cmath>
#include <cstdio>

namespace ol {

namespace {

// Floats are compared by this two-decimal text, so 0.501 and 0.504 both read "0.50" and count as
// equal to each other.
std::string two(float v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", double(v));
    return b;
}
// Booleans print as "true" or "false".
std::string yesNo(bool v) { return v ? "true" : "false"; }

// Appends one "  key = value\n" line to the borrowed vector for each setting whose text differs
// from its default's text. out_ refers to the caller's vector, which must outlive this object.
class Lines {
public:
    explicit Lines(std::vector<std::string>& out) : out_(out) {}
    // Every overload ends here, so all comparisons are made on the printed text. For example,
    // vsync true against a default of false adds "  display.vsync = true\n".
    void add(const char* key, const std::string& cur, const std::string& def) {
        if (cur != def) out_.push_back(std::string("  ") + key + " = " + cur + "\n");
    }
    void add(const char* key, bool cur, bool def) { add(key, yesNo(cur), yesNo(def)); }
    // Ints compare by their decimal text, so equal values never produce a line.
    void add(const char* key, int cur, int def) { add(key, std::to_string(cur), std::to_string(def)); }
    void add(const char* key, float cur, float def) { add(key, two(cur), two(def)); }
    // Walks only the actions in cur. An action that the defaults lack is compared with "", so it
    // is printed unless its value is also empty. Actions found only in the defaults are never
    // reported. The key is the prefix plus the action, for example "input.keyboard." + action.
    void map(const std::string& prefix, const ov::BindingMap& cur, const ov::BindingMap& def) {
        for (const auto& [action, value] : cur) {
            auto it = def.find(action);
            add((prefix + action).c_str(), value, it == def.end() ? std::string() : it->second);
        }
    }

private:
    std::vector<std::string>& out_;
};

}  // namespace

// The lines come out in the order of the calls below, grouped as display, game, audio, input, then
// enhancements.
std::vector<std::string> nonDefaultSettings(const ov::Config& c, const ov::Config& d) {
    std::vector<std::string> out;
    Lines l(out);
    l.add("display.mode", c.display.mode, d.display.mode);
    l.add("display.monitor", c.display.monitor, d.display.monitor);
    l.add("display.window_scale", c.display.window_scale, d.display.window_scale);
    l.add("display.fullscreen_resolution", c.display.fullscreen_resolution, d.display.fullscreen_resolution);
    l.add("display.render", c.display.render, d.display.render);
    l.add("display.msaa", c.display.msaa, d.display.msaa);
    l.add("display.filter", c.display.filter, d.display.filter);
    l.add("display.integer_scaling", c.display.integer_scaling, d.display.integer_scaling);
    l.add("display.borders", c.display.borders, d.display.borders);
    l.add("display.vsync", c.display.vsync, d.display.vsync);
    l.add("display.show_fps", c.display.show_fps, d.display.show_fps);
    l.add("game.orientation", c.game.orientation, d.game.orientation);
    l.add("game.pause_in_background", c.game.pause_in_background, d.game.pause_in_background);
    l.add("game.web_button", c.game.web_button, d.game.web_button);
    l.add("audio.master", c.audio.master, d.audio.master);
    l.add("audio.music", c.audio.music, d.audio.music);
    l.add("audio.sfx", c.audio.sfx, d.audio.sfx);
    // The device's own name may identify the user's hardware: never printed.
    l.add("audio.device", std::string(c.audio.device == "default" ? "default" : "(custom)"), std::string("default"));
    l.add("audio.mute_in_background", c.audio.mute_in_background, d.audio.mute_in_background);
    // These are references into both configs, only to shorten the gamepad rows that follow.
    const ov::GamepadCfg &g = c.input.gamepad, &gd = d.input.gamepad;
    l.add("input.gamepad.spin", g.spin, gd.spin);
    l.add("input.gamepad.spin_sensitivity", g.spin_sensitivity, gd.spin_sensitivity);
    l.add("input.gamepad.pointer_speed", g.pointer_speed, gd.pointer_speed);
    l.add("input.gamepad.deadzone_inner", g.deadzone_inner, gd.deadzone_inner);
    l.add("input.gamepad.deadzone_outer", g.deadzone_outer, gd.deadzone_outer);
    l.add("input.gamepad.motion_tilt", g.motion_tilt, gd.motion_tilt);
    l.add("input.gamepad.rumble", g.rumble, gd.rumble);
    l.map("input.gamepad.bindings.", g.bindings, gd.bindings);
    l.map("input.keyboard.", c.input.keyboard.keys, d.input.keyboard.keys);
    // These are references into both configs, only to shorten the enhancement rows that follow.
    const ov::EnhancementsCfg &e = c.enhancements, &ed = d.enhancements;
    l.add("enhancements.preset", e.preset, ed.preset);
    l.add("enhancements.reduce_flashing", e.reduce_flashing, ed.reduce_flashing);
    l.add("enhancements.high_contrast_meteors", e.high_contrast_meteors, ed.high_contrast_meteors);
    l.add("enhancements.infinite_life", e.infinite_life, ed.infinite_life);
    l.add("enhancements.start_level", e.start_level, ed.start_level);
    l.add("enhancements.slow_motion", e.slow_motion, ed.slow_motion);
    l.add("enhancements.fix_button_hitbox", e.fix_button_hitbox, ed.fix_button_hitbox);
    l.add("enhancements.fix_star_twinkle", e.fix_star_twinkle, ed.fix_star_twinkle);
    l.add("enhancements.fixed_seed", e.fixed_seed, ed.fixed_seed);
    return out;
}

std::string buildSupportInfo(const SupportFacts& f, const ov::Config& cfg, const Anonymizer& anonymize) {
    std::string s;
    s += "Orvanta launcher (unofficial PC port) - support info\n";
    s += std::string("Version: ") + kLauncherVersion + "\n";
    s += "Platform: " + f.platform + "\n";
    // The packed number splits into thousands. For example, 3002010 gives 3002010/1000000 = 3,
    // (3002010/1000)%1000 = 2 and 3002010%1000 = 10, so it reads "3.2.10".
    int v = f.sdlVersion;
    s += "SDL: " + std::to_string(v / 1000000) + "." + std::to_string((v / 1000) % 1000) + "." +
         std::to_string(v % 1000) + "\n";
    s += "GL: " + f.glInfo + "\n";
    for (size_t i = 0; i < f.displays.size(); ++i) {
        const DisplayFact& d = f.displays[i];
        // Displays are numbered from 1. An empty name prints as "?".
        s += "Display " + std::to_string(i + 1) + ": " + (d.name.empty() ? "?" : d.name);
        if (d.hasMode) {
            char mode[64];
            // The refresh rate is rounded to a whole number, so 1920x1080 at 59.94 prints "
            // 1920x1080@60".
            std::snprintf(mode, sizeof mode, " %dx%d@%ld", d.w, d.h, long(std::lround(d.refresh)));
            s += mode;
        }
        s += "\n";
    }
    s += "Controllers:";
    // An empty list reads "Controllers: none". Otherwise each name is bracketed, for example "
    // [name]".
    if (f.controllers.empty()) s += " none";
    for (const std::string& c : f.controllers) s += " [" + (c.empty() ? std::string("?") : c) + "]";
    s += "\n";
    s += std::string("Game files: ") + (f.assetsComplete ? "ok" : "missing") + ", version " +
         (cfg.game.dump_version.empty() ? std::string("-") : cfg.game.dump_version) +
         (cfg.game.dump_verified ? " (verified)" : " (unverified)") + "\n";
    s += "Data folder: " + f.dataDir + (f.portable ? " (portable)" : "") + "\n";
    s += "Non-default settings:\n";
    // A default-constructed Config is the reference, so "non-default" means a value that differs
    // from Config's own initial values.
    ov::Config defaults;
    std::vector<std::string> changed = nonDefaultSettings(cfg, defaults);
    // With nothing changed, the section still gets one "  (none)" line, so its heading never
    // stands alone.
    if (changed.empty()) s += "  (none)\n";
    for (const std::string& l : changed) s += l;
    s += std::string("Save: ") + (f.saveValid ? "ok" : "none") + ", backups " + std::to_string(f.backupCount) +
         "\n";
    if (f.hasGameLog) {
        s += "Last game log (tail):\n";
        for (const std::string& l : f.logTail) s += "  " + l + "\n";
    }
    // The whole finished text goes through the anonymiser once. An empty std::function returns the
    // text unchanged.
    return anonymize ? anonymize(s) : s;
}

}  // namespace ol
