// The app delegate's music: the title piece, the game-over pieces and the
// four layers of the play music chosen by life, each faded per tick; and the
// small sound helpers the game offers.
#include "game/app/orvanta.h"
#include "game/core.h"
#include "game/game_globals.h"
#include "game/gameover.h"
#include "game/sound_tables.h"
#include "game/title.h"
#include "ios/sound_engine.h"


namespace {

// The flag and volume are recorded even with no bgm object, so the bookkeeping in bgmPlaying and
// bgmVolume keeps running without a music engine.
void startTrack(int32_t* playing, float* volume, int t, float v) {
    volume[t] = v;
    if (bgm) bgm->play_volume(t, v);
    playing[t] = 1;
}

void stopTrack(int32_t* playing, float* volume, int t) {
    if (bgm) bgm->stop(t);
    playing[t] = 0;
    volume[t] = 0;
}

// Lowers a playing track by `step`, stopping it at 0.
void fadeTrack(int32_t* playing, float* volume, int t, float step) {
    // A track that is not playing is left alone, so fading a stopped track changes nothing.
    if (!playing[t]) return;
    // Starting at 1.0 with a step of 0.05, the track reaches 0 and stops after about twenty ticks.
    volume[t] -= step;
    if (volume[t] <= 0)
        stopTrack(playing, volume, t);
    else if (bgm)
        bgm->setVolume_volume(t, volume[t]);
}

}  // namespace

void orvanta::changeBgm() {
    // Title music.
    if (title->isActive()) {
        // Track 0 starts at full volume once. After the title closes, it loses 0.05 per tick.
        if (!bgmPlaying[0]) startTrack(bgmPlaying, bgmVolume, 0, 1.0f);
    } else {
        fadeTrack(bgmPlaying, bgmVolume, 0, 0.05f);
    }

    // Game-over pieces.
    if (core->isDead()) {
        // Until isDeadDone reports true, neither game-over track changes. Track 1 plays while the
        // game-over step is 3 or lower. Past that, track 1 fades out while track 2 starts at full
        // volume.
        if (core->isDeadDone()) {
            if (gameover->step() <= 3) {
                if (!bgmPlaying[1]) startTrack(bgmPlaying, bgmVolume, 1, 1.0f);
            } else {
                fadeTrack(bgmPlaying, bgmVolume, 1, 0.05f);
                if (!bgmPlaying[2]) startTrack(bgmPlaying, bgmVolume, 2, 1.0f);
            }
        }
    } else {
        fadeTrack(bgmPlaying, bgmVolume, 1, 0.05f);
        fadeTrack(bgmPlaying, bgmVolume, 2, 0.05f);
    }

    // Play layers.
    if (title->isActive() || core->isDead()) {
        // While the title shows or the core is dead, layers 3 to 6 lose 0.02 per tick.
        for (int t = 3; t <= 6; ++t) {
            if (!bgmPlaying[t]) continue;
            bgmVolume[t] -= 0.02f;
            if (bgmVolume[t] < 0) {
                stopTrack(bgmPlaying, bgmVolume, t);
                break;  // the later layers wait for the next tick
            }
            if (bgm) bgm->setVolume_volume(t, bgmVolume[t]);
        }
    } else if (!title->isDone() || gameover->isActive()) {
        // Left as they are.
    } else {
        // A negative life keeps the previous wanted layer. Example: life 75 picks layer 5, which
        // jumps to 1.0, while the other layers lose 0.1 per tick, floored at 0.
        bgmWanted = bgmLayerForLife(core->life(), bgmWanted);
        bgmLayer = bgmWanted;
        for (int t = 3; t <= 6; ++t) {
            if (t == bgmLayer) {
                if (bgmVolume[t] < 1.0f) bgmVolume[t] = 1.0f;
            } else {
                bgmVolume[t] = bgmVolume[t] - 0.1f < 0 ? 0 : bgmVolume[t] - 0.1f;
            }
            // Every layer is started even at volume 0 and then kept playing, so a layer change
            // afterwards only moves volumes.
            if (!bgmPlaying[t]) {
                if (bgm) bgm->play_volume(t, bgmVolume[t]);
                bgmPlaying[t] = 1;
            } else if (bgm) {
                bgm->setVolume_volume(t, bgmVolume[t]);
            }
        }
    }
}

void orvanta::initSound() {
    SoundEngine_Initialize(44100);
    // bgm and sfx are created only when null, so a repeated call reuses the existing objects.
    if (!bgm) bgm = (new CBgm)->init();
    if (!sfx) sfx = (new CSfx)->init();
}

void orvanta::releaseSound() {
    if (sfx) sfx->release();
    sfx = nullptr;
    if (bgm) bgm->release();
    // The globals are nulled, so the track helpers skip engine calls after the release.
    bgm = nullptr;
    SoundEngine_Teardown();
}

void orvanta::setListenerPosition() {
    // The listener follows the camera eye, scaled down by 0.2 on each axis.
    SoundEngine_SetListenerPosition(eye.x * 0.2f, eye.y * 0.2f, eye.z * 0.2f);
}

void orvanta::pauseBgm() {
    for (int t = 0; t < 7; ++t)
        if (bgmPlaying[t] && bgm) bgm->pause(t);
}

void orvanta::resumeBgm() {
    for (int t = 0; t < 7; ++t)
        if (bgmPlaying[t] && bgm) bgm->resume(t);
}

void orvanta::stopBgm() {
    for (int t = 0; t < 7; ++t)
        if (bgmPlaying[t]) stopTrack(bgmPlaying, bgmVolume, t);
}
