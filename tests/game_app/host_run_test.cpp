// The real host on a virtual clock with a recording game: start-up and its
// exit codes, the loop's clock, touch delivery, hotkeys, focus, preview runs,
// the URL hook, screenshots and the save at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/app/host_import.h"
#include "game/app/web_addresses.h"
#include "import/import_internal.h"
#include "host_harness.h"
#include "ios/foundation.h"
#include "support/config.h"
#include "support/fileio.h"

namespace {

using apptest::FakeGame;
using apptest::VirtualHost;

// Each game that makeGame builds shares `rec`, so the test reads calls and counts after run()
// returns. Set `tune` before go() so it applies to every game made.
struct HostRun {
    VirtualHost vh;
    std::shared_ptr<FakeGame::Record> rec = std::make_shared<FakeGame::Record>();
    std::function<void(FakeGame&)> tune;
    HostRun() {
        vh.seams.makeGame = [this] {
            auto g = std::make_unique<FakeGame>(rec);
            if (tune) tune(*g);
            return g;
        };
    }
    // Prepends --config with the temporary path, so every run reads and writes the config inside
    // the data folder.
    int go(std::vector<std::string> args) {
        args.insert(args.begin(), {"--config", vh.configPath()});
        return vh.run(args);
    }
};

// Unparseable JSON with --from-launcher ends with exit 3 before any game call, and leaves the file
// byte for byte as it was.
TEST(HostStartup, InvalidConfigFromTheLauncherEndsWith3AndLeavesTheFile) {
    HostRun r;
    ovtest::writeText(r.vh.configPath(), "{ not json");
    EXPECT_EQ(r.go({"--from-launcher"}), 3);
    EXPECT_EQ(ovtest::readText(r.vh.configPath()), "{ not json");
    EXPECT_TRUE(apptest::contains(r.vh.log, "config: " + r.vh.configPath() + " is invalid (exit 3)"));
    EXPECT_TRUE(r.rec->calls.empty());  // no game, no window
}

// With no game files and no --import, the run ends with exit 2 and exactly one box. The box body
// starts with the help sentence, and a default config is written as a side effect.
TEST(HostStartup, MissingFilesWithoutACopyEndWith2AndTheBox) {
    HostRun r;
    EXPECT_EQ(r.go({}), 2);
    ASSERT_EQ(r.vh.boxes.size(), 1u);
    EXPECT_EQ(r.vh.boxes[0].first, "Orvanta - game files not found");
    EXPECT_NE(r.vh.boxes[0].second.find("Missing: 47 files in\n" + r.vh.assetsDir()), std::string::npos);
    EXPECT_EQ(r.vh.boxes[0].second.rfind("Orvanta needs the game files from your own copy of the iPhone app.", 0), 0u);
    // A missing config.json is written with the defaults (version 2).
    ov::Config c;
    ASSERT_TRUE(c.load(r.vh.configPath()));
    EXPECT_NE(ovtest::readText(r.vh.configPath()).find("\"version\": 2"), std::string::npos);
}

// A 2 s preview with --import: the copy is imported and recorded as unverified version 1.0.
// Start-up calls launch, then resume, then setView, and nothing is saved. The scripted START tap
// is due at 2.0 s, so no touch reaches the game.
TEST(HostStartup, ImportFromTheCommandLineIsRecordedAndThePreviewNeverSaves) {
    HostRun r;
    EXPECT_EQ(r.go({"--import", apptest::standinIpa(), "--preview", "2"}), 0);
    EXPECT_TRUE(apptest::contains(r.vh.log, "Orvanta PC port 0.1.0"));
    EXPECT_TRUE(apptest::contains(r.vh.log, "preview: 2 s"));
    EXPECT_TRUE(apptest::contains(r.vh.log, "assets: importing from " + apptest::standinIpa()));
    EXPECT_TRUE(ov::assetsComplete(r.vh.assetsDir()));
    ov::Config c;
    ASSERT_TRUE(c.load(r.vh.configPath()));
    EXPECT_EQ(c.game.dump_source, apptest::standinIpa());
    EXPECT_EQ(c.game.dump_version, "1.0");
    // No digests in this build: the copy is recorded as not verified, and the
    // log says it cannot be verified instead of listing 47 differing files.
    EXPECT_FALSE(c.game.dump_verified);
    EXPECT_FALSE(apptest::contains(r.vh.log, "dump:   differs:"));
    EXPECT_TRUE(apptest::contains(r.vh.log,
                                  "import: Imported 47 files (47 cannot be verified, 0 from an unknown version)."));
    EXPECT_TRUE(apptest::contains(r.vh.log, "This build has no digests of the known version, so it cannot verify"));
    EXPECT_EQ(r.rec->saves, 0);
    // Lifecycle order of start-up.
    ASSERT_GE(r.rec->calls.size(), 3u);
    EXPECT_EQ(r.rec->calls[0], "launch");
    EXPECT_EQ(r.rec->calls[1], "resume");
    EXPECT_EQ(r.rec->calls[2], "setView");
    EXPECT_TRUE(apptest::contains(r.vh.log, "applicationDidBecomeActive"));
    EXPECT_TRUE(apptest::contains(r.vh.log, "applicationWillTerminate"));
    // The scripted tap on START arrived at 2 s? No: a 2 s preview ends at 2 s.
    EXPECT_EQ(r.rec->touches.size(), 0u);
}

// Four configs, each run in a fresh HostRun. Only the unparseable typo leaves the file untouched
// with no kept copy. The other three are copied aside first and the import is then recorded.
// master 0.5 survives except where the whole audio section was the wrong type.
TEST(HostStartup, AnImportNeverLosesTheUsersConfig) {
    // One typo: the file cannot be used, so the import is not recorded in it.
    const std::string typo = R"({"version": 2, "display": {"window_scale": 3} "audio": {"master": 0.5}})";
    // A value of the wrong type: recorded, after the file is kept as it was.
    const std::string wrongType = R"({"version": 2, "display": {"window_scale": "3"}, "audio": {"master": 0.5}})";
    // A whole section of the wrong type, and a list where one key is expected: the same.
    const std::string wrongSection = R"({"version": 2, "audio": "quiet please"})";
    const std::string keyList =
        R"({"version": 2, "audio": {"master": 0.5}, "input": {"keyboard": {"keys": {"touch": ["space", "return"]}}}})";
    for (const std::string& text : {typo, wrongType, wrongSection, keyList}) {
        SCOPED_TRACE(text);
        HostRun r;
        ovtest::writeText(r.vh.configPath(), text);
        EXPECT_EQ(r.go({"--import", apptest::standinIpa(), "--preview", "1"}), 0);
        EXPECT_TRUE(ov::assetsComplete(r.vh.assetsDir()));
        // Named next to config.json; the first kept copy takes suffix 1.
        const std::string kept = ov::siblingPath(r.vh.configPath(), "config-kept-1.json");
        if (text == typo) {
            EXPECT_EQ(ovtest::readText(r.vh.configPath()), typo);
            EXPECT_FALSE(ov::fileExists(kept));
            EXPECT_TRUE(apptest::contains(r.vh.log, "config: " + r.vh.configPath() +
                                                        " cannot be used; it is left as it is and the import from " +
                                                        apptest::standinIpa() + " is not recorded in it"));
        } else {
            EXPECT_EQ(ovtest::readText(kept), text);
            EXPECT_TRUE(apptest::contains(r.vh.log, "the file was kept as " + kept));
            ov::Config c;
            ASSERT_TRUE(c.load(r.vh.configPath()));
            EXPECT_EQ(c.game.dump_source, apptest::standinIpa());
            if (text != wrongSection) {
                EXPECT_EQ(c.audio.master, 0.5f);
            }
        }
    }
}

// A complete assets.old with no assets folder stands for a kill between the two moves of a swap;
// quitAt ends the run 0.1 s into play.
TEST(HostStartup, GameFilesLeftAsideByAnInterruptedImportArePutBack) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir() + ".old");  // a kill between the swap's two moves
    r.vh.seams.quitAt = 0.1;
    EXPECT_EQ(r.go({}), 0);
    EXPECT_TRUE(ov::assetsComplete(r.vh.assetsDir()));
    EXPECT_TRUE(apptest::contains(r.vh.log, "was missing after an interrupted import"));
}

