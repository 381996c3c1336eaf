// The app delegate in the real game under the real host: its touch rules (a tap
// on the core, a swipe that spins it, a pinch, QUIT and RESTART on the game-over
// sheet) and its music fades. Each touch call and each tick is followed at once
// by a look at the delegate, before anything moves on, and the effects the game
// asks for are heard through a listening sound table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/orvanta.h"
#include "game/app/orvanta_game.h"
#include "game/button.h"
#include "game/core.h"
#include "game/game_globals.h"
#include "game/gameover.h"
#include "game/sound_tables.h"
#include "game/title.h"
#include "host_harness.h"
#include "support/config.h"

namespace {

using apptest::VirtualHost;
using plat::TouchEvent;

// Hears every effect the game asks for and passes it on to the real table.
class ListeningSfx : public CSfx {
public:
    explicit ListeningSfx(CSfx* real) : real_(real) {}
    int play(int n) override {
        heard.push_back(n);
        return real_->play(n);
    }
    int play_volume(int n, float v) override {
        heard.push_back(n);
        return real_->play_volume(n, v);
    }
    int play_position(int n, const Vec3& p) override {
        heard.push_back(n);
        return real_->play_position(n, p);
    }
    int play_position_volume(int n, const Vec3& p, float v) override {
        heard.push_back(n);
        return real_->play_position_volume(n, p, v);
    }
    int stop(int n, bool decay) override { return real_->stop(n, decay); }
    bool isPlaying(int n) const override { return real_->isPlaying(n); }
    CSfx* real() const { return real_; }
    std::vector<int> heard;

private:
    CSfx* real_;
};

// The delegate as a touch call left it.
struct Look {
    std::string call;
    int32_t coreTouch = 0;
    float speed[2]{}, damping[2]{};
    int32_t touchCount = 0, pinchState = 0;
    float pinchDelta = 0;
    uint32_t gameoverStep = 0;
    bool titleActive = false;
    std::vector<int> heard;  // effects asked for by this call
};

// The real game, looked at right after every touch call.
class TouchProbe : public host::HostGame {
public:
    TouchProbe(std::unique_ptr<host::HostGame> g, std::vector<Look>* looks) : g_(std::move(g)), looks_(looks) {}
    ~TouchProbe() override {
        stopListening();
        delete ears_;
    }
    TouchProbe(const TouchProbe&) = delete;
    TouchProbe& operator=(const TouchProbe&) = delete;
    void launch() override { g_->launch(); }
    void pause() override { g_->pause(); }
    void resume() override { g_->resume(); }
    int isPaused() override { return g_->isPaused(); }
    void setView() override { g_->setView(); }
    void calc() override {
        g_->calc();
        if (afterCalc && app()) afterCalc(app());
    }
    void draw() override { g_->draw(); }
    void setDrawDone() override { g_->setDrawDone(); }
    int screenRotation() override { return g_->screenRotation(); }
    void setAcceleration(float x, float y, float z) override { g_->setAcceleration(x, y, z); }
    bool save() override { return g_->save(); }
    std::string savePath() override { return g_->savePath(); }
    bool startButton(float& x, float& y) override { return g_->startButton(x, y); }
    host::CoreCounters counters() override { return g_->counters(); }
    void touchesBegan(NSSet* t, UIEvent* e) override { around("began", [&] { g_->touchesBegan(t, e); }); }
    void touchesMoved(NSSet* t, UIEvent* e) override { around("moved", [&] { g_->touchesMoved(t, e); }); }
    void touchesEnded(NSSet* t, UIEvent* e) override { around("ended", [&] { g_->touchesEnded(t, e); }); }
    void touchesCancelled(NSSet* t, UIEvent* e) override { around("cancelled", [&] { g_->touchesCancelled(t, e); }); }

