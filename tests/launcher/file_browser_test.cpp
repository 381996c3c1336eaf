// The built-in browser as the application draws it, driven by keys: the fallback when a
// system dialog cannot be shown, folders entered from far down a long list, its help texts,
// a pick routed to the saves page, and "back" giving the focus to the button that opened it.
#include <gtest/gtest.h>

#include <cstdio>

#include "page_driver.h"
#include "shell/file_dialogs.h"
#include "support/fileio.h"
#include "ui_items.h"

using ltest::registered;
using oui::Action;
using pagetest::PageDriver;

namespace {

constexpr auto kMain = &ol::App::mainFrame;
constexpr auto kWizard = &ol::App::wizardFrame;

// A system dialog that cannot be shown, as SDL reports it: no list at all.
void failingDialog(const ol::DialogOptions&, SDL_DialogFileCallback callback, void* userdata, SDL_Window*) {
    callback(userdata, nullptr, -1);
}

class FailingDialogs {
public:
    FailingDialogs() { ol::FileDialogs::setShowFnForTests(failingDialog); }
    ~FailingDialogs() { ol::FileDialogs::setShowFnForTests(nullptr); }
};

void onTheSavesPage(ol::App& app) {
    app.cfg->enhancements.photosensitivity_notice_shown = true;
    app.mode = 1;
    app.tab = 6;
    app.dataPage = 1;
}

float listOffset() {
    const oui::UI::Scroll* s = oui::ui().findScroll("list:fb.list");
    return s ? s->offset : -1;
}

}  // namespace

TEST(FileBrowserInTheApp, ASaveImportFallsBackToTheBrowserWalkedByKeys) {
    FailingDialogs dialogs;
    PageDriver d;
    ol::App& app = *d.app;
    onTheSavesPage(app);
    // Thirty folders, then "zz", far below the list's ten visible rows; in it twenty more
    // folders and a save.
    const std::string root = d.data.path() + "files/";
    for (int i = 0; i < 30; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", i);
        ov::makeDirs(root + name);
        if (i < 20) ov::makeDirs(root + "zz/" + name);
    }
    ovtest::writeBytes(root + "zz/mine.dat", pagetest::saveImage(10, 777));
    ovtest::writeText(root + "zz/notes.txt", "not listed");

    d.frame(kMain, {}, "sv.import");
    d.frame(kMain, {Action::confirm}, "sv.import");
    app.takeDialogAnswer();  // the frame loop's hand-off
    ASSERT_TRUE(app.browser.isOpen);
    EXPECT_TRUE(app.browser.filesMode);
    EXPECT_EQ(app.browser.exts, (std::vector<std::string>{".dat", ".json"}));
    EXPECT_FALSE(app.browser.allowFolder);
    EXPECT_EQ(app.browserPick, ol::Pick::SaveFile);
    app.browser.load(root);

    d.frame(kMain);
    EXPECT_EQ(oui::ui().focusId, "fb.list");
    EXPECT_FALSE(registered("sv.import"));  // the browser replaces the page
    EXPECT_FALSE(registered("fb.use"));     // a save is a file: no folder choice...
    EXPECT_EQ(oui::ui().helpText, "Enter / A opens a folder or picks the file.");  // ...nor its help
    ASSERT_EQ(app.browser.labels.at(31), "zz/");
    for (int i = 0; i < 31; ++i) d.frame(kMain, {Action::down});
    EXPECT_EQ(app.browser.selected, 31);
    EXPECT_GT(listOffset(), 0.f);

    d.frame(kMain, {Action::confirm});
    d.frame(kMain);
    EXPECT_EQ(ov::fsPath(app.browser.cwd).filename().string(), "zz");
    EXPECT_EQ(oui::ui().focusId, "fb.list");
    EXPECT_EQ(app.browser.selected, 0);
    EXPECT_EQ(app.browser.labels.at(0), ".. (up one folder)");
    EXPECT_FLOAT_EQ(listOffset(), 0);  // the list starts at its top
    ASSERT_EQ(app.browser.labels.at(21), "mine.dat");

    // The pick goes to the saves page's preview; answering its box returns to "import save".
    for (int i = 0; i < 21; ++i) d.frame(kMain, {Action::down});
    d.frame(kMain, {Action::confirm});
    EXPECT_FALSE(app.browser.isOpen);
    ASSERT_EQ(app.overlay, ol::App::Overlay::ImpSave);
    EXPECT_EQ(app.importSave.highScores[0], 777);
    d.frame(kMain);
    d.frame(kMain, {Action::back});
    EXPECT_EQ(app.overlay, ol::App::Overlay::None);
    d.frame(kMain);
    EXPECT_EQ(oui::ui().focusId, "sv.import");
}

// "back" in the browser returns the focus to what opened it: an export whose dialog failed
// on the saves page, and the wizard's "controller browser". Both may use the folder, and
// their help names the key and the button that do it.
TEST(FileBrowserInTheApp, BackGivesTheFocusToTheOpenerAndTheHelpNamesTheKey) {
    FailingDialogs dialogs;
    {
        PageDriver d;
        ol::App& app = *d.app;
        onTheSavesPage(app);
        pagetest::writeSave(pagetest::saveImage(5, 600));
        app.refreshSave();
        d.frame(kMain, {}, "sv.expdat");
        d.frame(kMain, {Action::confirm}, "sv.expdat");
        app.takeDialogAnswer();
        ASSERT_TRUE(app.browser.isOpen);
        d.frame(kMain);
        EXPECT_TRUE(registered("fb.use"));
        EXPECT_EQ(oui::ui().helpText, "Enter / A opens a folder or picks the file. R / Y uses the current folder.");
        d.frame(kMain, {Action::back});
        EXPECT_FALSE(app.browser.isOpen);
        d.frame(kMain);
        EXPECT_EQ(oui::ui().focusId, "sv.expdat");
    }
    {
        PageDriver d;
        ol::App& app = *d.app;
        app.mode = 0;
        app.wizStep = ol::App::Find;
        d.frame(kWizard, {}, "wiz.browse");
        d.frame(kWizard, {Action::confirm}, "wiz.browse");
        ASSERT_TRUE(app.browser.isOpen);
        d.frame(kWizard);
        EXPECT_EQ(oui::ui().focusId, "fb.list");
        EXPECT_EQ(oui::ui().helpText, "Pick orvanta .ipa or the orvanta.app folder. R / Y uses the current folder.");
        d.frame(kWizard, {Action::back});
        EXPECT_FALSE(app.browser.isOpen);
        d.frame(kWizard);
        EXPECT_EQ(oui::ui().focusId, "wiz.browse");
        EXPECT_EQ(app.mode, 0);
        EXPECT_EQ(app.wizStep, ol::App::Find);
    }
}