// The first import killed at its swap leaves only assets.tmp: finished when
// the import marked it written whole, never used when a file was cut short.
TEST(HostStartup, AStagedCopyIsPutInPlaceOnlyWhenItWasWrittenWhole) {
    // The mark lists each file's size as written. When cutShort, title.png is cut to a third after
    // the mark, so the sizes disagree: the staged copy is left out of place, the run ends with
    // exit 2 and a box. When whole, it is moved into place.
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "a file cut short" : "written whole");
        HostRun r;
        const std::string staged = r.vh.assetsDir() + ".tmp";
        apptest::putAssets(staged);
        std::vector<ov::StagedFile> written;
        for (const ov::ManifestEntry& row : ov::kManifest)
            written.push_back({std::string(row.name), ovtest::readBytes(staged + "/" + std::string(row.name)).size()});
        ASSERT_TRUE(ov::writeStagedMark(staged, written));
        if (cutShort) {
            const std::vector<uint8_t> title = ovtest::readBytes(staged + "/title.png");
            ovtest::writeBytes(staged + "/title.png", {title.begin(), title.begin() + title.size() / 3});
        }
        r.vh.seams.quitAt = 0.1;
        const int code = r.go({});
        if (!cutShort) {
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(ov::assetsComplete(r.vh.assetsDir()));
            EXPECT_TRUE(apptest::contains(r.vh.log, "was missing after an interrupted import"));
            continue;
        }
        EXPECT_EQ(code, 2);
        EXPECT_FALSE(ov::fileExists(r.vh.assetsDir() + "/title.png"));
        EXPECT_TRUE(ov::dirExists(staged)) << "left out of the way";
        EXPECT_TRUE(apptest::contains(r.vh.log, "was cut short by an interrupted import"));
        ASSERT_EQ(r.vh.boxes.size(), 1u);
        EXPECT_NE(r.vh.boxes[0].second.find("An import into " + r.vh.assetsDir() +
                                            " was interrupted before all its files were written"),
                  std::string::npos)
            << r.vh.boxes[0].second;
    }
}