    orvanta* app() { return host::orvantaDelegate(g_.get()); }
    std::function<void(orvanta*)> afterCalc;
    // Puts the listening table in place of the game's (once it has one) and back.
    void listen() {
        if (!ears_ && sfx) {
            ears_ = new ListeningSfx(sfx);
            sfx = ears_;
        }
    }
    void stopListening() {
        if (ears_ && sfx == ears_) sfx = ears_->real();
    }

private:
    void around(const char* call, const std::function<void()>& f) {
        listen();
        const size_t before = ears_ ? ears_->heard.size() : 0;
        f();
        orvanta* a = app();
        if (!a) return;
        Look l;
        l.call = call;
        l.coreTouch = a->core->touch();
        for (int c = 0; c < 2; ++c) {
            l.speed[c] = a->core->rot[c][0];
            l.damping[c] = a->core->rot[c][1];
        }
        l.touchCount = a->touchCount;
        l.pinchState = a->pinchState;
        l.pinchDelta = a->pinchDelta;
        l.gameoverStep = a->gameover->step();
        l.titleActive = a->title->isActive();
        if (ears_) l.heard.assign(ears_->heard.begin() + static_cast<long>(before), ears_->heard.end());
        looks_->push_back(l);
    }
    std::unique_ptr<host::HostGame> g_;
    std::vector<Look>* looks_;
    ListeningSfx* ears_ = nullptr;
};

using apptest::goldenApp;

bool isSpinSound(int n) { return n >= sound::kSpinNW && n <= sound::kSpinSW; }
int spinSounds(const std::vector<int>& heard) {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), isSpinSound));
}

class DelegateTouches : public ::testing::Test {
protected:
    VirtualHost vh;
    std::vector<Look> looks;
    TouchProbe* probe = nullptr;

    void SetUp() override {
        const ov::Config cfg = apptest::quickRunConfig(12345);
        ASSERT_TRUE(cfg.save(vh.configPath()));
        apptest::putAssetsFrom(goldenApp(), vh.assetsDir());
        vh.seams.makeGame = [this] {
            auto p = std::make_unique<TouchProbe>(host::makeOrvantaGame(), &looks);
            probe = p.get();
            return std::unique_ptr<host::HostGame>(std::move(p));
        };
        // START, then play.
        add(1.0, {{plat::kTouchBegan, 0, 60, 240}});
        add(1.1, {{plat::kTouchEnded, 0, 60, 240}});
    }
    void add(double at, std::vector<TouchEvent> touches) { vh.script.push_back({at, std::move(touches)}); }

    // Runs until `done` says so (or `limit` virtual seconds).
    void run(double limit, const std::function<bool(double game, orvanta* app)>& done) {
        vh.seams.quitAt = limit;
        vh.seams.afterPass = [&](double game, host::HostGame*) {
            if (!probe) return;
            probe->listen();
            if (probe->app() && done(game, probe->app())) {
                probe->stopListening();
                vh.quitNow = true;
            }
        };
        const int code = vh.run({"--config", vh.configPath()});
        probe = nullptr;  // the host has ended the game
        ASSERT_EQ(code, 0);
    }
    // The looks after the START tap.
    std::vector<Look> played() const {
        return looks.size() > 2 ? std::vector<Look>(looks.begin() + 2, looks.end()) : std::vector<Look>{};
    }
};

// A tap on the core: the touch sound, touch state 4 and damping 0.5 on spin
// channel 0 (a running spin slows down); the release sets -4 and starts no spin.
TEST_F(DelegateTouches, ATapOnTheCoreTouchesItAndStartsNoSpin) {
    add(4.0, {{plat::kTouchBegan, 0, 160, 240}});
    add(4.2, {{plat::kTouchEnded, 0, 160, 240}});
    run(6, [](double game, orvanta*) { return game > 4.5; });
    const auto l = played();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].call, "began");
    EXPECT_EQ(l[0].coreTouch, 4);
    EXPECT_FLOAT_EQ(l[0].damping[0], 0.5f);
    EXPECT_EQ(l[0].heard, std::vector<int>{sound::kTouch});
    EXPECT_EQ(l[1].call, "ended");
    EXPECT_EQ(l[1].coreTouch, -4);
    EXPECT_FLOAT_EQ(l[1].damping[0], 0.5f);  // no new spin set on release
    EXPECT_EQ(spinSounds(l[1].heard), 0);
    EXPECT_TRUE(l[1].heard.empty());
}

