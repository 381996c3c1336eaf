#pragma once
// The game's application delegate: owns the title, the game-over sheet, the
// core, the meteors, the chick, the text buttons, the HUD and the music, and
// runs the game one tick at a time for the host. Main thread only.
//
// Sections: game flow (orvanta_flow.cpp), music (orvanta_music.cpp), touches
// and tilt (orvanta_touch.cpp), drawing (orvanta_draw.cpp), HUD layout
// (orvanta_hud.cpp), save file (orvanta_save.cpp).
#include <cstdint>

#include "game/app/orvanta_rules.h"
#include "game/save_image.h"
#include "game/vecmtx.h"
#include "ios/cg_types.h"
#include "ios/ns_object.h"

class CTitle;
class CGameover;
class CCore;
class CMeteos;
class CHiyoko;
class CButton;
class Texture2D;
class EAGLView;

class orvanta : public NSObject {
public:
    // Button places, in the game's order; place 3 is always empty.
    enum Button { kStart = 0, kContinue = 1, kWeb = 2, kEmpty = 3, kQuit = 4, kRestart = 5, kPaused = 6, kButtons = 7 };

    // [SECTION] Flow
    void initApp(EAGLView* view);
    void setView(EAGLView* view);
    void initAppParam();
    void calc();
    void calcThread() { calc(); }
    void pause(unsigned reason);
    void resume();
    int32_t isPaused() const { return pauseCount; }
    void releaseApp();

    int32_t calcDone() const { return calcDone_; }
    void setCalcDone(int32_t v) { calcDone_ = v; }
    int32_t drawDone() const { return drawDone_; }
    void setDrawDone(int32_t v) { drawDone_ = v; }

    // [SECTION] Music and sound helpers
    void changeBgm();
    void initSound();
    void releaseSound();
    void setListenerPosition();
    void pauseBgm();
    void resumeBgm();
    void stopBgm();

    // [SECTION] Touches and tilt
    void touchesBegan_withEvent(NSObject* touches, NSObject* event);
    void touchesMoved_withEvent(NSObject* touches, NSObject* event);
    void touchesEnded_withEvent(NSObject* touches, NSObject* event);
    void touchesCancelled_withEvent(NSObject* touches, NSObject* event);
    void setAcceleration(float x, float y, float z);

    // [SECTION] Drawing
    void draw();
    void drawScore();
    void drawLevel();
    void drawLifeGage();
    void drawHighScore();
    void setScrnRot();
    void initDrawEnv();

    // [SECTION] Save file
    bool load();
    int save();
    void gatherSaveInfo();
    void restoreSaveInfo();

    // [SECTION] Members
    EAGLView* view = nullptr;
    CGRect bounds{{0, 0}, {320, 480}};

    int32_t scrnRot = 0;
    float scrnAngle = 0;
    float rotMtx[16]{};

    Vec3 eye{}, eyeTarget{}, eyePrev{};
    Vec3 upBase{}, up{};
    float lightBase[4]{};
    float lightPos[4]{};
    bool startHold = false;

    struct Finger {
        NSObject* touch;  // identifies the finger; never dereferenced here
        float x, y;
        float prevX, prevY;
    };
    int32_t touchCount = 0;
    Finger finger[2]{};
    float pinchDist = 0;
    float pinchDelta = 0;
    float prevPinchDelta = 0;
    int32_t pinchState = 0;

    CTitle* title = nullptr;
    CGameover* gameover = nullptr;
    CCore* core = nullptr;
    CMeteos* meteos = nullptr;
    CHiyoko* hiyoko = nullptr;
    CButton* buttons[kButtons] = {};

    Texture2D* lifeFrame = nullptr;
    Texture2D* lifeBar = nullptr;
    Texture2D* lifeZero[3] = {};
    Texture2D* fontTex = nullptr;
    float digitUV[10][8]{};
    float gaugeAlpha[10]{};
    uint8_t gaugeColor[10][4][4]{};
    float gaugeQuad[4][3]{};      // one segment, centred on its origin
    float gaugeUV[10][8]{};       // slice 9 - i of the bar for segment i

    float hudRot[16]{};
    float scoreMtx[10][16]{};
    float levelMtx[2][16]{};
    float gaugeMtx[10][16]{};
    float gaugeFrameMtx[16]{};
    float viewMtx[16]{};

    int32_t bgmPlaying[7]{};
    float bgmVolume[7]{};
    int32_t bgmLayer = 0;
    int32_t bgmWanted = 0;

    int32_t pauseCount = 0;
    float volumeRamp = 0;
    int32_t sfxPaused = 0;

    int32_t calcDone_ = 0;
    int32_t drawDone_ = 0;

    SaveImage saveImage{};
    bool saveUnread = false;  // a file lay at the save's place that could not be read: kept before the first write
    int32_t lastScore = 0;
    int32_t hiScores[5]{};
    bool titleLeft = false;

private:
    CButton* button(int i) const { return buttons[i]; }
    void tickGauge();
    void gameOverScoring();
    void updateFingers(NSObject* touches);
    void pointOfFinger0(float& x, float& y) const;
    bool buttonShown(int i) const;
};
