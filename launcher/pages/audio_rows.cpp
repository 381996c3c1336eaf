// The audio tab's rows: volumes, output device, muting and the launcher music.
#include "binding_tables.h"
#include "row_helpers.h"
#include "value_text.h"

namespace ol {

namespace {

// Every audio row goes to the mixer in the frame of its change.
RowEffect audio() {
    // Starts from the common changed effect and adds applyAudio, so every audio setter below
    // returns the same flags and the music toggle adds its own on top.
    RowEffect e = rows::changed();
    e.applyAudio = true;
    return e;
}

// The three volume sliders share one range, 0 to 1 in steps of 0.1, shown as a percentage. For
// example, a stored 0.7 steps to 0.6 or 0.8.
SettingRow volume(const char* id, const char* label, const char* help, const char* key, int offset,
                  float (*get)(const ov::Config&), RowEffect (*set)(ov::Config&, float)) {
    return {.kind = RowKind::Slider, .id = id, .label = label, .help = help, .key = key, .offset = offset,
            .lo = 0.0f, .hi = 1.0f, .step = 0.1f, .value = get, .setValue = set, .shown = percentText};
}

// Rows are pushed in display order, and each offset is 36 more than the last (0, 36, 72, 108, 144,
// 180).
std::vector<SettingRow> build() {
    std::vector<SettingRow> r;
    r.push_back(volume("a.master", "master volume", "Volume of everything.", "audio.master", 0,
                       [](const ov::Config& c) { return c.audio.master; },
                       [](ov::Config& c, float v) { c.audio.master = v; return audio(); }));
    r.push_back(volume("a.music", "music", "The game's music, on top of its own volume.", "audio.music", 36,
                       [](const ov::Config& c) { return c.audio.music; },
                       [](ov::Config& c, float v) { c.audio.music = v; return audio(); }));
    r.push_back(volume("a.sfx", "effects", "Hits, spins and menu sounds.", "audio.sfx", 72,
                       [](const ov::Config& c) { return c.audio.sfx; },
                       [](ov::Config& c, float v) { c.audio.sfx = v; return audio(); }));
    r.push_back({
        .kind = RowKind::Selector, .id = "a.device", .label = "output device", .help = "Where the sound plays.",
        .key = "audio.device", .offset = 108,
        .choices = [](const ov::Config&, const PageLists& l) {
            // Choice 0 is always the default entry, so device i of the list is choice i + 1. Names
            // are lower-cased only for display; the stored name stays as listed.
            std::vector<std::string> out{"default device"};
            for (const std::string& d : l.audioDevices) out.push_back(lowerAscii(d));
            return out;
        },
        .selected = [](const ov::Config& c, const PageLists& l) {
            // With no match, which includes a stored "default", the selection stays 0.
            int sel = 0;  // the last entry of that name, as the list is walked to its end
            for (size_t i = 0; i < l.audioDevices.size(); ++i)
                if (l.audioDevices[i] == c.audio.device) sel = int(i) + 1;
            return sel;
        },
        .choose = [](ov::Config& c, const PageLists& l, int i) {
            // Accepts 0 through the device count. For example, with 2 devices choice 2 is the
            // second device, while 3 returns an empty effect and changes nothing.
            if (i < 0 || size_t(i) > l.audioDevices.size()) return RowEffect{};
            // Choice 0 stores the word "default" rather than an empty string. Any other choice
            // stores the device's own name, not its lower-cased label.
            c.audio.device = i == 0 ? std::string("default") : l.audioDevices[size_t(i) - 1];
            return audio();
        },
    });
    r.push_back({
        .kind = RowKind::Toggle, .id = "a.mute", .label = "mute in background",
        .help = "Silences the game while its window is not active.", .key = "audio.mute_in_background",
        .offset = 144,
        .isOn = [](const ov::Config& c) { return c.audio.mute_in_background; },
        .setOn = [](ov::Config& c, bool on) { c.audio.mute_in_background = on; return audio(); },
    });
    r.push_back({
        .kind = RowKind::Toggle, .id = "a.lmusic", .label = "launcher music",
        .help = "Plays the title music quietly in this launcher.", .key = "launcher.music", .offset = 180,
        .isOn = [](const ov::Config& c) { return c.launcher.music; },
        .setOn = [](ov::Config& c, bool on) {
            c.launcher.music = on;
            RowEffect e = audio();
            // Exactly one of musicOn and musicOff is set, so the launcher music is started or
            // stopped in the same frame as the toggle.
            e.musicOn = on;
            e.musicOff = !on;
            return e;
        },
    });
    return r;
}

}  // namespace

// Built once into a static; every caller shares the same rows and their function pointers.
const std::vector<SettingRow>& audioRows() {
    static const std::vector<SettingRow> rows = build();
    return rows;
}

}  // namespace ol
