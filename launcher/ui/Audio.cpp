// UI audio: one effect id per file, title music and preview tracks, device changes; all UI thread.
#include "ui/Audio.h"

#include <map>

#include <SDL3/SDL.h>

#include "ios/sound_engine.h"
#include "support/fileio.h"

namespace oui::audio {

namespace {
// Set only when the engine initialised. reopen, shutdown, music, testMusic and play do nothing
// while it is false.
bool gOk = false;
// Keeps one id per path, including 0 for a path whose load failed, so a failing file is not loaded
// again on every play.
std::map<std::string, unsigned> gFx;
// The path of the title music on track 0. It is empty when none is loaded, after music("") pauses
// it, or after a failed load.
std::string gMusic;
bool gTestPlaying = false;
// The time at which the preview ends. update() compares its `now` against it, so testMusic and
// update must use the same clock.
double gTestUntil = 0;

constexpr int kTitleTrack = 0;
constexpr int kPreviewTrack = 1;
}  // namespace

bool init(const std::string& device) {
    if (gOk) return true;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) return false;
    // A named device that fails to open falls back to the default device; an empty name asks for
    // the default directly.
    if (!SoundEngineExt_open(device.empty() ? nullptr : device.c_str())) SoundEngineExt_open(nullptr);
    // Only a return of 0 counts as success. On failure gOk stays false, so a later init() runs the
    // whole setup again.
    gOk = SoundEngine_Initialize(0) == 0;
    return gOk;
}

void reopen(const std::string& device) {
    if (!gOk) return;
    SoundEngineExt_close();
    if (!SoundEngineExt_open(device.c_str())) SoundEngineExt_open(nullptr);
}

void shutdown() {
    if (!gOk) return;
    SoundEngine_Teardown();
    SoundEngineExt_close();
    gFx.clear();
    gMusic.clear();
    gTestPlaying = false;
    gOk = false;
}

void setVolumes(float master, float music, float sfx) { SoundEngineExt_setUserVolumes(master, music, sfx); }

Track decodeMusic(const std::string& path) {
    // A missing file is not worth the engine's log line: music() passes over it too.
    if (!ov::fileExists(path)) return Track{path, nullptr};
    return Track{path, SoundEngineExt_decodeSound(path.c_str())};
}

void music(const std::string& path, float volume, const Track* decoded) {
    if (!gOk) return;
    if (path.empty()) {
        SoundEngine_PauseBackgroundMusic(kTitleTrack);
        gMusic.clear();
        return;
    }
    // The same path again only sets the volume and starts the track; nothing is reloaded.
    if (path == gMusic) {
        SoundEngine_SetBackgroundMusicVolume(kTitleTrack, volume);
        SoundEngine_StartBackgroundMusic(kTitleTrack);
        return;
    }
    if (!ov::fileExists(path)) return;
    // The pre-decoded Track is used only when it is of this very path. Otherwise the engine reads
    // and decodes the file itself.
    const int loaded = decoded && decoded->path == path
                           ? SoundEngineExt_LoadBackgroundMusicDecoded(path.c_str(), decoded->sound, kTitleTrack)
                           : SoundEngine_LoadBackgroundMusicTrack(path.c_str(), kTitleTrack, 0, 1);
    if (loaded != 0) {
        // The engine emptied track 0: no title music is on record any more.
        gMusic.clear();
        return;
    }
    gMusic = path;
    SoundEngine_SetBackgroundMusicVolume(kTitleTrack, volume);
    SoundEngine_StartBackgroundMusic(kTitleTrack);
}

void testMusic(const std::string& path, double now, double duration) {
    if (!gOk || !ov::fileExists(path)) return;
    if (SoundEngine_LoadBackgroundMusicTrack(path.c_str(), kPreviewTrack, 0, 1) != 0) return;
    SoundEngine_SetBackgroundMusicVolume(kPreviewTrack, 0.8f);
    SoundEngine_StartBackgroundMusic(kPreviewTrack);
    // The title track is paused under the preview; update() starts it again once the preview's
    // time is up.
    if (!gMusic.empty()) SoundEngine_PauseBackgroundMusic(kTitleTrack);
    gTestPlaying = true;
    gTestUntil = now + duration;
}

void update(double now) {
    // A testMusic at now 10 with duration 5 ends at the first update with now of 15 or more. That
    // update unloads track 1 and resumes the title music, if any is on record.
    if (!gTestPlaying || now < gTestUntil) return;
    gTestPlaying = false;
    SoundEngine_UnloadBackgroundMusicTrack(kPreviewTrack);
    if (!gMusic.empty()) SoundEngine_StartBackgroundMusic(kTitleTrack);
}

void play(const std::string& path, float level) {
    if (!gOk || path.empty()) return;
    auto it = gFx.find(path);
    unsigned id = 0;
    if (it != gFx.end()) {
        id = it->second;
    } else {
        unsigned loaded = 0;
        if (ov::fileExists(path) && SoundEngine_LoadEffect(path.c_str(), &loaded) == 0) id = loaded;
        // Stored even when the load failed (id 0), so later plays of that path return at once.
        gFx[path] = id;
    }
    if (id == 0) return;
    SoundEngine_SetEffectLevel(id, level);
    SoundEngine_StartEffect(id);
}

bool running() { return gOk; }
const std::string& currentMusic() { return gMusic; }
bool previewPlaying() { return gTestPlaying; }
long effectId(const std::string& path) {
    auto it = gFx.find(path);
    // The -1 tells a path that was never played apart from one whose load failed, which is stored
    // as 0.
    return it == gFx.end() ? -1 : long(it->second);
}

}  // namespace oui::audio
