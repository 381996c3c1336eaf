// The app delegate's game flow: set-up, the reset of a run, one tick, pause
// and resume.
#include <cmath>

#include "game/app/orvanta.h"
#include "game/app/web_addresses.h"
#include "game/button.h"
#include "game/core.h"
#include "game/data_tables.h"
#include "game/font.h"
#include "game/game_globals.h"
#include "game/gameover.h"
#include "game/hiyoko.h"
#include "game/meteos.h"
#include "game/save_file.h"
#include "game/sound_tables.h"
#include "game/title.h"
#include "ios/foundation.h"
#include "ios/sound_engine.h"
#include "platform/gles/enhancements.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr unsigned kUpVector = 0x17D00;   // (0, 1, 0)
constexpr unsigned kEyePosition = 0x17D0C;  // (0, 0, 10)
constexpr unsigned kHoldCounter = 0x21920;  // writable tick counter, zero at start

// A null table pointer yields the zero vector, so the camera and up vector still get defined
// values.
Vec3 readVec3(unsigned address) {
    const float* f = tables::f32(address);
    return f ? Vec3{f[0], f[1], f[2]} : Vec3{0, 0, 0};
}

// Indexed by Button. The null at kEmpty leaves buttons[3] null, which buttonShown, initAppParam
// and releaseApp all check for.
const char* const kButtonTexts[orvanta::kButtons] = {"START", "CONTINUE", "WEB", nullptr, "QUIT", "RESTART", "PAUSED"};

}  // namespace

bool orvanta::buttonShown(int i) const {
    const CButton* b = buttons[i];
    // A button still counts as shown while its alpha is above zero after it stops being active, so
    // calc and draw keep fading it out.
    return b && (b->active() || b->alpha() > 0);
}

void orvanta::initApp(EAGLView* v) {
    view = v;
    bounds = EAGLView_layerBounds(v);
    setScrnRot();

    lifeFrame = Texture2D::initWithImage("newlife_waku.png");
    lifeBar = Texture2D::initWithImage("newlife_naka.png");
    lifeZero[0] = Texture2D::initWithImage("lifezero_anime1.png");
    lifeZero[1] = Texture2D::initWithImage("lifezero_anime2.png");
    lifeZero[2] = Texture2D::initWithImage("lifezero_anime3.png");

    font = (new CFont)->init();
    // The sound engine is started before the BGM and sound-effect objects are created, and
    // releaseApp tears it down only after both are released.
    SoundEngine_Initialize(44100);
    bgm = (new CBgm)->init();
    sfx = (new CSfx)->init();

    title = (new CTitle)->init();
    gameover = (new CGameover)->init();
    // core comes before meteos and hiyoko, because both are given it at init.
    core = (new CCore)->init();
    meteos = (new CMeteos)->init(core);
    hiyoko = (new CHiyoko)->init(core);

    for (int i = 0; i < kButtons; ++i)
        if (kButtonTexts[i]) buttons[i] = (new CButton)->initWithString(kButtonTexts[i], 30);

    fontTex = Texture2D::initWithImage("font.png");
    if (fontTex) {
        // Cells are a 36th of the picture's width and its full height; the
        // texture may be larger than the picture (power-of-two sides).
        const float cw = fontTex->maxS / 36.0f;
        const float th = fontTex->maxT;
        for (int d = 0; d < 10; ++d) {
            // Digits are cells 26 to 35 of the 36, so digit 3 spans 29/36 to 30/36 of maxS.
            const float s0 = cw * static_cast<float>(26 + d), s1 = s0 + cw;
            // The first two vertices of the strip take t = th and the last two t = 0.
            const float uv[8] = {s0, th, s1, th, s0, 0, s1, 0};
            for (int k = 0; k < 8; ++k) digitUV[d][k] = uv[k];
        }
    }

    // The last score and best totals start from saveImage as it stands when initApp runs.
    lastScore = saveImage.score;
    for (int i = 0; i < 5; ++i) hiScores[i] = saveImage.hiscore[i];

    // A missing bar picture gives a zero-size quad and zero texture coordinates, so nothing of the
    // bar shows.
    const float bw = lifeBar ? lifeBar->contentSize.width : 0.0f;
    const float bh = lifeBar ? lifeBar->contentSize.height : 0.0f;
    // Each segment is a tenth of the bar, centred on its origin: a bar 100 wide gives segments
    // from -5 to 5.
    const float a = bw / 10.0f;
    const float quad[4][3] = {{-a / 2, -bh / 2, 0}, {a / 2, -bh / 2, 0}, {-a / 2, bh / 2, 0}, {a / 2, bh / 2, 0}};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) gaugeQuad[k][c] = quad[k][c];
    const float ms = lifeBar ? lifeBar->maxS : 0.0f, mt = lifeBar ? lifeBar->maxT : 0.0f;
    for (int i = 0; i < 10; ++i) {
        // Segment i samples slice 9 − i, so with maxS 1, segment 0 spans 0.9 to 1.0 and segment 9
        // spans 0 to 0.1.
        const float s0 = ms * static_cast<float>(9 - i) / 10.0f, s1 = ms * static_cast<float>(10 - i) / 10.0f;
        const float uv[8] = {s0, mt, s1, mt, s0, 0, s1, 0};
        for (int k = 0; k < 8; ++k) gaugeUV[i][k] = uv[k];
        for (int c = 0; c < 4; ++c) {
            gaugeColor[i][c][0] = gaugeColor[i][c][1] = gaugeColor[i][c][2] = 255;
            // All segments start transparent; tickGauge sets their alpha each unpaused tick.
            gaugeColor[i][c][3] = 0;
        }
    }

    initAppParam();
    titleLeft = false;
    for (int t = 0; t < 7; ++t) {
        bgmPlaying[t] = 0;
        bgmVolume[t] = 0;
    }
}

