// The display, audio and game tabs and the home page driven by id without a window: each
// change is in the configuration at once and in config.json after the frame.
#include <gtest/gtest.h>

#include "page_driver.h"
#include "support/fileio.h"
#include "support/kept_copies.h"
#include "support/paths.h"
#include "ui/Theme.h"
#include "ui_items.h"

using ltest::registered;
using oui::Action;
using pagetest::PageDriver;

TEST(DisplayPage, RowsStoreAtOnceAndDisableTheirNeighboursInTheSameFrame) {
    PageDriver d;
    ol::App& app = *d.app;
    app.monitors = {"Dell U2720", "Builtin"};
    app.windowScales = {1, 2, 3};
    app.fullscreenModes = {"desktop", "1920x1080@60"};
    d.frame(&ol::App::pageDisplay);
    EXPECT_EQ(oui::ui().focusId, "d.mode");  // nothing focused: the first row
    EXPECT_FALSE(d.configExists());          // no change, nothing saved

    d.act(&ol::App::pageDisplay, "d.mode", {Action::right, Action::right});
    EXPECT_EQ(app.cfg->display.mode, "borderless");  // both held: one step forward
    d.act(&ol::App::pageDisplay, "d.mode", {Action::right});
    EXPECT_EQ(app.cfg->display.mode, "exclusive");
    EXPECT_EQ(d.stored().display.mode, "exclusive");

    // Exclusive: the resolution row works, the window size row refuses with the error cue.
    d.act(&ol::App::pageDisplay, "d.fsres", {Action::right});
    EXPECT_EQ(d.stored().display.fullscreen_resolution, "1920x1080@60");
    const int errors = d.count("NGhit");
    const int scale = app.cfg->display.window_scale;
    d.act(&ol::App::pageDisplay, "d.size", {Action::right});
    EXPECT_EQ(app.cfg->display.window_scale, scale);
    EXPECT_GT(d.count("NGhit"), errors);

    // Render "original": anti-aliasing refuses, integer scaling works.
    d.act(&ol::App::pageDisplay, "d.render", {Action::right});
    EXPECT_EQ(d.stored().display.render, "original");
    d.act(&ol::App::pageDisplay, "d.int", {Action::confirm});
    EXPECT_EQ(d.stored().display.integer_scaling, !ov::Config{}.display.integer_scaling);
    const int msaa = app.cfg->display.msaa;
    d.act(&ol::App::pageDisplay, "d.msaa", {Action::right});
    EXPECT_EQ(app.cfg->display.msaa, msaa);

    // Orientation lives in the game section; the display defaults keep it.
    d.act(&ol::App::pageDisplay, "d.orient", {Action::right});
    EXPECT_EQ(d.stored().game.orientation, "portrait");
    d.frame(&ol::App::pageDisplay, {Action::y});
    const ov::Config after = d.stored();
    EXPECT_EQ(after.display.mode, ov::Config{}.display.mode);
    EXPECT_EQ(after.display.render, ov::Config{}.display.render);
    EXPECT_EQ(after.game.orientation, "portrait");
    EXPECT_EQ(app.toastText, "defaults restored");
}

TEST(DisplayPage, ChoosingAScaleClearsTheCustomSizeAndTheTestRunNeedsFiles) {
    PageDriver d;
    ol::App& app = *d.app;
    app.monitors = {"A"};
    app.windowScales = {1, 2};
    app.fullscreenModes = {"desktop"};
    app.cfg->display.custom_width = 1000;
    app.cfg->display.custom_height = 700;
    // The custom entry is shown; one step forward wraps to the scale 1 entry.
    d.act(&ol::App::pageDisplay, "d.size", {Action::right});
    const ov::Config s = d.stored();
    EXPECT_EQ(s.display.window_scale, 1);
    EXPECT_EQ(s.display.custom_width, 0);
    EXPECT_EQ(s.display.custom_height, 0);
    // Without imported files "apply & test" starts nothing.
    const int errors = d.count("NGhit");
    d.act(&ol::App::pageDisplay, "d.test", {Action::confirm});
    EXPECT_FALSE(app.previewing);
    EXPECT_GT(d.count("NGhit"), errors);
}

TEST(AudioPage, VolumesDeviceAndLauncherMusic) {
    PageDriver d;
    ol::App& app = *d.app;
    app.audioDevices = {"USB Headset", "Speakers"};
    d.frame(&ol::App::pageAudio);
    EXPECT_EQ(oui::ui().focusId, "a.master");
    app.cfg->audio.master = 1.0f;
    for (int i = 0; i < 5; ++i) d.act(&ol::App::pageAudio, "a.master", {Action::left});
    EXPECT_NEAR(d.stored().audio.master, 0.5f, 1e-4);
    d.act(&ol::App::pageAudio, "a.device", {Action::right});
    EXPECT_EQ(d.stored().audio.device, "USB Headset");  // stored in its own case
    EXPECT_EQ(app.openDevice, "USB Headset");           // the mixer follows at once
    d.act(&ol::App::pageAudio, "a.device", {Action::left});
    EXPECT_EQ(d.stored().audio.device, "default");
    const bool music = app.cfg->launcher.music;
    d.act(&ol::App::pageAudio, "a.lmusic", {Action::confirm});
    EXPECT_EQ(d.stored().launcher.music, !music);
    // The audio defaults leave the launcher music alone.
    d.frame(&ol::App::pageAudio, {Action::y});
    EXPECT_EQ(d.stored().audio.device, "default");
    EXPECT_NEAR(d.stored().audio.master, ov::Config{}.audio.master, 1e-4);
    EXPECT_EQ(d.stored().launcher.music, !music);
}

