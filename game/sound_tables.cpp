// The 18 effects and 7 music tracks by number, over the sound engine.
#include "game/sound_tables.h"

#include "ios/foundation.h"
#include "ios/sound_engine.h"

namespace sound {

// Indexed by sound::Effect, so entry 8 is kAlarm, the one effect that setup loads as looping.
const char* const kEffectNames[kEffects] = {
    "oa_SE_start",    "oa_SE_quit",   "oa_SE_kettei",  "oa_SE_OKhit",   "oa_SE_NGhit",
    "oa_SE_levelup2", "oa_SE_levelup_nomiss", "oa_SE_lifeup", "oa_SE_almostdead(short)",
    "oa_SE_hiyokorocket2", "oa_SE_gameover", "oa_SE_touch2", "oa_SE_spin_NW", "oa_SE_spin_NE_2",
    "oa_SE_spin_SE_2", "oa_SE_spin_SW", "oa_SE_pinchinout", "oa_SE_text2",
};

const char* const kTrackNames[kTracks] = {
    "oa_title_fine", "oa_count(short)", "bgm_gameover", "oa_BGM_Track1_n",
    "oa_BGM_Track2_n", "oa_BGM_Track3_n", "oa_BGM_Track4_n",
};

// Every effect number except 8 appears exactly once; 10 is loaded before 9.
const int kEffectLoadOrder[kEffects - 1] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 9, 11, 12, 13, 14, 15, 16, 17};

}  // namespace sound

namespace {

std::string effectPath(int n) { return NSBundle_pathForResource(sound::kEffectNames[n], "caf"); }

bool validEffect(int n) { return n >= 0 && n < sound::kEffects; }

}  // namespace

CSfx* CSfx::init() {
    setup();
    return this;
}

void CSfx::setup() {
    // The engine writes each effect's id into ids[n], and every later call uses that id. The alarm
    // is loaded last, looping, with no callbacks.
    for (int n : sound::kEffectLoadOrder) SoundEngine_LoadEffect(effectPath(n).c_str(), &ids[n]);
    SoundEngine_LoadLoopingEffect(effectPath(sound::kAlarm).c_str(), nullptr, nullptr, &ids[sound::kAlarm]);
}

// An effect number outside the table names no effect: the engine's "unknown" answer.
int CSfx::play(int n) { return validEffect(n) ? SoundEngine_StartEffect(ids[n]) : 2; }

int CSfx::play_volume(int n, float volume) {
    if (!validEffect(n)) return 2;
    // The level is set before the start, so this start plays at `volume`.
    SoundEngine_SetEffectLevel(ids[n], volume);
    return SoundEngine_StartEffect(ids[n]);
}

int CSfx::play_position(int n, const Vec3& p) {
    if (!validEffect(n)) return 2;
    // The position is set before the start, so this start plays from `p`.
    SoundEngine_SetEffectPosition(ids[n], p.x, p.y, p.z);
    return SoundEngine_StartEffect(ids[n]);
}

int CSfx::play_position_volume(int n, const Vec3& p, float volume) {
    if (!validEffect(n)) return 2;
    SoundEngine_SetEffectPosition(ids[n], p.x, p.y, p.z);
    SoundEngine_SetEffectLevel(ids[n], volume);
    return SoundEngine_StartEffect(ids[n]);
}

// A stop without a decay flag always decays.
int CSfx::stop(int n) { return stop(n, true); }

int CSfx::stop(int n, bool decay) { return validEffect(n) ? SoundEngine_StopEffect(ids[n], decay ? 1 : 0) : 2; }

// An invalid number is simply not playing, rather than getting the code 2 used elsewhere.
bool CSfx::isPlaying(int n) const { return validEffect(n) && SoundEngine_IsPlayingEffect(ids[n]); }

void CSfx::unloadAll() {
    for (uint32_t id : ids) SoundEngine_UnloadEffect(id);
}

// The effects are unloaded while the engine still exists, and then OpenAL is torn down. resume
// undoes this in the reverse order.
void CSfx::pause() {
    unloadAll();
    SoundEngine_TeardownOpenAL();
}

void CSfx::resume() {
    // OpenAL must be up again before setup reloads the effects and refills ids.
    SoundEngine_InitializeOpenAL(0);
    setup();
}

// Unlike pause, this leaves OpenAL running.
void CSfx::dealloc() { unloadAll(); }

CBgm* CBgm::init() {
    // Paths are resolved once here. Every track is then loaded and unloaded again, so no track
    // stays loaded after init.
    for (int t = 0; t < sound::kTracks; ++t) paths[t] = NSBundle_pathForResource(sound::kTrackNames[t], "caf");
    load();
    unload();
    return this;
}

namespace {
bool validTrack(int t) { return t >= 0 && t < sound::kTracks; }
}  // namespace

int CBgm::load(int track) {
    // An invalid track returns 1 without calling the engine.
    return validTrack(track) ? SoundEngine_LoadBackgroundMusicTrack(paths[track].c_str(), track, 0, 0) : 1;
}

int CBgm::unload(int track) { return SoundEngine_UnloadBackgroundMusicTrack(track); }

void CBgm::load() {
    for (int t = 0; t < sound::kTracks; ++t) load(t);
}

void CBgm::unload() {
    for (int t = 0; t < sound::kTracks; ++t) unload(t);
}

int CBgm::play(int track) {
    // Loading first lets a track that was stopped, and so unloaded, play again; the result of the
    // load is ignored.
    load(track);
    return SoundEngine_StartBackgroundMusic(track);
}

int CBgm::play_volume(int track, float volume) {
    load(track);
    SoundEngine_SetBackgroundMusicVolume(track, volume);
    return SoundEngine_StartBackgroundMusic(track);
}

// Stopping unloads the track, so the next play reloads it from paths.
int CBgm::stop(int track) { return unload(track); }
int CBgm::pause(int track) { return SoundEngine_PauseBackgroundMusic(track); }
int CBgm::resume(int track) { return SoundEngine_ResumeBackgroundMusic(track); }
int CBgm::setVolume_volume(int track, float volume) { return SoundEngine_SetBackgroundMusicVolume(track, volume); }

void CBgm::dealloc() {
    // Both the paths and every loaded track are dropped.
    for (auto& p : paths) p.clear();
    unload();
}
