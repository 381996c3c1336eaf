// The text a save writes: the fields merged into the text last read, so that
// members this program does not know survive.
#include "support/config_json.h"

#include <charconv>
#include <cmath>

namespace ov::config_json {

namespace {

// The member `name` of `parent` as an object: created when missing, replaced
// by an empty object when it holds anything else.
Json& obj(Json& parent, const char* name) {
    Json& m = parent[name];
    if (!m.is_object()) m = Json::object();
    return m;
}

// The shortest decimal text that reads back as the same float, stored as the
// double of that text: widening the float itself would write its binary
// noise (0.8f as 0.800000011920929) into a file people edit by hand.
Json num(float f) {
    if (!std::isfinite(f)) return Json(static_cast<double>(f));
    char text[64];
    const char* end = std::to_chars(text, text + sizeof text, f).ptr;
    double d = 0;
    std::from_chars(text, end, d);  // both locale-free: a decimal comma changes nothing
    return Json(d);
}

}  // namespace

std::string renderText(const Config& cfg) {
    Json top = cfg.rawJson.empty() ? Json::object() : parseText(cfg.rawJson);
    if (!top.is_object()) top = Json::object();
    top["version"] = 2;
    {
        Json& s = obj(top, "game");
        const GameCfg& c = cfg.game;
        s["dump_source"] = c.dump_source;
        s["dump_version"] = c.dump_version;
        s["dump_verified"] = c.dump_verified;
        s["assets_dir"] = c.assets_dir;
        s["override_dir"] = c.override_dir;
        s["orientation"] = c.orientation;
        s["pause_in_background"] = c.pause_in_background;
        s["web_button"] = c.web_button;
    }
    {
        Json& s = obj(top, "display");
        const DisplayCfg& c = cfg.display;
        s["mode"] = c.mode;
        s["monitor"] = c.monitor;
        s["window_scale"] = c.window_scale;
        s["custom_width"] = c.custom_width;
        s["custom_height"] = c.custom_height;
        s["fullscreen_resolution"] = c.fullscreen_resolution;
        s["render"] = c.render;
        s["render_scale"] = c.render_scale;
        s["msaa"] = c.msaa;
        s["filter"] = c.filter;
        s["integer_scaling"] = c.integer_scaling;
        s["borders"] = c.borders;
        s["vsync"] = c.vsync;
        s["show_fps"] = c.show_fps;
    }
    {
        Json& s = obj(top, "audio");
        const AudioCfg& c = cfg.audio;
        s["master"] = num(c.master);
        s["music"] = num(c.music);
        s["sfx"] = num(c.sfx);
        s["device"] = c.device;
        s["mute_in_background"] = c.mute_in_background;
    }
    {
        Json& s = obj(top, "input");
        const InputCfg& c = cfg.input;
        s["mouse_as_touch"] = c.mouse_as_touch;
        s["wheel_pinch_step"] = num(c.wheel_pinch_step);
        Json& g = obj(s, "gamepad");
        const GamepadCfg& p = c.gamepad;
        g["enabled"] = p.enabled;
        g["guid"] = p.guid;
        g["glyphs"] = p.glyphs;
        g["spin"] = p.spin;
        g["spin_sensitivity"] = num(p.spin_sensitivity);
        g["pointer_speed"] = num(p.pointer_speed);
        g["deadzone_inner"] = num(p.deadzone_inner);
        g["deadzone_outer"] = num(p.deadzone_outer);
        g["curve"] = p.curve;
        g["invert_x"] = p.invert_x;
        g["invert_y"] = p.invert_y;
        g["motion_tilt"] = p.motion_tilt;
        g["motion_sensitivity"] = num(p.motion_sensitivity);
        g["rumble"] = num(p.rumble);
        g["bindings"] = Json(p.bindings);
        obj(s, "keyboard")["keys"] = Json(c.keyboard.keys);
    }
    {
        Json& s = obj(top, "enhancements");
        const EnhancementsCfg& c = cfg.enhancements;
        s["preset"] = c.preset;
        s["reduce_flashing"] = c.reduce_flashing;
        s["high_contrast_meteors"] = c.high_contrast_meteors;
        s["infinite_life"] = c.infinite_life;
        s["start_level"] = c.start_level;
        s["slow_motion"] = c.slow_motion;
        s["fix_button_hitbox"] = c.fix_button_hitbox;
        s["fix_star_twinkle"] = c.fix_star_twinkle;
        s["dev_options"] = c.dev_options;
        s["show_touches"] = c.show_touches;
        s["fixed_seed"] = c.fixed_seed;
        s["photosensitivity_notice_shown"] = c.photosensitivity_notice_shown;
    }
    {
        Json& s = obj(top, "launcher");
        const LauncherCfg& c = cfg.launcher;
        s["on_play"] = c.on_play;
        s["music"] = c.music;
        s["text_scale"] = c.text_scale;
        s["static_background"] = c.static_background;
        s["shortcut_target"] = c.shortcut_target;
        s["window_w"] = c.window_w;
        s["window_h"] = c.window_h;
        s["window_x"] = c.window_x;
        s["window_y"] = c.window_y;
    }
    {
        Json& s = obj(top, "extras");
        const ExtrasCfg& c = cfg.extras;
        s["update_check"] = c.update_check;
        s["update_feed"] = c.update_feed;
        s["touchhle_path"] = c.touchhle_path;
    }
    // Strings can come from outside (an Info.plist's version, a path) and need
    // not be valid UTF-8; the strict serialiser would abort the program on them
    // with exceptions disabled. They are written with U+FFFD instead.
    return top.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace ov::config_json
