// The message boxes in a real window on a virtual clock: what the back action answers in
// each, the keep countdown, the notice, the remove box's containment, and the exit table
// of a run (stand-in process calls) with the crash box's log lines and a failed wait.
#include "shell_harness.h"

#include "shell/game_process.h"
#include "shell/program_names.h"

using shelltest::pushKey;
using shelltest::ShellApp;

namespace {

using O = ol::App::Overlay;

// Opens `box` once the tabs are up, waits a frame, presses Escape, and returns after two more.
void openThenBack(ShellApp& t, ol::App& app, O box, const std::function<void(ol::App&)>& prepare,
                  const std::function<int(ShellApp&, ol::App&, const std::function<bool(ol::App&, int)>&)>& runner) {
    int mark = 0;
    runner(t, app, [&](ol::App& a, int n) {
        if (n == 2) {
            a.mode = 1;
            a.cfg->enhancements.photosensitivity_notice_shown = box != O::Notice ? true : false;
            if (prepare) prepare(a);
            a.overlay = box;
        }
        if (n == 4) {
            pushKey(SDLK_ESCAPE);
            mark = n;
        }
        return mark == 0 || n < mark + 3;
    });
}

}  // namespace

class OverlayApp : public ShellApp {
public:
    int runScript(ol::App& app, const std::function<bool(ol::App&, int)>& s) { return run(app, s, 400); }

    // The tabs after a test run that switched "windowed" to "borderless": "keep these
    // settings?" open with its 15 s countdown; when it was opened.
    static double openKeepBox(ol::App& a, bool testRunSaved) {
        a.mode = 1;
        a.cfg->enhancements.photosensitivity_notice_shown = true;
        a.savedDisplay = a.cfg->display;
        a.savedDisplay.mode = "windowed";
        a.cfg->display.mode = "borderless";
        if (testRunSaved) a.saveConfig();  // the test run's settings were saved before it started
        a.overlay = O::Keep;
        a.keepDeadline = a.now + 15;
        return a.now;
    }
};

TEST_F(OverlayApp, BackAnswersTheLastButtonOfEveryBox) {
    struct Row {
        O box;
        const char* what;
    };
    const Row rows[] = {{O::Keep, "revert"},    {O::Crash, "close"},    {O::CfgErr, "close"},
                        {O::Remove, "cancel"},  {O::Clear1, "cancel"},  {O::Clear2, "cancel"},
                        {O::Discard, "cancel"}, {O::ImpSave, "cancel"}, {O::Info, "ok"},
                        {O::Notice, "ok"}};
    auto runner = [](ShellApp& t, ol::App& app, const std::function<bool(ol::App&, int)>& s) {
        return static_cast<OverlayApp&>(t).runScript(app, s);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what + std::string(" in box ") + std::to_string(int(row.box)));
        ov::Config::get() = ov::Config{};
        ol::App app;
        openThenBack(*this, app, row.box,
                     [](ol::App& a) {
                         a.keepDeadline = a.now + 15;
                         a.savedDisplay = a.cfg->display;
                         a.savedDisplay.window_scale = 4;  // what a revert brings back
                         a.infoText = "a note";
                     },
                     runner);
        EXPECT_EQ(app.overlay, O::None);  // Clear1's back is "cancel", never Clear2
        EXPECT_EQ(app.mode, 1);           // Remove's cancel does not open the wizard
        if (row.box == O::Keep) {
            EXPECT_EQ(app.cfg->display.window_scale, 4);
            EXPECT_EQ(app.toastText, "display settings reverted");
        } else {
            EXPECT_NE(app.cfg->display.window_scale, 4);
        }
        if (row.box == O::CfgErr) {
            EXPECT_TRUE(app.toastText.empty());  // nothing was reset
        }
        if (row.box == O::Notice) {
            EXPECT_TRUE(app.cfg->enhancements.photosensitivity_notice_shown);
            EXPECT_FALSE(app.cfg->enhancements.reduce_flashing);
        }
    }
}

// Without an answer the settings go back in the first frame in which now reached the deadline;
// the text counts whole seconds up.
TEST_F(OverlayApp, KeepCountdownRevertsOnItsOwn) {
    ol::App app;
    double opened = -1, revertedAt = -1;
    run(app,
        [&](ol::App& a, int n) {
            if (n == 2) opened = openKeepBox(a, false);
            if (n > 2 && a.overlay == O::None && revertedAt < 0) revertedAt = a.now;
            return revertedAt < 0;
        },
        2000, 0.25);
    ASSERT_GE(revertedAt, 0);
    EXPECT_GE(revertedAt, opened + 15);
    EXPECT_LT(revertedAt, opened + 15 + 0.26);
    EXPECT_EQ(app.cfg->display.mode, "windowed");
    EXPECT_EQ(app.toastText, "display settings reverted");
}

