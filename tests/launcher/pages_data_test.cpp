// The data tab driven by id against a real save store in the temporary data folder: the
// game-files page, the saves page's buttons, back up and restore through the backup list,
// save edits refused while the game runs, previews, exports and the overwrite question.
#include <gtest/gtest.h>

#include <SDL3/SDL_timer.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include <SDL3/SDL.h>

#include "page_driver.h"
#include "saves/save_store.h"
#include "saves/save_words.h"
#include "shell/game_process.h"
#include "shell/program_names.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "ui_items.h"

using oui::Action;
using pagetest::PageDriver;
using pagetest::saveImage;
using pagetest::writeSave;

namespace {

constexpr auto kData = &ol::App::pageData;

using ltest::registered;

}  // namespace

TEST(DataPage, GameFilesPageFocusAndDisabledButtons) {
    PageDriver d;
    ol::App& app = *d.app;
    d.frame(kData);
    EXPECT_EQ(oui::ui().focusId, "data.page");
    EXPECT_TRUE(registered("data.support"));
    const int errors = d.count("NGhit");
    d.act(kData, "data.remove", {Action::confirm});
    EXPECT_EQ(app.overlay, ol::App::Overlay::None);  // no files: refused
    EXPECT_GT(d.count("NGhit"), errors);
    app.assetsComplete = true;
    d.act(kData, "data.remove", {Action::confirm});
    EXPECT_EQ(app.overlay, ol::App::Overlay::Remove);
}

TEST(SavesPage, BackUpRestoreAndTheListView) {
    PageDriver d;
    ol::App& app = *d.app;
    app.dataPage = 1;
    // No save: back up is refused, import still offered.
    app.refreshSave();
    EXPECT_FALSE(app.save.valid);
    d.act(kData, "sv.backup", {Action::confirm});
    EXPECT_TRUE(ov::SaveStore::backups().empty());

    writeSave(saveImage(50, 900));
    app.refreshSave();
    ASSERT_TRUE(app.save.valid);
    d.act(kData, "sv.backup", {Action::confirm});
    EXPECT_EQ(app.backups.size(), 1u);
    EXPECT_EQ(app.toastText.rfind("backup made: ", 0), 0u) << app.toastText;

    // Change the save, then restore the backup through the list.
    writeSave(saveImage(70, 100));
    app.refreshSave();
    d.act(kData, "sv.restore", {Action::confirm});
    ASSERT_TRUE(app.restoreMode);
    EXPECT_EQ(app.focusRequest, "sv.list");
    app.focusRequest.clear();
    d.act(kData, "sv.dorestore", {Action::confirm});
    EXPECT_FALSE(app.restoreMode);
    EXPECT_EQ(app.toastText, "backup restored (the current save was backed up first)");
    EXPECT_EQ(app.save.highScores[0], 900);
    EXPECT_EQ(app.focusRequest, "sv.restore");

    // Back in the list view returns with the back sound.
    app.restoreMode = true;
    d.frame(kData, {Action::back}, "sv.list");
    EXPECT_FALSE(app.restoreMode);
    EXPECT_GE(d.count("oa_SE_quit"), 1);
}

// Walking the buttons by keys: the last row brings the save-file line into view, and back
// on the first row the page is at its top again, "high scores" whole above the buttons.
TEST(SavesPage, ScrolledDownAndBackUpByKeys) {
    PageDriver d;
    ol::App& app = *d.app;
    app.dataPage = 1;
    writeSave(saveImage(50, 900, true));
    app.refreshSave();
    auto settle = [&] {
        for (int i = 0; i < 40; ++i) d.frame(kData);
    };
    d.frame(kData, {}, "data.page");
    for (int i = 0; i < 3; ++i) d.frame(kData, {Action::down});
    settle();
    EXPECT_EQ(oui::ui().focusId, "sv.clear");
    oui::UI::Scroll* s = oui::ui().findScroll("saves");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->offset, float(s->content - s->view.h));  // down to the save-file line
    EXPECT_GT(s->offset, 0.f);
    for (int i = 0; i < 2; ++i) d.frame(kData, {Action::up});
    settle();
    EXPECT_EQ(oui::ui().focusId, "sv.expjson");
    EXPECT_FLOAT_EQ(s->offset, 0);
}