// A swipe: dragging spins both channels without damping (the speed half the
// movement, capped at 12); let go at 30 points per event both get 12 with damping
// 0.99 and exactly one of the four spin sounds plays.
TEST_F(DelegateTouches, ASwipeSpinsTheCoreAndItsReleaseLetsItRun) {
    add(4.0, {{plat::kTouchBegan, 0, 100, 200}});
    add(4.1, {{plat::kTouchMoved, 0, 100, 210}});
    add(4.2, {{plat::kTouchEnded, 0, 100, 240}});
    run(6, [](double game, orvanta*) { return game > 4.5; });
    const auto l = played();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].call, "moved");
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(l[1].speed[c], 5.0f) << c;  // 0.5 x 10 points
        EXPECT_FLOAT_EQ(l[1].damping[c], 0.0f) << c;
    }
    EXPECT_EQ(l[2].call, "ended");
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(l[2].speed[c], 12.0f) << c;  // 30 points, capped
        EXPECT_FLOAT_EQ(l[2].damping[c], 0.99f) << c;
    }
    EXPECT_EQ(spinSounds(l[2].heard), 1);
    EXPECT_EQ(l[2].heard.size(), 1u);
}

// Two fingers down in one event pinch: no touch sound, the core untouched;
// closing them gives a positive amount (the camera moves away); lifting both in
// one event ends the pinch without a spin.
TEST_F(DelegateTouches, APinchZoomsAndEndsWithoutASpin) {
    add(4.0, {{plat::kTouchBegan, 0, 100, 240}, {plat::kTouchBegan, 1, 220, 240}});
    add(4.1, {{plat::kTouchMoved, 0, 120, 240}, {plat::kTouchMoved, 1, 200, 240}});
    add(4.2, {{plat::kTouchMoved, 0, 121, 240}});  // under 2 points: no zoom
    add(4.3, {{plat::kTouchEnded, 0, 121, 240}, {plat::kTouchEnded, 1, 200, 240}});
    float zoomBefore = 0, zoomAfter = 0;
    run(6, [&](double game, orvanta* app) {
        if (game < 4.0) zoomBefore = app->eyeTarget.z;
        zoomAfter = app->eyeTarget.z;
        return game > 4.5;
    });
    const auto l = played();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].touchCount, 2);
    EXPECT_EQ(l[0].pinchState, 1);
    EXPECT_EQ(l[0].coreTouch, 0);
    EXPECT_EQ(std::count(l[0].heard.begin(), l[0].heard.end(), sound::kTouch), 0);
    EXPECT_FLOAT_EQ(l[1].pinchDelta, 40.0f);  // 120 apart, then 80
    EXPECT_FLOAT_EQ(l[2].pinchDelta, 0.0f);
    EXPECT_EQ(l[3].call, "ended");
    EXPECT_EQ(l[3].touchCount, 0);
    EXPECT_EQ(l[3].pinchState, 0);
    EXPECT_EQ(l[3].coreTouch, -4);
    EXPECT_EQ(spinSounds(l[3].heard), 0);
    EXPECT_GT(zoomAfter, zoomBefore);
}

// On the game-over sheet QUIT closes it (step 5, the title comes back) with the
// quit sound, and RESTART starts a new run (step 6, the title gone) with the
// start sound.
struct SheetCase {
    const char* name;
    int button;
    uint32_t step;
    int sound;
    bool titleBack;
};

