// The host's pure rules: the game clock, the wanted orientation and its fake
// gravity, rumble cues, the preview's scripted tap and the web button.
#include <gtest/gtest.h>

#include "game/app/game_clock.h"
#include "game/app/host_rules.h"
#include "game/app/web_addresses.h"

namespace {

// A gap above 0.25 s counts as a stall and advances the game by one 1/30 s frame. Trace: 100.2 to
// 102.2 is 2 s, so game time becomes 0.2 + 1/30 and skipped() grows by 2 - 1/30. A gap of exactly
// 0.25 passes as it is, and wallAt adds skipped time and the start back.
TEST(GameClock, StallsAdvanceOneFrameAndShortGapsAsTheyAre) {
    host::GameClock clock(100.0);
    EXPECT_DOUBLE_EQ(clock.advance(100.0), 0.0);
    EXPECT_NEAR(clock.advance(100.2), 0.2, 1e-9);           // 0.2 s gap: as it is
    EXPECT_NEAR(clock.advance(102.2), 0.2 + 1.0 / 30, 1e-9);  // 2 s stall: one frame
    EXPECT_NEAR(clock.advance(102.3), 0.3 + 1.0 / 30, 1e-9);  // and on from there
    EXPECT_NEAR(clock.advance(102.55), 0.55 + 1.0 / 30, 1e-9);  // exactly 0.25: not a stall
    EXPECT_NEAR(clock.wallAt(1.0), 1.0 + clock.skipped() + 100.0, 1e-12);
}

// Trace: the 4 s stall skips 4 - 1/30, so g is 0.1 + 1/30, and wallAt(g) adds the skipped time and
// the start 5.0 back to give 9.1.
TEST(GameClock, WallAtInvertsAdvance) {
    host::GameClock clock(5.0);
    clock.advance(5.0);
    clock.advance(9.0);  // stall
    const double g = clock.advance(9.1);
    EXPECT_NEAR(clock.wallAt(g), 9.1, 1e-12);
}

// A positive tilt steps 90 degrees toward 0 and a negative one toward 180, clamped at both ends. A
// value off the 90-degree grid, such as 45, goes to 90 when the tilt is negative and to 0 when it
// is positive.
TEST(HostRules, WantedOrientationStepsWithoutWrapping) {
    struct Case {
        int want, tilt, expect;
    } cases[] = {
        {180, 1, 90}, {90, 1, 0}, {0, 1, 0}, {0, -1, 90}, {90, -1, 180}, {180, -1, 180}, {45, -1, 90}, {45, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(host::stepWantOrient(c.want, c.tilt), c.expect) << c.want << " " << c.tilt;
    // Page Down twice from 180 gives 0; a third stays.
    EXPECT_EQ(host::stepWantOrient(host::stepWantOrient(host::stepWantOrient(180, 1), 1), 1), 0);
}

// Orientation 0 pulls along +x, 90 along -y, and 180 or any other value along -x.
// orientForRotation keeps 0 and 90 and maps anything else, such as 33, to 180.
TEST(HostRules, FakeGravityPerOrientation) {
    EXPECT_DOUBLE_EQ(host::fakeGravity(0).x, 0.9);
    EXPECT_DOUBLE_EQ(host::fakeGravity(90).y, -0.9);
    EXPECT_DOUBLE_EQ(host::fakeGravity(180).x, -0.9);
    EXPECT_DOUBLE_EQ(host::fakeGravity(7).x, -0.9);
    EXPECT_EQ(host::orientForRotation(0), 0);
    EXPECT_EQ(host::orientForRotation(90), 90);
    EXPECT_EQ(host::orientForRotation(33), 180);
}

// The first update while playing only records the counters. After that, a rise of exactly one in
// the first counter gives Catch and in the second gives Miss. A jump by 4 or a reset gives
// nothing, and death fires on its first true update only.
TEST(HostRules, RumbleCuesFollowTheCountersWhilePlaying) {
    using host::RumbleCue;
    host::RumbleWatch w;
    EXPECT_EQ(w.update(false, 5, 2, false), RumbleCue::None);  // title: only remembered
    EXPECT_EQ(w.update(true, 5, 2, false), RumbleCue::None);
    EXPECT_EQ(w.update(true, 6, 2, false), RumbleCue::Catch);
    EXPECT_EQ(w.update(true, 6, 3, false), RumbleCue::Miss);
    EXPECT_EQ(w.update(true, 7, 4, false), RumbleCue::Miss);   // a miss wins over a catch
    EXPECT_EQ(w.update(true, 7, 8, false), RumbleCue::None);   // a jump by 4 is no miss
    EXPECT_EQ(w.update(true, 7, 0, false), RumbleCue::None);   // counter reset at a level-up
    EXPECT_EQ(w.update(true, 8, 1, true), RumbleCue::Death);   // death wins over everything
    EXPECT_EQ(w.update(true, 8, 1, true), RumbleCue::None);    // only when it happens
    const host::RumbleParams death = host::rumbleParams(RumbleCue::Death);
    EXPECT_FLOAT_EQ(death.low, 1.0f);
    EXPECT_EQ(death.ms, 650);
    EXPECT_EQ(host::rumbleParams(RumbleCue::Miss).ms, 160);
    EXPECT_EQ(host::rumbleParams(RumbleCue::Catch).ms, 60);
}

// startTap(true, -100, 0) lands on (60, 240), the same point startTap(false, …) falls back to. The
// touch goes down at 2.0 s with id 9 and is released by 2.12, not at 2.05. Later steps add
// nothing.
TEST(HostRules, ScriptedTapGoesDownAndUpOnTime) {
    std::vector<host::ScriptedTap> taps{host::startTap(true, -100, 0)};
    EXPECT_FLOAT_EQ(taps[0].fromX, 60);
    EXPECT_FLOAT_EQ(taps[0].fromY, 240);
    std::vector<plat::TouchEvent> out;
    host::stepScript(taps, 1.99, out);
    EXPECT_TRUE(out.empty());
    host::stepScript(taps, 2.0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].phase, plat::kTouchBegan);
    EXPECT_EQ(out[0].id, 9);
    host::stepScript(taps, 2.05, out);
    EXPECT_EQ(out.size(), 1u);  // from == to: no moves
    host::stepScript(taps, 2.12, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].phase, plat::kTouchEnded);
    host::stepScript(taps, 5.0, out);
    EXPECT_EQ(out.size(), 2u);

    const host::ScriptedTap none = host::startTap(false, 1, 2);
    EXPECT_FLOAT_EQ(none.fromX, 60);
    EXPECT_FLOAT_EQ(none.fromY, 240);
}

// Halfway through a 1 s drag from x 0 to 100, at t = 1.5, the move event is at 0 + 100 × 0.5 = 50.
TEST(HostRules, ScriptedDragMovesBetweenItsEnds) {
    host::ScriptedTap t;
    t.start = 1;
    t.duration = 1;
    t.fromX = 0;
    t.toX = 100;
    t.fromY = t.toY = 50;
    std::vector<host::ScriptedTap> taps{t};
    std::vector<plat::TouchEvent> out;
    host::stepScript(taps, 1.0, out);
    host::stepScript(taps, 1.5, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].phase, plat::kTouchMoved);
    EXPECT_FLOAT_EQ(out[1].x, 50);
}

// "archive" replaces only the game's own page and lets other addresses through; "off" yields an
// empty address; any unknown setting behaves like "original".
TEST(HostRules, WebButtonSettingChoosesTheAddress) {
    const std::string own = host::kGameWebPage;
    EXPECT_EQ(host::urlToOpen(own, "archive"), host::kArchivedWebPage);
    EXPECT_EQ(host::urlToOpen("https://example.org/", "archive"), "https://example.org/");
    EXPECT_EQ(host::urlToOpen(own, "original"), own);
    EXPECT_EQ(host::urlToOpen(own, "off"), "");
    EXPECT_EQ(host::urlToOpen(own, "anything"), own);
}

}  // namespace