TEST(SavesPage, ButtonsOpenTheirBoxesAndDialogs) {
    PageDriver d;
    ol::App& app = *d.app;
    app.dataPage = 1;
    writeSave(saveImage(50, 900, true));
    app.refreshSave();
    d.act(kData, "sv.discard", {Action::confirm});
    EXPECT_EQ(app.overlay, ol::App::Overlay::Discard);
    app.overlay = ol::App::Overlay::None;
    d.act(kData, "sv.clear", {Action::confirm});
    EXPECT_EQ(app.overlay, ol::App::Overlay::Clear1);
}

TEST(SaveFlowsInTheApp, PreviewOffersImportsThePreviewedBytesAndJsonGoesAtOnce) {
    PageDriver d;
    ol::App& app = *d.app;
    writeSave(saveImage(1, 2));
    const std::string file = d.data.path() + "friend.dat";
    const std::vector<uint8_t> offered = saveImage(123, 4000);
    ovtest::writeBytes(file, offered);
    app.saveImportPreview(file);
    ASSERT_EQ(app.overlay, ol::App::Overlay::ImpSave);
    EXPECT_EQ(app.importSave.highScores[0], 4000);
    ovtest::writeBytes(file, saveImage(0, 0));  // changed after the preview
    app.acceptSaveImport();
    EXPECT_EQ(ovtest::readBytes(ov::SaveStore::path()), offered);
    EXPECT_EQ(app.save.highScores[0], 4000);

    // Not a save: the note box.
    app.overlay = ol::App::Overlay::None;
    ovtest::writeBytes(file, std::vector<uint8_t>(675, 0));
    app.saveImportPreview(file);
    EXPECT_EQ(app.overlay, ol::App::Overlay::Info);
    EXPECT_EQ(app.infoText.rfind("This file cannot be read: ", 0), 0u);
}

// While the game runs it writes the save when it ends, so every edit of the save waits: the
// page says why, its edit buttons refuse with the error cue, a dropped save and a box opened
// before the start are refused too; exports and backups go on. Once the game has ended the
// edits work again.
TEST(SaveFlowsInTheApp, SaveEditsWaitWhileTheGameRuns) {
    constexpr auto kMain = &ol::App::mainFrame;
    pagetest::StandInGame game;
    PageDriver d;
    ol::App& app = *d.app;
    app.cfg->enhancements.photosensitivity_notice_shown = true;
    app.assetsComplete = true;
    app.tab = 6;
    app.dataPage = 1;
    const std::vector<uint8_t> mine = saveImage(50, 900, true);
    writeSave(mine);
    ASSERT_FALSE(ov::SaveStore::backup().empty());
    app.refreshSave();
    // The second question of "clear scores", asked before the game started.
    app.overlay = ol::App::Overlay::Clear2;
    d.frame(kMain);
    ASSERT_TRUE(app.play());
    ASSERT_TRUE(app.game.running());

    d.frame(kMain, {Action::confirm});  // "clear high scores"
    EXPECT_EQ(app.overlay, ol::App::Overlay::None);
    EXPECT_EQ(app.toastText, ol::kSaveEditsWaitLine);
    for (const char* id : {"sv.import", "sv.restore", "sv.touchhle", "sv.iphone", "sv.clear", "sv.discard"}) {
        SCOPED_TRACE(id);
        const int errors = d.count("NGhit");
        d.frame(kMain, {}, id);
        d.frame(kMain, {Action::confirm}, id);
        EXPECT_GT(d.count("NGhit"), errors);
        EXPECT_EQ(app.overlay, ol::App::Overlay::None);
        EXPECT_FALSE(app.restoreMode);
        EXPECT_FALSE(app.dialogs.outstanding());
    }
    EXPECT_EQ(app.toastText, ol::kSaveEditsWaitLine);  // the page says why
    const std::string friends = d.data.path() + "friend.dat";
    ovtest::writeBytes(friends, saveImage(3, 4));
    app.saveImportPreview(friends);  // as a drop on the page
    EXPECT_EQ(app.overlay, ol::App::Overlay::None);
    EXPECT_EQ(app.toastText, ol::kSaveEditsWaitLine);
    d.frame(kMain, {}, "sv.backup");
    d.frame(kMain, {Action::confirm}, "sv.backup");
    EXPECT_EQ(app.toastText.rfind("backup made: ", 0), 0u) << app.toastText;
    EXPECT_EQ(ovtest::readBytes(ov::SaveStore::path()), mine);

    game.end(0);
    ASSERT_TRUE(pagetest::waitUntil([&] { return !app.game.running(); })) << "the run never ended";
    app.pollGame();
    d.frame(kMain, {}, "sv.clear");
    d.frame(kMain, {Action::confirm}, "sv.clear");
    EXPECT_EQ(app.overlay, ol::App::Overlay::Clear1);
}