class GameOverSheet : public DelegateTouches, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(GameOverSheet, TheButtonDoesWhatItSays) {
    const SheetCase c = GetParam();
    double tapAt = -1;
    bool titleBack = false;
    run(60, [&](double game, orvanta* app) {
        if (tapAt < 0 && app->gameover->step() == 4 && app->buttons[c.button]->active()) {
            // The device point of the button's centre (its position is centred, y up).
            const float x = app->buttons[c.button]->pos[0] + 160, y = 240 - app->buttons[c.button]->pos[1];
            tapAt = game + 0.5;
            add(tapAt, {{plat::kTouchBegan, 0, x, y}});
            add(tapAt + 0.1, {{plat::kTouchEnded, 0, x, y}});
        }
        if (tapAt >= 0 && game > tapAt + 0.2 && app->title->isActive()) titleBack = true;
        return tapAt >= 0 && game > tapAt + 3;
    });
    ASSERT_GT(tapAt, 0) << "no game over within 60 s";
    const auto l = played();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].gameoverStep, 4u);
    EXPECT_EQ(l[1].call, "ended");
    EXPECT_EQ(l[1].gameoverStep, c.step);
    EXPECT_EQ(l[1].heard, std::vector<int>{c.sound});
    EXPECT_EQ(titleBack, c.titleBack);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverSheet,
                         ::testing::Values(SheetCase{"quit", orvanta::kQuit, 5u, sound::kQuit, true},
                                           SheetCase{"restart", orvanta::kRestart, 6u, sound::kStart, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The music through a whole run, tick by tick: the title music at full volume
// while the title shows, then faded by 0.05 a tick; in play all four layers run
// with only the one chosen by life at 1.0 and the others falling by 0.1; at death
// the layers fall by 0.02; the game-over piece starts once the death is done, and
// from step 4 it fades by 0.05 while the game-over music plays at 1.0.
TEST_F(DelegateTouches, MusicFadesThroughTitlePlayAndGameOver) {
    struct Tick {
        float vol[7];
        int32_t playing[7];
        int32_t layer;
        bool titleActive, titleDone, dead, deadDone;
        uint32_t step;
    };
    std::vector<Tick> ticks;
    bool hooked = false;
    double overAt = -1;
    run(60, [&](double game, orvanta* app) {
        if (!hooked) {
            hooked = true;
            probe->afterCalc = [&](orvanta* a) {
                Tick t{};
                for (int k = 0; k < 7; ++k) {
                    t.vol[k] = a->bgmVolume[k];
                    t.playing[k] = a->bgmPlaying[k];
                }
                t.layer = a->bgmLayer;
                t.titleActive = a->title->isActive();
                t.titleDone = a->title->isDone();
                t.dead = a->core->isDead();
                t.deadDone = a->core->isDeadDone();
                t.step = a->gameover->step();
                ticks.push_back(t);
            };
        }
        if (overAt < 0 && app->gameover->step() == 4) overAt = game;
        return overAt >= 0 && game > overAt + 2;
    });
    ASSERT_GT(overAt, 0) << "no game over within 60 s";
    ASSERT_GT(ticks.size(), 100u);
    const float eps = 1e-4f;
    int titleFull = 0, titleFading = 0, playTicks = 0, deathFalls = 0, pieceFull = 0, pieceFading = 0,
        overFull = 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        const Tick& p = ticks[i - 1];
        const Tick& t = ticks[i];
        SCOPED_TRACE("tick " + std::to_string(i));
        if (t.titleActive) {
            ASSERT_TRUE(t.playing[0]);
            ASSERT_NEAR(t.vol[0], 1.0f, eps);
            ++titleFull;
        } else if (p.playing[0]) {
            if (t.playing[0]) {
                ASSERT_NEAR(t.vol[0], p.vol[0] - 0.05f, eps);
                ++titleFading;
            } else {
                ASSERT_EQ(t.vol[0], 0.0f);
            }
        }
        if (t.titleDone && !t.dead && t.step == 0 && p.titleDone && !p.dead) {
            ASSERT_GE(t.layer, 3);
            ASSERT_LE(t.layer, 6);
            for (int k = 3; k <= 6; ++k) {
                ASSERT_TRUE(t.playing[k]) << k;
                if (k == t.layer)
                    ASSERT_GE(t.vol[k], 1.0f - eps) << k;
                else
                    ASSERT_NEAR(t.vol[k], std::max(0.0f, p.vol[k] - 0.1f), eps) << k;
            }
            ++playTicks;
        }
        if (t.dead && p.dead) {
            for (int k = 3; k <= 6; ++k) {
                ASSERT_LE(t.vol[k], p.vol[k] + eps) << k;
                if (t.playing[k] && p.vol[k] > 0.03f && std::fabs(t.vol[k] - (p.vol[k] - 0.02f)) < eps && k == 3)
                    ++deathFalls;
            }
        }
        if (t.deadDone && t.step >= 1 && t.step <= 3 && t.playing[1]) {
            ASSERT_NEAR(t.vol[1], 1.0f, eps);
            ++pieceFull;
        }
        if (t.step >= 4 && p.step >= 4) {
            ASSERT_TRUE(t.playing[2]);
            ASSERT_NEAR(t.vol[2], 1.0f, eps);
            ++overFull;
            if (p.playing[1] && t.playing[1]) {
                ASSERT_NEAR(t.vol[1], p.vol[1] - 0.05f, eps);
                ++pieceFading;
            }
        }
    }
    EXPECT_GT(titleFull, 10);
    EXPECT_GE(titleFading, 15);  // from 1.0 in steps of 0.05
    EXPECT_GT(playTicks, 100);
    EXPECT_GT(deathFalls, 0);
    EXPECT_GT(pieceFull, 0);
    EXPECT_GE(pieceFading, 15);
    EXPECT_GT(overFull, 20);
    EXPECT_FALSE(ticks.back().playing[0]);
}

}  // namespace