TEST(AudioPage, ASettingThatCannotBeSavedIsToldInTheFooter) {
    PageDriver d;
    ol::App& app = *d.app;
    const std::string file = ov::Paths::configFile();
    ASSERT_TRUE(ov::makeDirs(file + ".tmp"));  // the write beside it cannot even start: as on a full disk
    app.cfg->audio.master = 1.0f;
    d.frame(&ol::App::pageAudio);
    d.act(&ol::App::pageAudio, "a.master", {Action::left});
    EXPECT_TRUE(app.toastError);
    EXPECT_EQ(app.toastText, "could not save the settings: " + file +
                                 " cannot be written (no permission or the disk is full); changes last until the "
                                 "launcher closes");
    EXPECT_NEAR(app.cfg->audio.master, 0.9f, 1e-4);  // kept for this session
}

std::string noRoom(const std::string&, const std::string&, ov::KeepBy) { return "No space left on device"; }

// A settings file that must be kept before it is replaced, and cannot be: the footer gives
// that cause, not a write that failed.
TEST(AudioPage, ASettingsFileThatCannotBeKeptIsToldInTheFooterWithItsCause) {
    PageDriver d;
    ol::App& app = *d.app;
    const std::string file = ov::Paths::configFile();
    const std::string text = R"({"version": 2, "audio": "quiet please"})";
    ovtest::writeText(file, text);
    ASSERT_TRUE(app.cfg->load(file));
    ASSERT_TRUE(app.cfg->keepCopyOnSave);
    app.cfg->audio.master = 1.0f;
    d.frame(&ol::App::pageAudio);
    ov::setKeepFnForTests(&noRoom);
    d.act(&ol::App::pageAudio, "a.master", {Action::left});
    ov::setKeepFnForTests(nullptr);
    EXPECT_TRUE(app.toastError);
    EXPECT_EQ(app.toastText, "could not save the settings: " + file +
                                 " holds settings that could not be read, and no copy of it could be kept (No "
                                 "space left on device); move it elsewhere to save the settings again; changes last "
                                 "until the launcher closes");
    EXPECT_EQ(ovtest::readText(file), text);
}

TEST(GamePage, PresetRulesTextScaleDeveloperRowsAndDefaults) {
    PageDriver d;
    ol::App& app = *d.app;
    app.cfg->enhancements.applyPreset("original");
    d.frame(&ol::App::pageGame);
    EXPECT_EQ(oui::ui().focusId, "g.preset");
    d.act(&ol::App::pageGame, "g.flash", {Action::confirm});
    EXPECT_TRUE(d.stored().enhancements.reduce_flashing);
    EXPECT_EQ(d.stored().enhancements.preset, "custom");
    d.act(&ol::App::pageGame, "g.preset", {Action::left, Action::left});  // custom -> recommended... held: back
    EXPECT_EQ(d.stored().enhancements.preset, "recommended");
    EXPECT_FALSE(d.stored().enhancements.high_contrast_meteors);

    d.act(&ol::App::pageGame, "g.text", {Action::confirm});
    EXPECT_EQ(d.stored().launcher.text_scale, 2);
    EXPECT_FLOAT_EQ(oui::theme().textScale, 1.18f);

    // The developer rows come and go with their switch, from the same frame on.
    app.cfg->enhancements.dev_options = false;
    d.frame(&ol::App::pageGame);
    EXPECT_FALSE(registered("g.touches"));
    d.act(&ol::App::pageGame, "g.dev", {Action::confirm});
    EXPECT_TRUE(registered("g.touches"));
    EXPECT_TRUE(registered("g.ref"));
    d.act(&ol::App::pageGame, "g.seed", {Action::right});
    EXPECT_EQ(d.stored().enhancements.fixed_seed, 1);

    // Defaults: the text size and on-play stay, the launcher music stops and is off.
    app.cfg->launcher.music = true;
    app.cfg->launcher.on_play = "stay";
    d.frame(&ol::App::pageGame, {Action::y});
    const ov::Config s = d.stored();
    EXPECT_EQ(s.launcher.text_scale, 2);
    EXPECT_EQ(s.launcher.on_play, "stay");
    EXPECT_EQ(s.launcher.music, ov::Config{}.launcher.music);
    EXPECT_EQ(s.enhancements.fixed_seed, 0);
    EXPECT_TRUE(s.enhancements.dev_options);  // kept by the reset
}

TEST(GamePage, ReferenceModeWithoutTouchHleIsAnErrorAndSavesNothing) {
    PageDriver d;
    ol::App& app = *d.app;
    app.cfg->enhancements.dev_options = true;
    app.cfg->extras.touchhle_path = d.data.path() + "nowhere/touchHLE";
    d.act(&ol::App::pageGame, "g.ref", {Action::confirm});
    EXPECT_EQ(app.toastText, "touchHLE was not found (set extras.touchhle_path in config.json)");
    EXPECT_TRUE(app.toastError);
    EXPECT_FALSE(d.configExists());
}

TEST(HomePage, FocusTextsAndScores) {
    PageDriver d;
    ol::App& app = *d.app;
    d.frame(&ol::App::pageHome);
    EXPECT_EQ(oui::ui().focusId, "home.play");
    EXPECT_EQ(oui::ui().helpText, "Import your copy of Orvanta first.");
    app.assetsComplete = true;
    app.save.valid = true;
    app.save.highScores[0] = 900;
    d.frame(&ol::App::pageHome);
    EXPECT_EQ(oui::ui().helpText, "Start Orvanta.");
    EXPECT_FALSE(d.configExists());
}