void orvanta::setView(EAGLView* v) {
    view = v;
    bounds = EAGLView_layerBounds(v);
    setScrnRot();
}

// Resets one run. It is called from initApp and again from calc when the game-over sheet returns
// 1.
void orvanta::initAppParam() {
    scrnRot = 180;
    // The angle matches scrnRot, so calc's easing starts at rest. rotMtx uses the same angle − π/2
    // that calc applies when it turns.
    scrnAngle = kPi;
    MTXRotRad(rotMtx, 'z', kPi / 2);
    pinchDelta = prevPinchDelta = 0;
    pinchState = 0;
    startHold = true;

    eye = eyeTarget = eyePrev = readVec3(kEyePosition);
    upBase = readVec3(kUpVector);
    MTXMultVec(rotMtx, upBase.data(), up.data());

    lightBase[0] = 0.1f;
    lightBase[1] = 0.1f;
    lightBase[2] = 1.0f;
    lightBase[3] = 0.0f;
    float lightRot[16];
    MTXRotRad(lightRot, 'z', -(scrnAngle - kPi / 2));
    MTXMultVec(lightRot, lightBase, lightPos);
    lightPos[3] = lightBase[3];
    // The sound listener follows the eye at a fifth of its coordinates, here and on every unpaused
    // tick.
    SoundEngine_SetListenerPosition(eye.x * 0.2f, eye.y * 0.2f, eye.z * 0.2f);

    title->initParam();
    gameover->initParam();
    core->initParam();
    meteos->initParam();
    hiyoko->initParam();
    for (CButton* b : buttons)
        if (b) b->initParam();

    CButton* start = buttons[kStart];
    CButton* cont = buttons[kContinue];
    // A saved continue flag is used up on the first reset that sees it. START then sits 24 from
    // the top edge and CONTINUE 24 from the bottom, both offered; a button 40 high gets y = 196
    // and -196. Without the flag, START appears alone at the centre.
    if (saveImage.iscontinue != 0) {
        saveImage.iscontinue = 0;
        start->setPosition(-100, 240 - (start->getSize()[1] / 2 + 24));
        cont->setPosition(-100, cont->getSize()[1] / 2 + 24 - 240);
        start->activate();
        cont->activate();
    } else {
        start->setPosition(-100, 0);
        start->activate();
    }
    buttons[kWeb]->setPosition(110, -165);
    buttons[kWeb]->activate();
    buttons[kQuit]->setPosition(-125, 240 - (buttons[kQuit]->getSize()[1] / 2 + 16));
    // QUIT and RESTART sit 16 from the top and bottom edges, but are activated only when
    // gameover->calc returns -1.
    buttons[kRestart]->setPosition(-125, buttons[kRestart]->getSize()[1] / 2 + 16 - 240);
    buttons[kPaused]->setPosition(0, 0);

    setScrnRot();
    for (int i = 0; i < 10; ++i) {
        gaugeAlpha[i] = 0;
        for (int c = 0; c < 4; ++c) gaugeColor[i][c][3] = 0;
    }
    bgmLayer = -1;
    bgmWanted = 3;
    // Clears any pause, including the PAUSED state of -1.
    pauseCount = 0;
    volumeRamp = 1.0f;
    initDrawEnv();
}

