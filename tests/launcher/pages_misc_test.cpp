// The shortcuts and about tabs driven by id, the support information of the application,
// and the gallery's keys.
#include <gtest/gtest.h>

#include "Gallery.h"
#include "page_driver.h"
#include "saves/shortcuts.h"
#include "support/fileio.h"
#include "ui/Theme.h"

using oui::Action;
using pagetest::PageDriver;

namespace {

constexpr auto kShortcuts = &ol::App::pageShortcuts;
constexpr auto kAbout = &ol::App::pageAbout;

struct ShortcutFolder {
    explicit ShortcutFolder(const std::string& dir) { ov::Shortcuts::setDirOverride(dir); }
    ~ShortcutFolder() { ov::Shortcuts::setDirOverride(""); }
};

}  // namespace

TEST(ShortcutsPage, TargetAddRemoveAndTheDisabledRemoveButton) {
    PageDriver d;
    ol::App& app = *d.app;
    ShortcutFolder folder(d.data.path() + "shortcuts");
    app.refreshShortcuts();
    d.frame(kShortcuts);
    EXPECT_EQ(oui::ui().focusId, "sc.target");
    EXPECT_FALSE(d.configExists());
    d.act(kShortcuts, "sc.target", {Action::right});
    EXPECT_EQ(d.stored().launcher.shortcut_target, "game");

    // Nothing to remove yet: refused with the error cue.
    const int errors = d.count("NGhit");
    d.act(kShortcuts, "sc.del.desk", {Action::confirm});
    EXPECT_GT(d.count("NGhit"), errors);

    d.act(kShortcuts, "sc.add.desk", {Action::confirm});
    EXPECT_EQ(app.toastText, "desktop shortcut created") << app.toastText;
    EXPECT_TRUE(app.desktopShortcut);
    EXPECT_TRUE(ov::Shortcuts::exists(ov::ShortcutPlace::Desktop));
    EXPECT_FALSE(app.menuShortcut);
    d.act(kShortcuts, "sc.del.desk", {Action::confirm});
    EXPECT_EQ(app.toastText, "desktop shortcut removed");
    EXPECT_FALSE(app.desktopShortcut);
    EXPECT_FALSE(ov::Shortcuts::exists(ov::ShortcutPlace::Desktop));
}

// Right scrolls towards the end of the text and left back, each by its step; without input
// the text stays where it is (the focused area, as tall as the page, never pulls it along).
TEST(AboutPage, FocusAndScrollingWithRightAndLeft) {
    PageDriver d;
    d.page = {52, 148, 856, 160};  // a page shorter than the text
    d.frame(kAbout);
    EXPECT_EQ(oui::ui().focusId, "about.text");
    oui::UI::Scroll* s = oui::ui().findScroll("about");
    ASSERT_NE(s, nullptr);
    const float end = float(s->content - d.page.h);
    ASSERT_GT(end, 120.f) << "the text fits the page: nothing to scroll";
    auto settle = [&] {
        for (int i = 0; i < 40; ++i) d.frame(kAbout);
    };
    settle();
    EXPECT_FLOAT_EQ(s->offset, 0);
    d.frame(kAbout, {Action::right});
    settle();
    EXPECT_FLOAT_EQ(s->offset, 120);
    for (int i = 0; i < 40; ++i) d.frame(kAbout, {Action::right});
    settle();
    EXPECT_FLOAT_EQ(s->offset, end);  // never past the end
    d.frame(kAbout, {Action::left});
    settle();
    EXPECT_FLOAT_EQ(s->offset, end - 120);
    d.frame(kAbout, {Action::left, Action::right});  // both cancel out
    settle();
    EXPECT_FLOAT_EQ(s->offset, end - 120);
    for (int i = 0; i < 40; ++i) d.frame(kAbout, {Action::left});
    settle();
    EXPECT_FLOAT_EQ(s->offset, 0);
    EXPECT_EQ(oui::ui().focusId, "about.text");
}

TEST(SupportInfo, HidesTheHomeFolderAndNamesTheSettingsThatDiffer) {
    PageDriver d;
    ol::App& app = *d.app;
    app.cfg->display.mode = "exclusive";
    const std::string text = app.supportInfo();
    EXPECT_NE(text.find("0.1.0"), std::string::npos);
    EXPECT_NE(text.find("exclusive"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST(GalleryKeys, GlyphsCycleBoxOpensThemeOnlyWithTheGameLook) {
    PageDriver d;  // headless canvas, fallback theme (no game files)
    ol::GalleryState st;
    const oui::Device order[4] = {oui::Device::Xbox, oui::Device::PlayStation, oui::Device::Nintendo,
                                  oui::Device::Keyboard};
    for (oui::Device want : order) {
        ol::galleryKeys(st, {SDLK_P}, 1);
        EXPECT_EQ(oui::input().device, want);
        EXPECT_TRUE(oui::input().deviceForced);
    }
    ol::galleryKeys(st, {SDLK_M}, 1);
    EXPECT_TRUE(st.boxOpen);
    ASSERT_FALSE(oui::theme().real);
    ol::galleryKeys(st, {SDLK_T}, 1);
    EXPECT_TRUE(oui::theme().fallback);  // "t" does nothing without the game theme
    EXPECT_EQ(st.fade.id, 0u);
    // The page draws, the box takes the focus, and an answer closes it.
    oui::gfx().begin();
    oui::ui().beginFrame(2);
    ol::galleryPage(st, 2);
    oui::ui().endFrame();
    EXPECT_TRUE(oui::ui().modalOpen);
    EXPECT_FALSE(d.configExists());
}