TEST(SaveFlowsInTheApp, ExportIntoAFolderNamesTheFileAndAsksBeforeReplacing) {
    PageDriver d;
    ol::App& app = *d.app;
    writeSave(saveImage(5, 600));
    app.refreshSave();
    const std::string folder = d.data.path() + "out/";
    ov::makeDirs(folder);
    EXPECT_TRUE(app.savePicked(ol::App::Pick::ExportDat, folder, true));
    EXPECT_EQ(ovtest::readBytes(folder + "orvanta102.dat"), saveImage(5, 600));
    EXPECT_EQ(app.toastText, "save exported: orvanta102.dat");
    // Again from the browser: the existing file is asked about, "cancel" keeps it.
    writeSave(saveImage(6, 700));
    EXPECT_TRUE(app.savePicked(ol::App::Pick::ExportDat, folder, true));
    ASSERT_TRUE(app.pendingExport.askOverwrite);
    app.dataPage = 1;
    d.frame(kData);
    EXPECT_TRUE(oui::ui().modalOpen);
    d.frame(kData, {Action::back});
    EXPECT_FALSE(app.pendingExport.askOverwrite);
    EXPECT_EQ(ovtest::readBytes(folder + "orvanta102.dat"), saveImage(5, 600));
    // "replace" writes it.
    EXPECT_TRUE(app.savePicked(ol::App::Pick::ExportDat, folder, true));
    d.frame(kData);
    d.frame(kData, {Action::confirm});
    EXPECT_EQ(ovtest::readBytes(folder + "orvanta102.dat"), saveImage(6, 700));
    // Picks that are not the saves page's are left to the shell.
    EXPECT_FALSE(app.savePicked(ol::App::Pick::CopyFile, folder, false));
}

namespace {

// A game run that lasts until the test ends it (stand-in process calls).
std::atomic<bool> gRunEnds{false};
std::string gExeDir;
SDL_Process* lastingSpawn(const char* const*) { return reinterpret_cast<SDL_Process*>(uintptr_t(0x1000)); }
bool lastingWait(SDL_Process*, int* code) {
    while (!gRunEnds) SDL_Delay(1);
    *code = 0;
    return true;
}
void lastingDestroy(SDL_Process*) {}

}  // namespace