void orvanta::tickGauge() {
    stepGauge(gaugeAlpha, core->life());
    for (int i = 0; i < 10; ++i) {
        // The conversion truncates, so an alpha of 0.5 gives a byte of 127.
        const auto byte = static_cast<uint8_t>(gaugeAlpha[i] * 255.0f);
        for (int c = 0; c < 4; ++c) gaugeColor[i][c][3] = byte;
    }
}

void orvanta::gameOverScoring() {
    const int64_t score = core->getScore(1);
    const int64_t level = core->level();
    const int64_t chicks = hiyoko->touched();
    // The sheet and the stored total get the same three parts, level × 100 and chicks × 50: level
    // 12 with 3 chicks adds 1200 and 150. lastScore is set even when the best totals are frozen.
    gameover->setScore(score, level * 100, chicks * 50);
    const int32_t total = savefile::gameOverTotal(score, level * 100, chicks * 50);
    lastScore = total;
    if (!savefile::highScoresFrozen(enh())) savefile::insertHighScore(hiScores, total);
}

void orvanta::calc() {
    // calc runs only after a frame has been drawn: it clears drawDone_ and sets calcDone_ at its
    // end, so it does nothing again until drawDone_ is set.
    if (!drawDone_) return;
    if (pauseCount != 0) {
        // The volume falls by 0.1 a tick and is written only when it reaches zero; pause() usually
        // zeroes it at once.
        if (volumeRamp > 0) {
            volumeRamp -= 0.1f;
            if (volumeRamp <= 0) {
                volumeRamp = 0;
                SoundEngine_SetMasterVolume(0);
            }
        }
        // While PAUSED is showing (-1), only its button is ticked; a positive count ticks nothing
        // at all.
        if (pauseCount < 0 && buttonShown(kPaused)) buttons[kPaused]->calc();
    } else {
        if (volumeRamp < 1) {
            volumeRamp += 0.1f;
            if (volumeRamp >= 1) {
                volumeRamp = 1;
                SoundEngine_SetMasterVolume(1.0f);
            }
        }
        // Screen rotation eases by 12 degrees a tick.
        const float target = static_cast<float>(scrnRot * 3.141592653589793 / 180.0);
        if (scrnAngle != target) {
            // From 0° to 180° takes 15 ticks; the last step is clamped onto the target.
            const float step = 0.20943952f;
            if (scrnAngle < target)
                scrnAngle = scrnAngle + step > target ? target : scrnAngle + step;
            else
                scrnAngle = scrnAngle - step < target ? target : scrnAngle - step;
            MTXRotRad(rotMtx, 'z', scrnAngle - kPi / 2);
            MTXMultVec(rotMtx, upBase.data(), up.data());
        }

        // Zoom.
        if (pinchDelta != 0) {
            eyePrev.z = eyeTarget.z;
            eyeTarget.z = zoomTargetAfter(eyeTarget.z, pinchDelta);
            // The pinch counts as turned when its direction has flipped since the last applied
            // pinch.
            const bool turned = pinchDelta * prevPinchDelta < 0;
            prevPinchDelta = pinchDelta;
            pinchDelta = 0;
            // The pinch sound starts over when it has stopped, when the direction flipped, or on
            // the first applied pinch that moved the zoom target.
            if (sfx && (!sfx->isPlaying(sound::kPinch) || turned || (pinchState == 1 && eyeTarget.z != eyePrev.z)))
                sfx->play(sound::kPinch);
            pinchState = 2;
        }
        // The eye moves 1.4 a tick toward the zoom target: from 10 to 13 it passes 11.4 and 12.8,
        // then lands on 13.
        if (eye.z < eyeTarget.z)
            eye.z = eye.z + 1.4f > eyeTarget.z ? eyeTarget.z : eye.z + 1.4f;
        else if (eye.z > eyeTarget.z)
            eye.z = eye.z - 1.4f < eyeTarget.z ? eyeTarget.z : eye.z - 1.4f;

        SoundEngine_SetListenerPosition(eye.x * 0.2f, eye.y * 0.2f, eye.z * 0.2f);
        float lightRot[16];
        MTXRotRad(lightRot, 'z', -(scrnAngle - kPi / 2));
        MTXMultVec(lightRot, lightBase, lightPos);
        lightPos[3] = lightBase[3];

        changeBgm();

        // The hold ends once the counter's old value exceeds 10, on the 12th tick from zero;
        // nothing else updates until then. The counter is never reset here, so the hold after a
        // later initAppParam lasts one tick.
        if (startHold) {
            int32_t* counter = tables::i32(kHoldCounter);
            if (counter) {
                const int32_t before = (*counter)++;
                if (before > 10) startHold = false;
            } else {
                startHold = false;
            }
        } else {
            if (!title->isActive() && !titleLeft) titleLeft = true;
            if (!title->isDone()) {
                title->calc();
                if (title->getIntensity() == 0.0f) UIApplication_openURL(host::kGameWebPage);
            }
            if (gameover->isActive()) {
                const int r = gameover->calc();
                // -1 offers QUIT and RESTART; 1 resets the whole run.
                if (r == -1) {
                    buttons[kQuit]->activate();
                    buttons[kRestart]->activate();
                } else if (r == 1) {
                    initAppParam();
                }
            }
            // The play objects run only once the title is done and the sheet is at step 3 or
            // below.
            if (title->isDone() && gameover->step() <= 3) {
                core->calc();
                meteos->calc();
                hiyoko->calc();
            }
            for (int i = 0; i < kButtons; ++i)
                if (buttonShown(i)) buttons[i]->calc();
        }
    }

    // The gauge and game-over checks skip both paused states, -1 included.
    if (pauseCount == 0) {
        tickGauge();
        if (core->isDead() && !gameover->isActive()) gameover->activate(1);
        // Scoring happens in the same tick the sheet is moved on by activate(2), and only while it
        // is at step 1.
        if (core->isDeadDone() && gameover->step() == 1) {
            gameover->activate(2);
            gameOverScoring();
        }
    }
    calcDone_ = 1;
    drawDone_ = 0;
}

