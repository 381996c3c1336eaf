#pragma once
// The game's sounds by number: 18 effects (CSfx) and 7 music tracks (CBgm)
// over the sound engine.
#include <cstdint>
#include <string>

#include "game/vecmtx.h"
#include "ios/ns_object.h"

namespace sound {

enum Effect : int {
    kStart = 0, kQuit = 1, kKettei = 2, kOkHit = 3, kNgHit = 4, kLevelUp = 5, kLevelUpNoMiss = 6,
    kLifeUp = 7, kAlarm = 8, kChickRocket = 9, kGameOver = 10, kTouch = 11, kSpinNW = 12,
    kSpinNE = 13, kSpinSE = 14, kSpinSW = 15, kPinch = 16, kText = 17,
};
constexpr int kEffects = 18;
constexpr int kTracks = 7;

// File names without ".caf", by effect and by track.
extern const char* const kEffectNames[kEffects];
extern const char* const kTrackNames[kTracks];
// The order in which CSfx::setup loads the one-shot effects (8 follows, looping).
extern const int kEffectLoadOrder[kEffects - 1];

}  // namespace sound

// The playing and stopping calls are virtual so tests can listen to which
// effects the game asks for without a sound device.
class CSfx : public NSObject {
public:
    CSfx* init();
    void setup();
    virtual int play(int n);
    virtual int play_volume(int n, float volume);
    virtual int play_position(int n, const Vec3& position);
    virtual int play_position_volume(int n, const Vec3& position, float volume);
    int stop(int n);
    virtual int stop(int n, bool decay);
    virtual bool isPlaying(int n) const;
    void pause();
    void resume();
    void dealloc() override;

    uint32_t ids[sound::kEffects] = {};

private:
    void unloadAll();
};

class CBgm : public NSObject {
public:
    CBgm* init();
    int play(int track);
    int play_volume(int track, float volume);
    int stop(int track);
    int pause(int track);
    int resume(int track);
    int setVolume_volume(int track, float volume);
    void load();
    void unload();
    int load(int track);
    int unload(int track);
    void dealloc() override;

    std::string paths[sound::kTracks];
};