// The countdown runs on the clock: with the window minimised (nothing drawn, no box) the
// tested settings still go back once the time is up, and config.json says so before the
// window comes back.
TEST_F(OverlayApp, KeepCountdownRunsWhileTheWindowIsMinimised) {
    ol::App app;
    bool minimised = false;
    double opened = -1, revertedAt = -1;
    std::string storedWhenReverted;
    app.windowFlags = [&] { return minimised ? SDL_WindowFlags(SDL_WINDOW_MINIMIZED) : SDL_WindowFlags(0); };
    run(app,
        [&](ol::App& a, int n) {
            if (n == 2) opened = openKeepBox(a, true);
            if (n == 4) minimised = true;
            if (n > 4 && a.overlay == O::None && revertedAt < 0) {
                revertedAt = a.now;
                storedWhenReverted = ovtest::readText(ov::Paths::configFile());
            }
            return revertedAt < 0;
        },
        200, 0.5);
    ASSERT_GE(revertedAt, 0) << "the countdown stopped while the window was minimised";
    EXPECT_TRUE(minimised);
    EXPECT_GE(revertedAt, opened + 15);
    EXPECT_LT(revertedAt, opened + 15 + 0.51);
    EXPECT_NE(storedWhenReverted.find("\"mode\": \"windowed\""), std::string::npos) << storedWhenReverted;
    EXPECT_EQ(app.toastText, "display settings reverted");
}

// The assets folder configured as the data folder itself or as a sibling sharing its name is
// never deleted; the import is forgotten and the wizard opens at its first step.
TEST_F(OverlayApp, RemoveRefusesFoldersOutsideTheDataFolder) {
    for (const std::string& where : {std::string(""), std::string("-assets")}) {
        SCOPED_TRACE(where);
        ov::Config::get() = ov::Config{};
        ol::App app;
        std::string folder;
        run(app, [&](ol::App& a, int n) {
            if (n == 2) {
                a.mode = 1;
                a.cfg->enhancements.photosensitivity_notice_shown = true;
                std::string data = ov::Paths::dataDir();
                while (!data.empty() && (data.back() == '/' || data.back() == '\\')) data.pop_back();
                folder = data + where;
                ov::makeDirs(folder);
                ovtest::writeText(folder + "/keep.txt", "mine");
                a.cfg->game.assets_dir = folder;
                a.cfg->game.dump_version = "1.0";
                a.cfg->game.dump_verified = true;
                a.overlay = O::Remove;
            }
            if (n == 4) shelltest::press(a, "remove#b0");
            return n < 3 || (a.mode == 1 && n < 200);
        });
        EXPECT_TRUE(ov::fileExists(folder + "/keep.txt"));
        EXPECT_EQ(app.toastText, "the files are outside the data folder and were not deleted");
        EXPECT_TRUE(app.toastError);
        EXPECT_EQ(app.mode, 0);
        EXPECT_EQ(app.wizStep, ol::App::Welcome);
        EXPECT_EQ(app.cfg->game.dump_version, "");
        EXPECT_FALSE(app.cfg->game.dump_verified);
    }
}

namespace {
std::atomic<int> gExitCode{0};
std::atomic<bool> gWaitFails{false};
SDL_Process* fakeSpawn(const char* const*) { return reinterpret_cast<SDL_Process*>(uintptr_t(0x1000)); }
bool fakeWait(SDL_Process*, int* code) {
    if (gWaitFails) {
        SDL_SetError("wait refused");
        return false;
    }
    *code = gExitCode;
    return true;
}
void fakeDestroy(SDL_Process*) {}
}  // namespace

// Each way a run ends, as the launcher reacts to it.
TEST_F(OverlayApp, ExitTableCrashLinesAndAFailedWait) {
    ol::GameProcess::setOpsForTests({fakeSpawn, fakeWait, fakeDestroy});
    ovtest::writeText(exe.path() + ol::gameProgramName(), "stand-in");
    struct Row {
        int code;
        bool waitFails;
        bool preview;
        O box;
        int mode;
    };
    const Row rows[] = {
        {0, false, false, O::None, 1},  {0, false, true, O::Keep, 1},  {1, false, false, O::Crash, 1},
        {-11, false, false, O::Crash, 1}, {3, false, true, O::CfgErr, 1}, {2, false, true, O::None, 0},
        {0, true, false, O::Crash, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + (row.waitFails ? " wait fails" : "") + (row.preview ? " preview" : ""));
        ov::Config::get() = ov::Config{};
        gExitCode = row.code;
        gWaitFails = row.waitFails;
        ol::App app;
        bool started = false;
        int doneAt = 0;
        run(app, [&](ol::App& a, int n) {
            if (n == 2) {
                a.mode = 1;
                a.cfg->enhancements.photosensitivity_notice_shown = true;
                a.assetsComplete = true;
                ov::makeDirs(ov::Paths::logsDir());
                std::string lines;
                for (int i = 1; i <= 40; ++i) lines += "line " + std::to_string(i) + "\n";
                ovtest::writeText(ov::Paths::logsDir() + "game-1.log", lines);
                if (row.preview)
                    a.startPreview();
                else
                    started = a.play();
                started = started || row.preview;
            }
            if (n > 2 && !a.game.running() && doneAt == 0 && !a.previewing) doneAt = n;
            return doneAt == 0 || n < doneAt + 3;
        });
        EXPECT_TRUE(started);
        EXPECT_EQ(app.overlay, row.box);
        EXPECT_EQ(app.mode, row.mode);
        if (row.box == O::Crash) {
            EXPECT_EQ(app.crashLog.size(), 40u);
            EXPECT_EQ(app.crashWaitFailed, row.waitFails);
            if (!row.waitFails) {
                EXPECT_EQ(app.crashCode, row.code);
            }
        }
        if (row.code == 2) {
            EXPECT_EQ(app.toastText, "the game could not find its files: please import your copy again");
        }
        if (row.box == O::Keep) {
            EXPECT_NEAR(app.keepDeadline - app.now, 15, 0.2);
        }
    }
    ol::GameProcess::setOpsForTests({});
}