void orvanta::pause(unsigned reason) {
    // A pause during the PAUSED state counts from zero again.
    if (pauseCount < 0) pauseCount = 0;
    if (pauseCount == 0) {
        SoundEngine_SetMasterVolume(0);
        volumeRamp = 0;
    }
    // Only reason 2 stops the playing BGM tracks and pauses the sound effects, and only once
    // across nested pauses; other reasons silence only the master volume.
    if (reason == 2 && !sfxPaused) {
        for (int t = 0; t < 7; ++t)
            if (bgmPlaying[t]) {
                if (bgm) bgm->stop(t);
                bgmPlaying[t] = 0;
            }
        if (sfx) sfx->pause();
        sfxPaused = 1;
    }
    ++pauseCount;
    NSLog("pause %d", pauseCount);
}

void orvanta::resume() {
    // Nested pauses need a matching number of resumes; a resume with nothing paused changes
    // nothing.
    if (pauseCount <= 0 || --pauseCount > 0) {
        NSLog("resume %d", pauseCount);
        return;
    }
    // After a reason-2 pause the BGM tracks were stopped and their flags cleared, so only the
    // sound effects come back; otherwise the flagged tracks resume.
    if (sfxPaused) {
        if (sfx) sfx->resume();
        sfxPaused = 0;
    } else {
        for (int t = 0; t < 7; ++t)
            if (bgmPlaying[t] && bgm) bgm->resume(t);
    }
    // -1 leaves the game on the PAUSED overlay, with its button blinking, and any half-done pinch
    // cleared.
    pauseCount = -1;
    buttons[kPaused]->activate();
    buttons[kPaused]->setBlink();
    pinchDelta = 0;
    pinchState = 0;
    core->setTouch(-4);
    NSLog("resume %d", pauseCount);
}

void orvanta::releaseApp() {
    // Each pointer is nulled after its release, so none of the members keeps a released object.
    auto drop = [](auto*& p) {
        if (p) p->release();
        p = nullptr;
    };
    for (CButton*& b : buttons) drop(b);
    drop(hiyoko);
    drop(meteos);
    drop(core);
    drop(gameover);
    drop(title);
    drop(lifeFrame);
    drop(lifeBar);
    for (Texture2D*& t : lifeZero) drop(t);
    drop(fontTex);
    drop(sfx);
    drop(bgm);
    drop(font);
    SoundEngine_Teardown();
}
