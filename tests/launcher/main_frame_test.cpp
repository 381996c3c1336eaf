// The main frame driven by id without a window: the play shortcut and when it is refused,
// and the footer's prompts, which offer only what acts on the screen as it is.
#include <gtest/gtest.h>

#include "FooterPrompts.h"
#include "page_driver.h"

using oui::Action;
using pagetest::PageDriver;
using pagetest::StandInGame;

namespace {

constexpr auto kMain = &ol::App::mainFrame;

void onTheTabs(ol::App& app) {
    app.cfg->enhancements.photosensitivity_notice_shown = true;
    app.mode = 1;
    app.assetsComplete = true;
}

std::string promptsText(const std::vector<oui::Prompt>& list) {
    std::string s;
    for (const oui::Prompt& p : list) s += std::to_string(int(p.action)) + ":" + p.label + " ";
    return s;
}

}  // namespace

// The start action (F5, the pad's start button) starts the game from any tab, but not while
// a box is open or was answered in the same frame, a capture runs, the browser is open, or
// the files are incomplete.
TEST(MainFrame, PlayShortcutAndWhenItIsRefused) {
    struct Case {
        const char* what;
        std::function<void(ol::App&, PageDriver&)> prepare;
        std::initializer_list<Action> press;
        int starts;
    };
    const Case cases[] = {
        {"on the home tab", [](ol::App&, PageDriver&) {}, {Action::start}, 1},
        {"on the about tab", [](ol::App& a, PageDriver&) { a.tab = 7; }, {Action::start}, 1},
        {"a box open", [](ol::App& a, PageDriver&) {
             a.infoText = "a note";
             a.overlay = ol::App::Overlay::Info;
         }, {Action::start}, 0},
        {"a box answered in the same frame", [](ol::App& a, PageDriver&) {
             a.infoText = "a note";
             a.overlay = ol::App::Overlay::Info;
         }, {Action::confirm, Action::start}, 0},
        {"a capture", [](ol::App& a, PageDriver&) {
             a.tab = 3;
             a.controlsPage = 2;
             a.startBindingCapture(true, "touch", a.cfg->input.keyboard.keys);
         }, {Action::start}, 0},
        {"the browser open", [](ol::App& a, PageDriver& d) { a.browser.open(d.data.path()); }, {Action::start}, 0},
        {"files incomplete", [](ol::App& a, PageDriver&) { a.assetsComplete = false; }, {Action::start}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInGame game;
        PageDriver d;
        ol::App& app = *d.app;
        onTheTabs(app);
        c.prepare(app, d);
        d.frame(kMain);
        d.frame(kMain, c.press);
        EXPECT_EQ(game.starts(), c.starts);
        EXPECT_EQ(app.game.running(), c.starts == 1);
        EXPECT_EQ(app.mode, 1);  // refused quietly: no wizard
        if (c.starts == 0 && std::string(c.what) == "a capture") {
            EXPECT_FALSE(app.capture.empty());
        }
    }
}

TEST(FooterPrompts, OnlyWhatActsWhereItIsShown) {
    using F = ol::FooterFacts;
    auto facts = [](std::function<void(F&)> set) {
        F f;
        f.withTabs = f.canSelect = f.canPlay = true;
        set(f);
        return f;
    };
    struct Row {
        const char* what;
        F facts;
        const char* prompts;
    };
    const Row rows[] = {
        {"a tab without back or defaults", facts([](F&) {}), "4:select 6: 7:tabs 8:play "},
        {"a tab with defaults, back listened", facts([](F& f) { f.defaults = f.backListened = true; }),
         "4:select 5:back 6: 7:tabs 10:defaults 8:play "},
        {"the game running", facts([](F& f) { f.canPlay = false; }), "4:select 6: 7:tabs "},
        {"a box open", facts([](F& f) {
             f.boxOpen = true;
             f.defaults = true;
         }), "4:select 5:back "},
        {"a capture", facts([](F& f) { f.capturing = true; }), ""},
        {"the browser", facts([](F& f) {
             f.withTabs = false;
             f.backListened = true;
         }), "4:select 5:back "},
        {"a wizard step with nothing to focus", facts([](F& f) {
             f.withTabs = false;
             f.canSelect = false;
         }), ""},
    };
    for (const Row& r : rows) EXPECT_EQ(promptsText(ol::footerPrompts(r.facts)), r.prompts) << r.what;
}

// "back" is listened for only where it does something: the test area and the backup list,
// not the plain pages.
TEST(MainFrame, BackIsListenedForOnlyWhereItActs) {
    PageDriver d;
    ol::App& app = *d.app;
    onTheTabs(app);
    for (int tab : {0, 1, 2, 4, 5, 6, 7}) {
        app.tab = tab;
        d.frame(kMain);
        d.frame(kMain);
        EXPECT_FALSE(oui::ui().backListened) << "tab " << tab;
    }
    app.tab = 3;
    app.controlsPage = 3;
    d.frame(kMain, {}, "c.page");
    EXPECT_FALSE(oui::ui().backListened);
    d.frame(kMain, {}, "c.testarea");
    EXPECT_TRUE(oui::ui().backListened);
    app.tab = 6;
    app.dataPage = 1;
    app.restoreMode = true;
    d.frame(kMain);
    EXPECT_TRUE(oui::ui().backListened);
}
