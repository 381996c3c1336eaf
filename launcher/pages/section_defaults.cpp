// Per-tab defaults and the launcher's follow-up for each.
#include "section_defaults.h"

namespace ol {

DefaultsEffect resetTabDefaults(ov::Config& cfg, const std::string& section) {
    DefaultsEffect e;
    if (section == "game") {
        const bool musicWasOn = cfg.launcher.music;
        const std::string orientation = cfg.game.orientation;
        const int32_t textScale = cfg.launcher.text_scale;
        const std::string onPlay = cfg.launcher.on_play;
        cfg.resetSection("game");
        cfg.resetSection("enhancements");
        cfg.resetSection("launcher");
        cfg.launcher.text_scale = textScale;
        cfg.launcher.on_play = onPlay;
        // The reset turns the launcher music off: it must stop now, not at the next start.
        e.stopMusic = musicWasOn && !cfg.launcher.music;
        e.rebuildDisplayLists = orientation != cfg.game.orientation;
        e.reset = true;
    } else if (section == "display" || section == "input") {
        cfg.resetSection(section);
        e.rebuildDisplayLists = section == "display";
        e.reset = true;
    } else if (section == "audio") {
        cfg.resetSection("audio");
        e.applyAudio = true;
        e.reset = true;
    }
    return e;
}

}  // namespace ol
