// The sound engine's flat interface over the shared mixer state.
#include <map>
#include <string>
#include <vector>

#include "ios/foundation.h"
#include "ios/sound/caf.h"
#include "ios/sound/engine_detail.h"
#include "ios/sound_engine.h"
#include "support/fileio.h"

namespace ios::sound {

namespace {

// Main thread only (the mixer never touches these).
bool g_alive = false;
// Effect identifiers start at 1 and are never handed out twice, since resetForTests leaves this
// counter alone.
uint32_t g_nextId = 1;
// The map is heap-allocated and never destroyed, so every cached sound lives until the process
// ends. The key is the path as given, so two spellings of one file decode separately.
std::map<std::string, PcmRef>& cache() {
    static auto* c = new std::map<std::string, PcmRef>();
    return *c;
}

bool validSlot(int slot) { return slot >= 0 && slot < kMusicSlots; }

void logLoadFailure(const char* path, CafStatus status) {
    switch (status) {
    case CafStatus::NotLpcm: NSLog("SoundEngine: %s is not LPCM", path); break;
    case CafStatus::DamagedDesc:
        NSLog("SoundEngine: %s has a description chunk shorter than its 32 bytes", path);
        break;
    case CafStatus::DamagedData:
        NSLog("SoundEngine: %s has a data chunk shorter than its 4-byte header", path);
        break;
    case CafStatus::NoSamples: break;  // an empty sound is not worth a line
    // NotCaf lands here. Ok never does, because the caller only logs failures.
    default: NSLog("SoundEngine: cannot load %s", path); break;
    }
}

// Runs `fn` on the effect `id` under the mutex: 1 when not initialised, 2 when unknown, else 0.
template <typename Fn>
int withEffect(unsigned id, Fn fn) {
    // g_alive is read without the mutex: only the main thread writes it.
    if (!g_alive) return 1;
    std::lock_guard<std::mutex> lock(mixerMutex());
    auto it = mixerState().effects.find(id);
    if (it == mixerState().effects.end()) return 2;
    fn(it->second);
    return 0;
}

// Runs `fn` on the track in `slot` under the mutex: 1 for an invalid or empty slot, else 0.
template <typename Fn>
int withTrack(int slot, Fn fn) {
    if (!validSlot(slot)) return 1;
    std::lock_guard<std::mutex> lock(mixerMutex());
    auto& track = mixerState().music[static_cast<size_t>(slot)];
    if (!track) return 1;
    fn(*track);
    return 0;
}

void removeAllEffects() {
    // The map is taken out under the lock, but the effects themselves are destroyed when gone
    // leaves scope, after the lock is released. That keeps freeing samples out of the mixer's
    // locked section.
    std::map<uint32_t, Effect> gone;
    {
        std::lock_guard<std::mutex> lock(mixerMutex());
        gone.swap(mixerState().effects);
    }
}

int loadEffect(const char* path, bool loop, unsigned* id) {
    if (!g_alive) return 1;
    // The file is read and decoded before the lock is taken. A failed load answers -1 rather than
    // 1.
    PcmRef pcm = loadSound(path);
    if (!pcm) return -1;
    // An identifier is used up only once the sound has loaded.
    const uint32_t newId = g_nextId++;
    {
        std::lock_guard<std::mutex> lock(mixerMutex());
        // operator[] creates a default Effect, so a new effect starts with its default play state
        // and level until StartEffect.
        Effect& e = mixerState().effects[newId];
        e.pcm = std::move(pcm);
        e.loop = loop;
    }
    // A null id still creates the effect, which can then never be addressed.
    if (id) *id = newId;
    return 0;
}

}  // namespace

PcmRef loadSound(const char* path) {
    if (!path) {
        NSLog("SoundEngine: cannot load %s", "(null)");
        return nullptr;
    }
    auto hit = cache().find(path);
    // A cached sound is shared: every effect or track loaded from this path plays the same
    // samples.
    if (hit != cache().end()) return hit->second;
    PcmRef shared = decodeSound(path);
    // Failures are not cached, so a bad path is read and logged again on each call.
    if (shared) cache().emplace(path, shared);
    return shared;
}

PcmRef decodeSound(const char* path) {
    if (!path) {
        NSLog("SoundEngine: cannot load %s", "(null)");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    bool tooLarge = false;
    if (!ov::readFile(path, bytes, ov::kMaxGameFileBytes, &tooLarge)) {
        if (tooLarge) logTooLarge("SoundEngine", path);
        NSLog("SoundEngine: cannot load %s", path);
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    CafInfo info;
    CafStatus status = decodeCaf(bytes.data(), bytes.size(), *pcm, info);
    if (status != CafStatus::Ok) {
        logLoadFailure(path, status);
        return nullptr;
    }
    // Without a desc chunk, the defaults are assumed and no warning is logged.
    if (info.described && !info.playsAsRecorded()) {
        // Nothing is resampled or converted: such a sound plays at the wrong
        // speed or as noise, so say which file it is.
        NSLog("SoundEngine: %s is %.0f Hz, %u-bit%s, %u channel(s); it plays as 44100 Hz 16-bit PCM",
              path, info.sampleRate, info.bitsPerChannel, (info.formatFlags & 1) ? " float" : "",
              info.channels);
    }
    return pcm;
}

namespace detail {
PcmRef cachedForTests(const std::string& path) {
    auto it = cache().find(path);
    return it == cache().end() ? nullptr : it->second;
}

void resetForTests() {
    // The stream is closed before the state is replaced, and the cache and g_nextId are kept.
    SoundEngineExt_close();
    g_alive = false;
    std::lock_guard<std::mutex> lock(mixerMutex());
    mixerState() = MixerState{};
}
}  // namespace detail

}  // namespace ios::sound

using namespace ios::sound;

void SoundEngineExt_setUserVolumes(float master, float music, float sfx) {
    // The values are stored unclamped. mixFrames multiplies them into every voice's gain on the
    // next buffer.
    std::lock_guard<std::mutex> lock(mixerMutex());
    MixerState& s = mixerState();
    s.userMaster = master;
    s.userMusic = music;
    s.userSfx = sfx;
}

void SoundEngineExt_setMuted(bool muted) {
    std::lock_guard<std::mutex> lock(mixerMutex());
    // Muting sets the gain to zero but voices keep advancing, so after unmuting they resume where
    // time has carried them.
    mixerState().muted = muted;
}

int SoundEngine_Initialize(float) {
    // The volume argument is ignored. Effects are cleared but loaded music slots are kept.
    SoundEngineExt_open(nullptr);
    removeAllEffects();
    g_alive = true;
    return 0;
}

int SoundEngine_Teardown() {
    g_alive = false;
    std::map<uint32_t, Effect> goneEffects;
    // Both are declared before the lock, so they are destroyed after it is released. Later track
    // calls then answer 1 for the emptied slots.
    std::array<std::unique_ptr<MusicTrack>, kMusicSlots> goneMusic;
    {
        // One lock for both: a buffer mixed between two would hold the music
        // alone. They are freed after it, where the mixer does not wait.
        std::lock_guard<std::mutex> lock(mixerMutex());
        goneEffects.swap(mixerState().effects);
        goneMusic.swap(mixerState().music);
    }
    return 0;
}

int SoundEngine_InitializeOpenAL(float) {
    // This does the same as Initialize, except that no stream is opened.
    removeAllEffects();
    g_alive = true;
    return 0;
}

int SoundEngine_TeardownOpenAL() {
    removeAllEffects();
    g_alive = false;
    return 0;
}

int SoundEngine_SetMasterVolume(float volume) {
    // This works whether or not the engine is initialised.
    std::lock_guard<std::mutex> lock(mixerMutex());
    mixerState().master = volume;
    return 0;
}

int SoundEngine_SetListenerPosition(float, float, float) { return g_alive ? 0 : 1; }

int SoundEngine_LoadEffect(const char* path, unsigned* id) { return loadEffect(path, false, id); }

int SoundEngine_LoadLoopingEffect(const char* path, const char*, const char*, unsigned* id) {
    return loadEffect(path, true, id);
}

// gone is declared before the guard, so it is destroyed after the guard unlocks, freeing the
// effect outside the mixer's lock.
int SoundEngine_UnloadEffect(unsigned id) {
    if (!g_alive) return 1;
    Effect gone;
    std::lock_guard<std::mutex> lock(mixerMutex());
    auto it = mixerState().effects.find(id);
    if (it == mixerState().effects.end()) return 2;
    gone = std::move(it->second);
    mixerState().effects.erase(it);
    return 0;
}

int SoundEngine_StartEffect(unsigned id) {
    return withEffect(id, [](Effect& e) {
        // Rewinding first makes a start of a playing effect restart it from the beginning.
        e.position = 0;
        e.playing = true;
    });
}

int SoundEngine_StopEffect(unsigned id, unsigned char) {
    return withEffect(id, [](Effect& e) {
        e.playing = false;
        e.position = 0;
    });
}

int SoundEngine_SetEffectLevel(unsigned id, float level) {
    return withEffect(id, [level](Effect& e) { e.level = level; });
}

int SoundEngine_SetEffectPosition(unsigned id, float, float, float) {
    // The position is ignored; the call only reports 1 or 2 for an uninitialised engine or an
    // unknown id.
    return withEffect(id, [](Effect&) {});
}

bool SoundEngine_IsPlayingEffect(unsigned id) {
    // The answer is also false when the engine is not initialised or the id is unknown.
    bool playing = false;
    withEffect(id, [&playing](Effect& e) { playing = e.playing; });
    return playing;
}

namespace {

int putMusic(int slot, PcmRef pcm) {
    // The first load into a slot creates its track; a reload keeps its volume but stops and
    // rewinds it. The old sound is released after the lock. A null sound still empties the slot
    // and answers -1, and the mixer skips it.
    const bool decoded = pcm != nullptr;
    PcmRef old;
    {
        std::lock_guard<std::mutex> lock(mixerMutex());
        auto& track = mixerState().music[static_cast<size_t>(slot)];
        if (!track) track = std::make_unique<MusicTrack>();
        old = std::move(track->pcm);
        track->pcm = std::move(pcm);
        track->playing = false;
        track->position = 0;
    }
    return decoded ? 0 : -1;
}

}  // namespace

int SoundEngine_LoadBackgroundMusicTrack(const char* path, int slot, unsigned char, unsigned char) {
    // No caller passes these: the call then does nothing and answers 0.
    if (!validSlot(slot) || !path) return 0;
    return putMusic(slot, loadSound(path));  // decoded before the lock: the mixer never waits for a file
}

SoundEngineExt_Sound SoundEngineExt_decodeSound(const char* path) { return decodeSound(path); }

int SoundEngineExt_LoadBackgroundMusicDecoded(const char* path, SoundEngineExt_Sound sound, int slot) {
    if (!validSlot(slot) || !path) return 0;
    auto hit = cache().find(path);
    // An already cached sound wins over the one passed in, which is then dropped.
    if (hit != cache().end()) return putMusic(slot, hit->second);
    if (sound) cache().emplace(path, sound);
    return putMusic(slot, std::move(sound));
}

int SoundEngine_UnloadBackgroundMusicTrack(int slot) {
    if (!validSlot(slot)) return 0;
    // gone outlives the guard, so the track is freed after the unlock.
    std::unique_ptr<MusicTrack> gone;
    std::lock_guard<std::mutex> lock(mixerMutex());
    gone = std::move(mixerState().music[static_cast<size_t>(slot)]);
    return 0;
}

int SoundEngine_StartBackgroundMusic(int slot) {
    // No rewind happens here, so Start and Resume behave alike; only loading resets the position.
    return withTrack(slot, [](MusicTrack& t) { t.playing = true; });
}

int SoundEngine_ResumeBackgroundMusic(int slot) { return SoundEngine_StartBackgroundMusic(slot); }

int SoundEngine_PauseBackgroundMusic(int slot) {
    return withTrack(slot, [](MusicTrack& t) { t.playing = false; });
}

int SoundEngine_SetBackgroundMusicVolume(int slot, float volume) {
    // The volume is stored unclamped and multiplies with the music and master gains.
    return withTrack(slot, [volume](MusicTrack& t) { t.volume = volume; });
}
