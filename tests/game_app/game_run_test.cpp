// The real game under the real host on a virtual clock, with the playable
// stand-in copy and a fixed seed: from the title through play, pause and game
// over to the save, replayed to the same end every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "game/app/orvanta.h"
#include "game/app/orvanta_game.h"
#include "game/button.h"
#include "game/core.h"
#include "game/gameover.h"
#include "game/title.h"
#include "host_harness.h"
#include "support/config.h"
#include "support/fileio.h"
#include "support/sha256.h"

namespace {

using apptest::VirtualHost;

using apptest::goldenApp;

// A tap at a device point at virtual second `at`.
std::vector<apptest::ScriptedInput> tap(double at, float x, float y) {
    return {{at, {{0, 0, x, y}}}, {at + 0.1, {{3, 0, x, y}}}};
}

struct Seen {
    bool leftTitle = false;
    bool paused = false;
    bool waitingForTap = false;
    bool resumedPlay = false;
    bool gameOver = false;
    int32_t score = 0;
    int32_t level = 0;
};

class GameRun : public ::testing::Test {
protected:
    VirtualHost vh;
    Seen seen;
    double overAt = -1;

    void SetUp() override {
        const ov::Config cfg = apptest::quickRunConfig(12345);
        ASSERT_TRUE(cfg.save(vh.configPath()));
        apptest::putAssetsFrom(goldenApp(), vh.assetsDir());
        vh.seams.makeGame = host::makeOrvantaGame;
    }

    std::string savePath() const { return vh.data() + "Documents/orvanta102.dat"; }