// One VirtualHost across three runs. With complete files, --import alone and --reimport alone
// import nothing and leave dump_source empty; only both together import and record the source.
TEST(HostStartup, ImportWhileFilesAreCompleteImportsNothingAndReimportDoes) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    r.vh.seams.quitAt = 0.1;
    EXPECT_EQ(r.go({"--import", apptest::standinIpa()}), 0);
    EXPECT_FALSE(apptest::contains(r.vh.log, "assets: importing from"));
    ov::Config c;
    ASSERT_TRUE(c.load(r.vh.configPath()));
    EXPECT_TRUE(c.game.dump_source.empty());

    EXPECT_EQ(r.go({"--reimport"}), 0);  // without --import: nothing
    ASSERT_TRUE(c.load(r.vh.configPath()));
    EXPECT_TRUE(c.game.dump_source.empty());

    EXPECT_EQ(r.go({"--import", apptest::standinIpa(), "--reimport"}), 0);
    ASSERT_TRUE(c.load(r.vh.configPath()));
    EXPECT_EQ(c.game.dump_source, apptest::standinIpa());
}

// Each of "inf", "nan" and "1e999" is taken as a 1 s preview; the check allows 0.02 s of slack on
// the virtual clock.
TEST(HostStartup, InfinitePreviewStillEndsAndDoesNotSave) {
    for (const char* v : {"inf", "nan", "1e999"}) {
        HostRun r;
        apptest::putAssets(r.vh.assetsDir());
        EXPECT_EQ(r.go({"--preview", v}), 0) << v;
        EXPECT_EQ(r.rec->saves, 0) << v;
        EXPECT_TRUE(apptest::contains(r.vh.log, "preview: 1 s")) << v;
        EXPECT_NEAR(r.vh.clock - r.vh.virtualStart, 1.0, 0.02) << v;
    }
}