// While the game runs the page keeps its "game is running" line in the footer, but only
// while the footer is free: the result of a backup or an export, a failed one too, stays
// for its whole time and the line comes back after it.
TEST(SavesPage, ResultsStayInTheFooterWhileTheGameRuns) {
    PageDriver d;
    ovtest::TempDir exe;
    gExeDir = exe.path();
    ov::paths_seam::setBasePathQuery([] { return ov::paths_seam::Answer{true, gExeDir}; });
    ov::paths_seam::resetForTests();
    ovtest::writeText(exe.path() + ol::gameProgramName(), "stand-in");
    ol::GameProcess::setOpsForTests({lastingSpawn, lastingWait, lastingDestroy});
    gRunEnds = false;
    delete d.app;  // again, so that its game program is the stand-in in the seamed folder
    d.app = new ol::App();
    ol::App& app = *d.app;
    // Ends the run before the application goes, whatever the test's outcome.
    struct EndRun {
        ol::App& app;
        ~EndRun() {
            gRunEnds = true;
            while (app.game.running()) SDL_Delay(1);
            app.game.finished();
            ol::GameProcess::setOpsForTests({});
            ov::paths_seam::setBasePathQuery(nullptr);
        }
    } endRun{app};
    app.dataPage = 1;
    writeSave(saveImage(50, 900));
    app.refreshSave();
    std::string error;
    ASSERT_TRUE(app.game.start({}, error)) << error;
    d.frame(kData);
    EXPECT_EQ(app.toastText, ol::kSaveEditsWaitLine);

    ovtest::writeText(d.data.path() + "plain", "a file where a folder is expected");
    struct Step {
        const char* label;
        std::function<void()> act;
        std::string shown;  // what the footer says, from its start
        bool error;
        double seconds;
    };
    const Step steps[] = {
        {"back up now", [&] { d.act(kData, "sv.backup", {Action::confirm}); }, "backup made: ", false, 4},
        {"export .json", [&] { app.savePicked(ol::App::Pick::ExportJson, d.data.path() + "out.json", false); },
         "save exported: out.json", false, 4},
        {"export .dat", [&] { app.savePicked(ol::App::Pick::ExportDat, d.data.path() + "out.dat", false); },
         "save exported: out.dat", false, 4},
        {"failed export", [&] { app.savePicked(ol::App::Pick::ExportJson, d.data.path() + "plain/out.json", false); },
         "export failed: ", true, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        const double shownAt = d.time;
        while (d.time < shownAt + step.seconds - 0.5) {
            d.frame(kData, {}, "", 0.25);
            ASSERT_EQ(app.toastText.rfind(step.shown, 0), 0u) << app.toastText << " after " << d.time - shownAt << " s";
            EXPECT_EQ(app.toastError, step.error);
        }
        while (d.time < shownAt + step.seconds + 0.5) d.frame(kData, {}, "", 0.25);
        EXPECT_EQ(app.toastText, ol::kSaveEditsWaitLine);
    }
    EXPECT_TRUE(ov::fileExists(d.data.path() + "out.json"));
    EXPECT_EQ(app.backups.size(), 1u);
}

// A file dropped while the import box asks about another save replaces that question: a
// newer save is asked about instead, a JSON export is imported at once and closes the box,
// a file that is no save shows its note. The box's "import" never does nothing.
TEST(SaveFlowsInTheApp, ADropWhileTheImportBoxIsOpenReplacesItsQuestion) {
    constexpr auto kMain = &ol::App::mainFrame;
    enum class Then { ImportsTheNewer, ImportedAtOnce, Note };
    for (Then then : {Then::ImportsTheNewer, Then::ImportedAtOnce, Then::Note}) {
        SCOPED_TRACE(int(then));
        PageDriver d;
        ol::App& app = *d.app;
        app.cfg->enhancements.photosensitivity_notice_shown = true;
        app.tab = 6;
        app.dataPage = 1;
        const std::string first = d.data.path() + "first.dat", second = d.data.path() + "second.dat";
        const std::string json = d.data.path() + "export.json", junk = d.data.path() + "junk.dat";
        writeSave(saveImage(3, 3000));
        std::string error;
        ASSERT_TRUE(ov::SaveStore::exportJson(json, &error)) << error;
        writeSave(saveImage(1, 100));
        ovtest::writeBytes(first, saveImage(2, 2000));
        ovtest::writeBytes(second, saveImage(4, 4000));
        ovtest::writeBytes(junk, std::vector<uint8_t>(10, 7));
        app.refreshSave();

        app.saveImportPreview(first);
        d.frame(kMain);
        ASSERT_EQ(app.overlay, ol::App::Overlay::ImpSave);
        app.saveImportPreview(then == Then::ImportsTheNewer ? second : then == Then::ImportedAtOnce ? json : junk);
        d.frame(kMain);
        const ol::App::Overlay asked = then == Then::ImportsTheNewer ? ol::App::Overlay::ImpSave
                                       : then == Then::Note          ? ol::App::Overlay::Info
                                                                     : ol::App::Overlay::None;
        EXPECT_EQ(app.overlay, asked);
        if (then == Then::ImportsTheNewer) {
            EXPECT_EQ(app.importSave.highScores[0], 4000);  // the box shows the newer save
        }
        d.frame(kMain, {Action::confirm});  // "import", "ok" or nothing open
        d.frame(kMain);
        EXPECT_EQ(app.overlay, ol::App::Overlay::None);
        app.refreshSave();
        const int expected = then == Then::ImportsTheNewer ? 4000 : then == Then::ImportedAtOnce ? 3000 : 100;
        EXPECT_EQ(app.save.highScores[0], expected);
        if (then != Then::Note) {
            EXPECT_EQ(app.toastText, "save imported (the previous one was backed up)");
        }
    }
}
