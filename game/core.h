#pragma once
// The rotating core: a ball in four coloured quadrants wrapped in 92 panels,
// with its halo and five ripples, and the rules of a run (life, level, score,
// catches and misses, level-up, death). Works without an app delegate: the
// launcher's background drives one with sfx null.
#include <cstdint>

#include "game/circle.h"
#include "game/save_image.h"
#include "game/texture2d.h"
#include "game/vecmtx.h"
#include "ios/ns_object.h"

class CPanel {
public:
    int32_t stat = 0;  // 0 no panel, 1 panel; 2 and 3 fall back to 1 each tick
    Texture2D* tex = nullptr;
    Vec3 pos{};        // unit direction of the centre
    Vec3 rpos{};       // pos turned by matrix 0
    Vec3 corners[4]{};
    Vec3 offsets[4]{};
    Vec3 normals[4]{};
    float mtx[16]{};
    Vec3 flyPos{};
    Vec3 flyVel{};
    float spin = 0;
    float spinSpeed = 0;
    Vec3 spinAxis{};
};

class CCore : public NSObject {
public:
    // State bits.
    static constexpr uint32_t kActive = 1;
    static constexpr uint32_t kLevelUp = 2;
    static constexpr uint32_t kDead = 4;
    static constexpr int kPanels = 92;
    static constexpr int kRipples = 5;
    static constexpr int32_t kLevelUpTicks = 30;
    // Texture slots: the ball's material, its second copy, the halo, the panel.
    enum Tex { kMaterial = 0, kMaterial2 = 1, kEnergy = 2, kPanel = 3 };

    CCore* init();
    void initParam();
    void initPanel(int index, const float* direction, Texture2D* texture);
    void calc();
    void calcStars();
    void draw();
    void drawCore();
    void drawStars(int mode);
    // 0/1 not touching (other/own colour), 2 a miss, 3 a catch.
    int check(const float* position, uint32_t type);
    void dealloc() override;

    void setRot(int channel, float speed, float damping);
    void setAxis(Vec3 v) { axis_ = v; }
    void setStat(uint32_t bits) { stat_ = bits; }
    void setLife(float value) { life_ = value; }
    void setTouch(int32_t value) { touch_ = value; }

    uint32_t stat() const { return stat_; }
    bool isActive() const { return (stat_ & kActive) != 0; }
    bool isLevelUp() const { return (stat_ & kLevelUp) != 0; }
    bool isDead() const { return (stat_ & kDead) != 0; }
    bool isDeadDone() const { return isDead() && deadFade == 0.0f; }
    int32_t level() const { return level_; }
    float life() const { return life_; }
    float size() const { return size_; }
    Vec3 axis() const { return axis_; }
    int32_t touch() const { return touch_; }
    int32_t lifeAnim() const { return lifeAnim_; }
    int32_t lifeBlink() const { return lifeBlink_; }
    // 0 the displayed score, 1 the score, 2 the count-up step.
    int32_t getScore(int i) const;

    // What the launcher's background reads: a texture slot (may be null) and
    // a spin channel's current speed (degrees per tick).
    Texture2D* texture(int slot) const { return (slot >= 0 && slot < 4) ? textures[slot] : nullptr; }
    float spinSpeed(int channel) const { return rot[channel & 1][0]; }

    void addScore(int32_t n);
    void setScore(int32_t value, bool now);
    void setLevel(int32_t level);
    void setScale(float percent, bool now);

    void gatherSaveInfo(CoreSaveInfo* info) const;
    void restoreSaveInfo(const CoreSaveInfo* info);

    // Fields in the game's order. A field that shares its name with a method
    // carries a trailing underscore.
    Texture2D* textures[4] = {};
    uint32_t stat_ = 0;
    Vec3 axis_{};
    float rot[2][2] = {};      // per channel {speed (degrees per tick), damping}
    float rotMtx[2][16] = {};  // 0 turns the panels, 1 the ball and the poles
    Vec3 poles[4]{};
    Vec3 rpoles[4]{};
    float life_ = 0;
    float size_ = 0;
    float sizeTarget = 0;  // touched only by setScale
    float sizeShown = 0;
    int32_t level_ = 0;
    int32_t levelUpTimer = 0;
    int32_t count = 0;
    float catchFlash = 0;
    int32_t miss = 0;
    int32_t lifeBlink_ = -1;
    int32_t lifeAnim_ = 0;
    float deadFade = 0;
    float glow = 0;
    int32_t shownScore = 0;
    int32_t score = 0;
    int32_t scoreStep = 0;
    Color4f colors[4]{};
    CPanel panels[kPanels];
    Texture2D* particle = nullptr;
    CCircle* circle = nullptr;
    float pulse = 0;
    float twinkle = 0;
    float twinkleRate = 0;
    CRipple* ripples[kRipples] = {};
    int32_t touch_ = 0;

private:
    void buildPanels();
    void levelUp();
    void die();
    void addCapped(int64_t points);
    void startRipples(int n);
};

// Points capped at 99999, never below 0.
int32_t capScore(int64_t points);
// The count-up step for a score that moved away from the displayed one.
int32_t countUpStep(int32_t score, int32_t shown);