// A 3 s preview reaches past the 2 s tap, so the game sees exactly one began and one ended, at
// START's (-100, 0) mapped to (60, 240).
TEST(HostStartup, PreviewTapsStartAfterTwoSeconds) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    EXPECT_EQ(r.go({"--preview", "3"}), 0);
    std::vector<std::string> touches;
    for (const auto& c : r.rec->calls)
        if (c == "began" || c == "ended") touches.push_back(c);
    ASSERT_EQ(touches, (std::vector<std::string>{"began", "ended"}));
    ASSERT_EQ(r.rec->touches[0].size(), 1u);
    EXPECT_FLOAT_EQ(r.rec->touches[0][0].x, 60);  // START at (-100, 0)
    EXPECT_FLOAT_EQ(r.rec->touches[0][0].y, 240);
    EXPECT_EQ(r.rec->saves, 0);
}

// quitAt counts game time. Trace: a 2 s stall at 0.5 costs one frame, so the wall clock ends near
// 1 + 2 - 1/30 while calc runs about 30 ticks plus the first frame.
TEST(HostLoop, AStallAdvancesTheGameByOneFrame) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    r.vh.seams.quitAt = 1.0;
    // Fields in order: at 0.5, no touches, no hotkeys, focused, focus unchanged, a 2 s stall.
    r.vh.script.push_back({0.5, {}, {}, true, false, 2.0});
    EXPECT_EQ(r.go({}), 0);
    // 1 s of game time: about 30 frame ticks (plus the first frame), not 90.
    EXPECT_NEAR(r.rec->calcs, 31, 2);
    EXPECT_NEAR(r.vh.clock - r.vh.virtualStart, 3.0 - 1.0 / 30, 0.02);
    EXPECT_EQ(r.rec->saves, 1);  // a quit saves
    // The tilt timer fed the fake gravity of the default landscape hold ten times a second.
    EXPECT_NEAR(static_cast<double>(r.rec->tiltX.size()), 10, 1);
    // -0.9 is fakeGravity(180).x; FakeGame reports a screen rotation of 180.
    EXPECT_FLOAT_EQ(r.rec->tiltX.at(0), -0.9f);
}

// Three tilt-downs step 180 to 90 to 0 and stay at 0, so the last tilt x is fakeGravity(0).x =
// 0.9. Two pause hotkeys toggle pause then resume, and losing and regaining focus does the same.
TEST(HostLoop, TouchesHotkeysAndFocusReachTheGame) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    r.vh.seams.quitAt = 2.0;
    plat::Hotkeys down;
    down.tilt = +1;
    plat::Hotkeys pause;
    pause.pause = true;
    r.vh.script = {
        {0.2, {{0, 0, 10, 20}, {3, 0, 11, 21}}},  // press and release in one pass
        {0.3, {}, down},
        {0.5, {}, down},
        {0.7, {}, down},                         // a third step stays at 0
        {1.0, {}, pause},                        // pause
        {1.1, {}, pause},                        // resume
        {1.3, {}, {}, false, true},              // focus lost: pause
        {1.5, {}, {}, true, true},               // focus back: resume
    };
    EXPECT_EQ(r.go({}), 0);
    std::vector<std::string> seen;
    for (const auto& c : r.rec->calls)
        if (c != "launch" && c != "setView") seen.push_back(c);
    EXPECT_EQ(seen, (std::vector<std::string>{"resume", "began", "ended", "pause", "resume", "pause", "resume"}));
    EXPECT_FLOAT_EQ(r.rec->tiltX.back(), 0.9f);  // wanted orientation 0
}

// During a preview, losing and regaining focus never pauses the game.
TEST(HostLoop, PreviewTurnsBackgroundPauseOff) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    r.vh.script = {{0.3, {}, {}, false, true}, {0.6, {}, {}, true, true}};
    EXPECT_EQ(r.go({"--preview", "1"}), 0);
    int pauses = 0;
    for (const auto& c : r.rec->calls) pauses += c == "pause";
    EXPECT_EQ(pauses, 0);
}

