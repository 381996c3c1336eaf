// Version 1 of config.json was one flat object with camelCase keys. It is
// read into the sectioned model once; the next save writes version 2 with the
// known keys only.
#include "support/config_json.h"

namespace ov::config_json {

bool isVersion1(const Json& top) {
    int32_t version = 1;
    rd(top, "version", version);
    return version <= 1 && !(top.is_object() && top.contains("display"));
}

void migrateVersion1(const Json& top, Config& cfg) {
    rd(top, "windowMode", cfg.display.mode);
    // Version 1 had a single full-screen mode, which was a desktop-sized window.
    if (cfg.display.mode == "fullscreen") cfg.display.mode = "borderless";
    rd(top, "windowScale", cfg.display.window_scale);
    rd(top, "renderMode", cfg.display.render);
    rd(top, "renderScale", cfg.display.render_scale);
    rd(top, "msaa", cfg.display.msaa);
    rd(top, "filter", cfg.display.filter);
    rd(top, "integerScaling", cfg.display.integer_scaling);
    rd(top, "vsync", cfg.display.vsync);
    rd(top, "orientation", cfg.game.orientation);
    rd(top, "masterVolume", cfg.audio.master);
    rd(top, "musicVolume", cfg.audio.music);
    rd(top, "sfxVolume", cfg.audio.sfx);
    rd(top, "muteInBackground", cfg.audio.mute_in_background);
    rd(top, "pauseInBackground", cfg.game.pause_in_background);
    rd(top, "audioDevice", cfg.audio.device);
    rd(top, "wheelPinchStep", cfg.input.wheel_pinch_step);
    rd(top, "gamepad", cfg.input.gamepad.enabled);
    rd(top, "webButton", cfg.game.web_button);
    rd(top, "assetsDir", cfg.game.assets_dir);
    rd(top, "overrideDir", cfg.game.override_dir);
}

}  // namespace ov::config_json
