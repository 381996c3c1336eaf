#pragma once
// The space chick that now and then drifts behind the core, and its feathers.
// Touching it turns it into a rocket and counts a bonus.
#include <cstdint>

#include "game/texture2d.h"
#include "game/vecmtx.h"
#include "ios/ns_object.h"

class CCore;
class NSTimer;

class CFeather : public NSObject {
public:
    CFeather* init();
    void initParam() {}
    void create(const Vec3& p, float angle);
    void calc();
    void draw();
    void dealloc() override;

    Texture2D* tex = nullptr;
    Vec3 pos{};
    float vel[3] = {};
    float angle = 0;
    float spin = 0;
    float life = 0;
    float mtx[16]{};
};

class CHiyoko : public NSObject {
public:
    static constexpr int kSparkles = 5;
    static constexpr int kFeathers = 3;
    static constexpr int32_t kRocketBit = 4;

    CHiyoko* init(CCore* core);
    void initParam();
    void calc();
    void draw();
    void draw2D() {}
    // 1 when the touch at (x, y), points from the viewport's centre with y up,
    // hits the flying chick (and performs the touch).
    int check(float x, float y);
    int32_t touched() const { return touchCount; }
    void setTouched(int32_t n) { touchCount = n; }
    void setLaunch();
    void touch();
    void dealloc() override;

    struct Sparkle {
        Vec3 pos;
        float alpha;
    };

    CCore* core = nullptr;
    Texture2D* chickTex = nullptr;
    Texture2D* rocketTex = nullptr;
    Texture2D* featherTex = nullptr;
    int32_t state = 0;  // 0 none planned, 1 waiting, 2 flying, 6 rocket
    Vec3 pos{};
    float screenPos[2] = {};
    float screenDepth = 0;
    float speed = 0;
    float alpha = 0;
    float spriteMtx[16]{};
    int32_t touchCount = 0;
    int32_t sparkleTimer = 0;
    int32_t sparkleCount = 0;
    Sparkle sparkles[kSparkles]{};
    CFeather* feathers[kFeathers] = {};
    NSTimer* timer = nullptr;

private:
    void becomeRocket();
    void chickScale();
};