// The game asks to open its page at calc 10 and again at 11, yet at most one address is opened.
// Every setting, "off" included, ends the run well before quitAt with one save.
TEST(HostLoop, WebButtonOpensTheArchiveOnceEndsTheRunAndSaves) {
    struct Case {
        const char* setting;
        std::vector<std::string> opened;
    } cases[] = {
        {"archive", {host::kArchivedWebPage}},
        {"original", {host::kGameWebPage}},
        {"off", {}},
    };
    for (const Case& c : cases) {
        HostRun r;
        apptest::putAssets(r.vh.assetsDir());
        ov::Config cfg;
        cfg.game.web_button = c.setting;
        ASSERT_TRUE(cfg.save(r.vh.configPath()));
        r.tune = [](FakeGame& g) {
            g.onCalc = [](int n) {
                if (n == 10 || n == 11) UIApplication_openURL(host::kGameWebPage);
            };
        };
        r.vh.seams.quitAt = 5.0;
        EXPECT_EQ(r.go({}), 0);
        EXPECT_EQ(r.vh.opened, c.opened) << c.setting;
        EXPECT_EQ(r.rec->saves, 1) << c.setting;
        EXPECT_LT(r.vh.clock - r.vh.virtualStart, 1.0) << c.setting;
    }
}

// The failure line names the game's savePath, here FakeGame's fixed path.
TEST(HostLoop, AFailedSaveIsLoggedWithTheFile) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    r.tune = [](FakeGame& g) { g.saveResult = false; };
    r.vh.seams.quitAt = 0.2;
    EXPECT_EQ(r.go({}), 0);
    EXPECT_TRUE(apptest::contains(r.vh.log, "save: the game could not be saved to /nowhere/orvanta102.dat"));
}

// Two shots 0.02 s apart must produce two distinct .png files in the screenshots folder.
TEST(HostLoop, TwoScreenshotsInOneSecondKeepBothFiles) {
    HostRun r;
    apptest::putAssets(r.vh.assetsDir());
    plat::Hotkeys shot;
    shot.screenshot = true;
    r.vh.script = {{0.1, {}, shot}, {0.12, {}, shot}};
    r.vh.seams.quitAt = 0.3;
    EXPECT_EQ(r.go({}), 0);
    int pngs = 0;
    for (const auto& e : std::filesystem::directory_iterator(ov::fsPath(r.vh.data() + "screenshots")))
        pngs += e.path().extension() == ".png";
    EXPECT_EQ(pngs, 2);
}

// The first candidate whose import succeeds and leaves the folder complete wins, trying copies in
// order. In case one, copy0 imports but stays incomplete, so copy1 wins after two tries. With no
// candidates, nothing is tried and the result is not ok.
TEST(HostImport, ASuccessThatLeavesTheFolderIncompleteTriesTheNextCopy) {
    struct Case {
        std::vector<bool> importOk, completeAfter;
        int winner;  // -1: none
    } cases[] = {
        {{true, true}, {false, true}, 1},
        {{false, true}, {true, true}, 1},
        {{true}, {false}, -1},
        {{true, true}, {true, true}, 0},
        {{}, {}, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> candidates, tried;
        for (size_t i = 0; i < c.importOk.size(); ++i) candidates.push_back("copy" + std::to_string(i));
        host::ImportCalls calls;
        size_t current = 0;
        // `current` records which candidate was imported last, so `complete` answers with that
        // candidate's flag.
        calls.import = [&](const std::string& s, const std::string&) {
            tried.push_back(s);
            current = tried.size() - 1;
            ov::ImportReport rep;
            rep.ok = c.importOk[current];
            return rep;
        };
        calls.complete = [&](const std::string&, std::vector<std::string>* missing) {
            if (!c.completeAfter[current] && missing) missing->push_back("title.png");
            return static_cast<bool>(c.completeAfter[current]);
        };
        const host::ImportOutcome o = host::importFirstComplete(candidates, "assets", calls);
        EXPECT_EQ(o.ok, c.winner >= 0);
        if (c.winner >= 0) {
            EXPECT_EQ(o.source, candidates[c.winner]);
            EXPECT_EQ(tried.size(), static_cast<size_t>(c.winner + 1));
        } else {
            EXPECT_EQ(tried.size(), candidates.size());
        }
    }
}

}  // namespace
