// The frame that takes a finished import does no slow work of its own: config.json is
// written beside the UI thread and the new theme's pictures and title music are read on
// threads of their own; the snapshot for the crossfade, the upload and the background follow
// in later frames, one a frame, and the music in the first frame after its reading is over.
// A real window, the stand-in copy's pictures.
// The test programs run with SDL's dummy audio driver.
#include "shell_harness.h"

#include <fstream>
#include <sstream>

using shelltest::ShellApp;

namespace {

// An import that copies the playable stand-in's files into the assets folder.
ol::Worker::Tasks copyingImport() {
    ol::Worker::Tasks tasks;
    tasks.check = [](const std::string& path) {
        ov::DumpCheck c;
        c.status = ov::DumpStatus::Verified;
        c.path = path;
        c.version = "1.0";
        return c;
    };
    tasks.import = [](const std::string& source, const std::string& destination, bool, const ov::ImportProgress&,
                      const std::atomic<bool>*) {
        namespace fs = std::filesystem;
        ov::ImportReport r;
        std::error_code ec;
        fs::create_directories(ov::fsPath(destination), ec);
        for (const auto& e : fs::directory_iterator(ov::fsPath(source), ec))
            if (e.is_regular_file()) fs::copy_file(e.path(), ov::fsPath(destination) / e.path().filename(), ec);
        r.ok = !ec;
        r.written = 47;
        return r;
    };
    return tasks;
}

std::string readText(const std::string& path) {
    std::ifstream in(ov::fsPath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(ShellApp, ImportedThemeArrivesInTheFramesAfterTheResult) {
    ol::App::workerTasks = copyingImport();
    const std::string copy = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app";
    ol::App app;
    int resultFrame = -1, snapshotFrame = -1, uploadFrame = -1, sceneFrame = -1, doneFrame = -1;
    // The first frame, from the background's frame on, that ended with the title music read: the
    // music step may wait for the reading, however long a busy machine makes it, but no longer.
    int musicReadFrame = -1;
    bool realInResultFrame = true, fadeInResultFrame = true, musicReadFromUpload = false;
    std::string musicWhenDone;
    ol::App::ThemeStep stepInResultFrame = ol::App::ThemeStep::None;
    double resultTime = 0;
    run(app, [&](ol::App& a, int n) {
        if (n == 2) {
            a.cfg->launcher.music = true;
            a.enterWizard(ol::App::Find);
            a.startScan(copy);
        }
        if (resultFrame < 0 && a.wizStep == ol::App::Setup) {
            resultFrame = n;
            resultTime = a.now;
            realInResultFrame = oui::theme().real;
            fadeInResultFrame = a.fadeTex.id != 0;
            stepInResultFrame = a.themeStep;
        }
        if (resultFrame >= 0) {
            if (snapshotFrame < 0 && a.fadeTex.id != 0) snapshotFrame = n;
            if (uploadFrame < 0 && oui::theme().real) {
                uploadFrame = n;
                musicReadFromUpload = a.musicJob.busy() || a.musicJob.done();
            }
            if (sceneFrame < 0 && oui::background().useScene) sceneFrame = n;
            if (sceneFrame >= 0 && musicReadFrame < 0 && !a.musicJob.busy()) musicReadFrame = n;
            if (doneFrame < 0 && a.themeStep == ol::App::ThemeStep::None) {
                doneFrame = n;
                musicWhenDone = oui::audio::currentMusic();
            }
        }
        return doneFrame < 0;
    });
    ASSERT_GE(resultFrame, 0);
    // The result's own frame left the pictures to their thread.
    EXPECT_FALSE(realInResultFrame);
    EXPECT_FALSE(fadeInResultFrame);
    EXPECT_EQ(stepInResultFrame, ol::App::ThemeStep::Reading);
    // Then one step a frame: the snapshot of the old look, the new theme, the game's core.
    ASSERT_GT(snapshotFrame, resultFrame);
    EXPECT_EQ(uploadFrame, snapshotFrame + 1);
    EXPECT_EQ(sceneFrame, uploadFrame + 1);
    // The music comes after the background, in its own frame, and in the frame right after its
    // reading ended (in that very frame when the reading ended between two frames).
    ASSERT_GT(doneFrame, sceneFrame);
    ASSERT_GE(musicReadFrame, sceneFrame);
    EXPECT_LE(doneFrame, musicReadFrame + 1);
    EXPECT_TRUE(oui::theme().real);
    EXPECT_FALSE(oui::theme().fallback);
    // The title music was read beside the UI thread from the upload on and plays at the end.
    EXPECT_TRUE(musicReadFromUpload);
    EXPECT_EQ(musicWhenDone, oui::theme().musicPath());
    EXPECT_GT(app.fadeStart, resultTime);
    EXPECT_TRUE(app.assetsComplete);
    // config.json holds the import's record, written beside the UI thread.
    app.configJob.wait();
    EXPECT_NE(readText(ov::Paths::configFile()).find("game_standin/plausible/orvanta.app"), std::string::npos);
}

// A reload asked for at once (the game files removed) while pictures are still on their way
// wins: the late pictures are dropped, not put over it.
TEST_F(ShellApp, AReloadAtOnceOverridesOneOnItsWay) {
    ol::App::workerTasks = copyingImport();
    const std::string copy = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app";
    ol::App app;
    bool removed = false;
    run(app, [&](ol::App& a, int n) {
        if (n == 2) {
            a.enterWizard(ol::App::Find);
            a.startScan(copy);
        }
        if (!removed && a.wizStep == ol::App::Setup) {
            a.assetsComplete = false;
            a.reloadTheme(true);
            removed = true;
            return true;
        }
        return !removed || n < 60;
    });
    ASSERT_TRUE(removed);
    EXPECT_EQ(app.themeStep, ol::App::ThemeStep::None);
    EXPECT_FALSE(oui::theme().real);
    EXPECT_TRUE(oui::theme().assetsDir.empty());
}
