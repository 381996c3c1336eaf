#pragma once
// The meteor field: CMeteos launches eight CMeteoOne at the core on a per-level
// timer; each flies, is judged by the core, and ends caught, missed or
// shattered into CDebris shards.
#include <cstdint>

#include "game/circle.h"
#include "game/save_image.h"
#include "game/texture2d.h"
#include "game/vecmtx.h"
#include "ios/ns_object.h"

class CCore;
class NSTimer;

class CDebris : public NSObject {
public:
    CDebris* init() { return this; }
    void initParam() { stat_ = 0; }
    void create(const Vec3& p);
    void calc();
    void draw();
    uint32_t stat() const { return stat_; }
    void setStat(uint32_t s) { stat_ = s; }

    uint32_t stat_ = 0;  // 0 gone, 1 flying
    Vec3 pos{};
    Vec3 axis{};
    Vec3 vel{};
    float angle = 0;
    float angSpeed = 0;
    float life = 0;
    float mtx[16]{};
};

class CMeteoOne : public NSObject {
public:
    enum State : uint32_t { kLaunching = 0, kFlying = 1, kCaught = 2, kShattered = 3, kMissed = 4, kIdle = 5 };
    static constexpr int kShards = 8;

    CMeteoOne* init(CCore* core);
    void settexture(Texture2D* const* textures);
    void initParam();
    void reset();
    void calc();
    void draw();
    void drawCursor();
    void drawCube();
    void drawCrash();
    void drawDebris();
    void drawRipple();
    void gatherSaveInfo(MeteoSaveInfo* info) const;
    void dealloc() override;

    Vec3 pos() const { return pos_; }
    float radian() const { return radian_; }
    void setRadian(float r) { radian_ = r; }
    float spd() const { return spd_; }
    void setSpd(float s) { spd_ = s; }
    float dist() const { return dist_; }
    void setDist(float d) { dist_ = d; }
    uint32_t type() const { return type_; }
    void setType(uint32_t t) { type_ = t; }
    uint32_t stat() const { return stat_; }
    void setStat(uint32_t s) { stat_ = s; }

    CCore* core = nullptr;
    Texture2D* textures[3] = {};  // shared with CMeteos, not owned
    uint32_t stat_ = 0;
    uint32_t type_ = 0;  // 0 blue, 1 red
    float dist_ = 0;
    float spd_ = 0;
    float radian_ = 0;
    Vec3 pos_{};
    Vec3 axis{};
    float rot[3] = {};  // spin angle, spin per tick, cursor angle
    float size = 0;
    float fade = 0;
    int32_t blink = 0;
    float cubeMtx[16]{};
    float crashMtx[16]{};
    Vec3 cursor[5]{};
    float cursorAlpha = 0;
    CCircle* circle = nullptr;
    CDebris* debris[kShards] = {};
    CRipple* ripple = nullptr;

private:
    void shatter();
    void updateMatrices();
};

class CMeteos : public NSObject {
public:
    static constexpr int kMeteors = 8;

    CMeteos* init(CCore* core);
    void initParam();
    void calc();
    void draw();
    void gatherSaveInfo(MeteosSaveInfo* info) const;
    void restoreSaveInfo(const MeteosSaveInfo* info);
    void setLaunch() { launch = 1; }
    void setLaunchTimer(double seconds);
    void dealloc() override;

    CCore* core = nullptr;
    Texture2D* textures[3] = {};  // blue, red, crash sprite
    CMeteoOne* meteo[kMeteors] = {};
    int32_t count = 0;
    float radian = 0;
    int32_t launch = 0;  // 1 ready, -1 waiting for the timer, 0 stopped
    NSTimer* timer = nullptr;

private:
    // Starts the launch timer for the core's level; false (logged once) when
    // the level's table entry cannot time a launch.
    bool startLaunchTimer();
    // Whether the core's level can time and move a meteor; logs the first refusal.
    bool levelUsable();
    bool tableWarned = false;
};

// Whether meteor k's cursor is hidden: another meteor in flight on exactly
// the same launch angle is nearer the core, so only the nearer one shows.
bool cursorHidden(CMeteoOne* const* meteo, int count, int k);

// Whether a level's interval and flight time can time and move a meteor:
// both finite and above zero.
bool meteoParamUsable(float interval, float flight);
