// Version 1 of config.json was one flat object with camelCase keys. It is
// read into the sectioned model once; the next save writes version 2 with the
// known keys only.
#include "support/config_json.h"

namespace ov::config_json {

bool isVersion1(const Json& top) {
    int32_t version = 1;
    readKey(top, "version", version);
    return version <= 1 && !(top.is_object() && top.contains("display"));
}

void migrateVersion1(const Json& top, Config& cfg) {
    readKey(top, "windowMode", cfg.display.mode);
    // Version 1 had a single full-screen mode, which was a desktop-sized window.
    if (cfg.display.mode == "fullscreen") cfg.display.mode = "borderless";
    readKey(top, "windowScale", cfg.display.window_scale);
    readKey(top, "renderMode", cfg.display.render);
    readKey(top, "renderScale", cfg.display.render_scale);
    readKey(top, "msaa", cfg.display.msaa);
    readKey(top, "filter", cfg.display.filter);
    readKey(top, "integerScaling", cfg.display.integer_scaling);
    readKey(top, "vsync", cfg.display.vsync);
    readKey(top, "orientation", cfg.game.orientation);
    readKey(top, "masterVolume", cfg.audio.master);
    readKey(top, "musicVolume", cfg.audio.music);
    readKey(top, "sfxVolume", cfg.audio.sfx);
    readKey(top, "muteInBackground", cfg.audio.mute_in_background);
    readKey(top, "pauseInBackground", cfg.game.pause_in_background);
    readKey(top, "audioDevice", cfg.audio.device);
    readKey(top, "wheelPinchStep", cfg.input.wheel_pinch_step);
    readKey(top, "gamepad", cfg.input.gamepad.enabled);
    readKey(top, "webButton", cfg.game.web_button);
    readKey(top, "assetsDir", cfg.game.assets_dir);
    readKey(top, "overrideDir", cfg.game.override_dir);
}

}  // namespace ov::config_json