    int go(std::vector<std::string> args) {
        args.insert(args.begin(), {"--config", vh.configPath()});
        return vh.run(args);
    }
};

TEST_F(GameRun, TitlePlayPauseGameOverAndTheSaveMatchTheGoldenReplay) {
    {
        seen = {};
        overAt = -1;
        std::remove(savePath().c_str());
        plat::Hotkeys pause;
        pause.pause = true;
        vh.script = tap(1.0, 60, 240);                     // START
        vh.script.push_back({4.0, {}, pause});             // pause
        vh.script.push_back({5.0, {}, pause});             // resume: waits for a tap
        auto more = tap(5.5, 160, 100);                    // the tap that ends the wait
        vh.script.insert(vh.script.end(), more.begin(), more.end());
        vh.seams.quitAt = 120;
        vh.seams.afterPass = [this](double game, host::HostGame* g) {
            orvanta* app = host::orvantaDelegate(g);
            if (!app) return;
            if (!app->title->isActive()) seen.leftTitle = true;
            if (app->pauseCount > 0) seen.paused = true;
            if (app->pauseCount < 0) seen.waitingForTap = true;
            if (seen.waitingForTap && app->pauseCount == 0) seen.resumedPlay = true;
            if (app->gameover->step() == 4 && overAt < 0) {
                overAt = game;
                seen.gameOver = true;
                seen.score = app->core->getScore(1);
                seen.level = app->core->level();
            }
            if (overAt >= 0 && game > overAt + 1.0) vh.quitNow = true;
        };
        ASSERT_EQ(go({}), 0);
        EXPECT_TRUE(seen.leftTitle);
        EXPECT_TRUE(seen.paused);
        EXPECT_TRUE(seen.waitingForTap);
        EXPECT_TRUE(seen.resumedPlay);
        ASSERT_TRUE(seen.gameOver) << "no game over within 120 s";
        EXPECT_TRUE(apptest::contains(vh.log, "orvanta: pause 1"));
        EXPECT_TRUE(apptest::contains(vh.log, "orvanta: resume -1"));

        const std::vector<uint8_t> bytes = ovtest::readBytes(savePath());
        ASSERT_EQ(bytes.size(), 676u);
        SaveImage image;
        std::memcpy(&image, bytes.data(), sizeof image);
        const int64_t expectTotal = seen.score + seen.level * 100;  // no chick in this run
        EXPECT_EQ(image.score, std::min<int64_t>(expectTotal, 99999));
        EXPECT_EQ(image.hiscore[0], image.score);  // an empty table: the first entry
        EXPECT_EQ(image.hiscore[1], 0);
        EXPECT_EQ(image.iscontinue, 0);            // ended after the game over
        const std::string digest = ov::Sha256::hexOf(bytes.data(), bytes.size());
#ifndef _WIN32
        // The golden replay: these change only when a rule of the game deliberately
        // changes (another C library may round the trigonometry differently, so the
        // Windows build checks the run's shape only).
        EXPECT_EQ(seen.score, 40);
        EXPECT_EQ(seen.level, 1);
        EXPECT_EQ(image.score, 140);
        EXPECT_NEAR(overAt, 25.77, 0.01);
        EXPECT_EQ(digest, "f3e1715dd2298550fc4506d9578df2e85c0db5195cfd16c768594eb4342ec091");
#endif
        std::printf("replay: score %d level %d total %d over at %.2f s save %s\n", seen.score, seen.level,
                    image.score, overAt, digest.c_str());
    }
}

TEST_F(GameRun, QuittingDuringPlaySuspendsTheRunAndContinueBringsItBack) {
    vh.script = tap(1.0, 60, 240);
    vh.seams.quitAt = 6.0;
    int32_t levelAtQuit = 0;
    vh.seams.afterPass = [&](double, host::HostGame* g) {
        if (orvanta* app = host::orvantaDelegate(g)) levelAtQuit = app->core->level();
    };
    ASSERT_EQ(go({}), 0);
    SaveImage image;
    const std::vector<uint8_t> bytes = ovtest::readBytes(savePath());
    ASSERT_EQ(bytes.size(), 676u);
    std::memcpy(&image, bytes.data(), sizeof image);
    EXPECT_EQ(image.iscontinue, 1);
    EXPECT_EQ(image.core.level, levelAtQuit);

    // Next start: CONTINUE is offered below START; quitting on the title
    // leaves the file as it was.
    bool sawContinue = false;
    vh.script.clear();
    vh.seams.quitAt = 2.0;
    vh.seams.afterPass = [&](double, host::HostGame* g) {
        if (orvanta* app = host::orvantaDelegate(g)) sawContinue = sawContinue || app->buttons[orvanta::kContinue]->active();
    };
    ASSERT_EQ(go({}), 0);
    EXPECT_TRUE(sawContinue);
    EXPECT_EQ(ovtest::readBytes(savePath()), bytes);
}

TEST_F(GameRun, ASaveTheGameCouldNotReadIsKeptBeforeItIsWrittenOver) {
    // Beyond the read limit the file is taken as empty; its scores must not
    // vanish under the run's exit write. A sparse file costs nothing on disk.
    std::vector<uint8_t> head(676, 0);
    head[4] = 0x88;  // best total 5000
    head[5] = 0x13;
    ovtest::writeBytes(savePath(), head);
    const uintmax_t size = ov::kMaxGameFileBytes + 1;
    std::filesystem::resize_file(ov::fsPath(savePath()), size);

    vh.script = tap(1.0, 60, 240);  // START
    vh.seams.quitAt = 4.0;          // quit in play: the run is written
    ASSERT_EQ(go({}), 0);
    const std::string kept = vh.data() + "Documents/orvanta102-unread-1.dat";
    ASSERT_TRUE(ov::fileExists(kept));
    EXPECT_EQ(std::filesystem::file_size(ov::fsPath(kept)), size);
    std::vector<uint8_t> start;
    ASSERT_TRUE(ov::readFile(kept, start, size_t(size)));
    EXPECT_TRUE(std::equal(head.begin(), head.end(), start.begin()));
    EXPECT_TRUE(apptest::contains(vh.log, "could not be read; it was kept as " + kept));
    EXPECT_EQ(ovtest::readBytes(savePath()).size(), 676u);  // the new run

    // The next exit write replaces the save it wrote itself and keeps nothing more.
    ASSERT_EQ(go({}), 0);
    EXPECT_FALSE(ov::fileExists(vh.data() + "Documents/orvanta102-unread-2.dat"));
}

TEST_F(GameRun, APreviewNeverWritesTheSave) {
    ovtest::writeBytes(savePath(), std::vector<uint8_t>(676, 0));
    ASSERT_EQ(go({"--preview", "3"}), 0);  // the scripted tap presses START at 2 s
    EXPECT_EQ(ovtest::readBytes(savePath()), std::vector<uint8_t>(676, 0));
    EXPECT_TRUE(apptest::contains(vh.log, "orvanta: applicationWillTerminate"));
}

}  // namespace

namespace {

TEST_F(GameRun, TwoPausesNeedTwoResumesAndOnlyTheLastWaitsForATap) {
    plat::Hotkeys pause;
    pause.pause = true;
    vh.script = tap(1.0, 60, 240);
    vh.script.push_back({2.0, {}, pause});              // hotkey: pause 1
    vh.script.push_back({2.5, {}, {}, false, true});    // focus lost: pause 2
    vh.script.push_back({3.0, {}, {}, true, true});     // focus back: resume 1
    vh.script.push_back({3.5, {}, pause});              // hotkey: resume -1 (waits for the tap)
    vh.script.push_back({4.0, {}, pause});              // a pause hotkey while waiting does nothing
    auto t = tap(4.5, 160, 100);
    vh.script.insert(vh.script.end(), t.begin(), t.end());
    std::vector<int32_t> counts;
    vh.seams.afterPass = [&](double, host::HostGame* g) {
        orvanta* app = host::orvantaDelegate(g);
        if (app && (counts.empty() || counts.back() != app->pauseCount)) counts.push_back(app->pauseCount);
    };
    vh.seams.quitAt = 5.0;
    ASSERT_EQ(go({}), 0);
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 1, -1, 0}));
    EXPECT_TRUE(apptest::contains(vh.log, "orvanta: applicationWillResignActive"));
    EXPECT_TRUE(apptest::contains(vh.log, "orvanta: resume 1"));
}

}  // namespace
