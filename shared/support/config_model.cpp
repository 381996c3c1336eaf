// Defaults, section resets, enhancement presets and the effective assets folder.
#include "support/config.h"

#include "support/paths.h"

namespace ov {

BindingMap GamepadCfg::defaultBindings() {
    return {
        {"pause", "start"},
        {"tilt_left", "leftshoulder"},
        {"tilt_right", "rightshoulder"},
        {"touch", "a"},
        {"zoom_in", "righttrigger"},
        {"zoom_out", "lefttrigger"},
    };
}

BindingMap KeyboardCfg::defaultKeys() {
    return {
        {"spin_down", "Down"},
        {"spin_left", "Left"},
        {"spin_right", "Right"},
        {"spin_up", "Up"},
        {"tilt_left", "Q"},
        {"tilt_right", "E"},
        {"touch", "Space"},
        {"zoom_in", "="},
        {"zoom_out", "-"},
    };
}

void EnhancementsCfg::applyPreset(const std::string& name) {
    preset = name;
    if (name == "original") {
        reduce_flashing = false;
        high_contrast_meteors = false;
    } else if (name == "recommended") {
        reduce_flashing = true;
        high_contrast_meteors = false;
    }
}

void Config::resetSection(const std::string& name) {
    if (name == "game") {
        // The record of the imported copy and where its files lie is not a
        // preference: resetting must not make the launcher forget the import.
        GameCfg fresh;
        fresh.dump_source = std::move(game.dump_source);
        fresh.dump_version = std::move(game.dump_version);
        fresh.dump_verified = game.dump_verified;
        fresh.assets_dir = std::move(game.assets_dir);
        game = std::move(fresh);
    } else if (name == "display") {
        display = DisplayCfg{};
    } else if (name == "audio") {
        audio = AudioCfg{};
    } else if (name == "input") {
        input = InputCfg{};
    } else if (name == "enhancements") {
        // Developer access and the one-time notice are facts about the user,
        // not enhancement choices.
        EnhancementsCfg fresh;
        fresh.dev_options = enhancements.dev_options;
        fresh.photosensitivity_notice_shown = enhancements.photosensitivity_notice_shown;
        enhancements = std::move(fresh);
    } else if (name == "launcher") {
        launcher = LauncherCfg{};
    } else if (name == "extras") {
        extras = ExtrasCfg{};
    }
}

std::string Config::assetsDir() const {
    if (!game.assets_dir.empty()) return game.assets_dir;
    return Paths::defaultAssetsDir();
}

}  // namespace ov
