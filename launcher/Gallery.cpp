// The widget gallery: one fixed page of every widget, in both looks, never touching
// config.json, the save or the game.
#include "Gallery.h"

#include <cmath>
#include <cstdio>

#include "App.h"
#include "import/import.h"
#include "ios/data_window.h"
#include "support/config.h"
#include "support/fileio.h"
#include "support/paths.h"
#include "ui/Audio.h"
#include "ui/Background.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"
#include "ui/Theme.h"

namespace ol {

namespace {

// Rounds to the nearest whole percent, halves away from zero: 0.7 gives "70%" and 0.125 gives
// "13%".
std::string percent(float v) { return std::to_string(int(std::lround(100 * v))) + "%"; }

}  // namespace

// Reads only the set of keys pressed this frame, so each key acts once per press; "m" only ever
// opens the box, and the box closes itself in galleryPage.
void galleryKeys(GalleryState& st, const std::set<SDL_Keycode>& keys, double now) {
    oui::Input& in = oui::input();
    oui::Theme& t = oui::theme();
    if (keys.count(SDLK_M)) st.boxOpen = true;
    if (keys.count(SDLK_P)) {
        // The counter steps 0, 1, 2, 3, 0 and is cast straight to oui::Device, so the four steps
        // are that enum's values 0 to 3; the device is also marked forced while the gallery
        // changes it.
        st.glyphs = (st.glyphs + 1) % 4;
        in.device = oui::Device(st.glyphs);
        in.deviceForced = true;
    }
    // The snapshot is taken before this frame's drawing begins, so it holds the last frame in the
    // old look. galleryPage then fades it out over the new look. The previous snapshot is
    // destroyed first so that pressing "t" during a fade does not leave it behind.
    if (keys.count(SDLK_T) && t.real) {
        oui::gfx().destroy(st.fade);
        st.fade = oui::gfx().canvasSnapshot();
        st.fadeStart = now;
        t.fallback = !t.fallback;
        // The animated background follows the look: it gets the game theme only when the fallback
        // is now off.
        oui::background().reset(!t.fallback);
    }
}

void galleryPage(GalleryState& st, double now) {
    oui::UI& ui = oui::ui();
    oui::Theme& t = oui::theme();
    oui::Input& in = oui::input();
    t.logo(40, 18, 58, 1);
    // The heading names the look actually in use, which needs both a loaded game theme and the
    // fallback being off.
    t.text(t.real && !t.fallback ? "widget gallery  \xC2\xB7  game theme" : "widget gallery  \xC2\xB7  fallback theme",
           560, 22, 14, oui::pal::textDim, oui::Align::Right, 360, oui::Role::Body);
    static const std::vector<std::string> tabs{"play", "display", "audio", "controls",
                                               "game", "shortcuts", "data", "about"};
    // The tabs only move st.tab; the rest of the page is the same whatever tab is chosen.
    ui.tabBar("tabs", {40, 92, 880, 36}, tabs, st.tab);
    t.panel({32, 134, 896, 406});

    ui.section({52, 148, 540, 26}, "rows");
    static const std::vector<std::string> modes{"windowed", "borderless fullscreen", "exclusive fullscreen"};
    ui.selector("g.sel", {52, 178, 540, 34}, "display mode", modes, st.choice,
                "A value selector: left / right or click the chevrons.");
    ui.toggle("g.t1", {52, 214, 540, 34}, "v-sync", st.vsync, "A toggle: one life-gauge oval.");
    ui.toggle("g.t2", {52, 250, 540, 34}, "button hit box", st.hitBox, "A toggle with custom words.", "fixed",
              "original");
    ui.slider("g.vol", {52, 286, 540, 34}, "music volume", st.volume, 0, 1, 0.1f, "A life-gauge slider.",
              percent(st.volume));
    ui.slider("g.low", {52, 322, 540, 34}, "effects", st.effects, 0, 1, 0.1f, "Low value.", percent(st.effects));
    char sens[16];
    std::snprintf(sens, sizeof sens, "%.2fx", double(st.sensitivity));
    ui.slider("g.sens", {52, 358, 540, 34}, "sensitivity", st.sensitivity, 0.25f, 3, 0.25f, "Custom value text.", sens);
    ui.action("g.act", {52, 394, 540, 34}, "touch", "a", "An action row (remap).", oui::Color{200, 200, 200, 255});
    // The disabled flag is raised for just this one row and dropped straight after, so every later
    // widget stays active.
    ui.disabled = true;
    ui.toggle("g.dis", {52, 430, 540, 34}, "integer scaling", st.disabledToggle, "A disabled row.");
    ui.disabled = false;

    ui.section({616, 148, 292, 26}, "list & text");
    static const std::vector<std::string> items{"Orvanta 1.0.ipa   (downloads)", "orvanta.app   (desktop)", "Payload/",
                                                "old iphone backup/", "D:/Games/iPhone/", "E:/dumps/orvanta-1.0.ipa"};
    ui.list("g.list", {616, 178, 292, 130}, items, st.listSel, "A scrollable list (wheel, up / down).", 26);
    ui.textBlock({616, 318, 292, 80},
                 "Body text uses Josefin Sans Light; labels use the game's own font with Poiret One for "
                 "punctuation: volume: 80% \xC2\xB7 x2 (ok)!",
                 15, oui::Color{200, 200, 200, 255}, oui::Align::Left, oui::Role::Body);
    // The bar loops every 6 seconds: at now = 9 s, fmod(1.5, 1) gives 0.5, a half-full bar.
    ui.progress({616, 392, 292, 14}, float(std::fmod(now / 6, 1.0)), "");
    if (ui.button("g.box", {616, 414, 140, 40}, "dialog", "Opens a dialog.")) st.boxOpen = true;
    if (ui.button("g.err", {768, 414, 140, 40}, "error", "Error feedback.")) ui.error();
    ui.bigButton("g.play", {616, 460, 292, 68}, "play", "The big play button.");
    // Focus goes to the selector only when nothing holds it, so the user's own focus is never
    // taken away.
    if (ui.focusId.empty()) ui.focus("g.sel");

    ui.helpLine({44, 546, 872, 30});
    static const std::vector<oui::Prompt> prompts{{oui::Action::confirm, "select"}, {oui::Action::back, "back"},
                                                  {oui::Action::tabPrev, ""},       {oui::Action::tabNext, "tabs"},
                                                  {oui::Action::y, "defaults"},     {oui::Action::start, "play"}};
    // The same prompts are drawn twice, with the device forced first to Keyboard and then to
    // PlayStation, to show both glyph families. The real device is restored afterwards so input
    // keeps its own.
    const oui::Device device = in.device;
    in.device = oui::Device::Keyboard;
    ui.prompts({40, 584, 600, 26}, prompts);
    in.device = oui::Device::PlayStation;
    ui.prompts({40, 612, 600, 26}, prompts);
    in.device = device;
    t.text("t theme  m box  p glyphs", 620, 44, 14, oui::pal::textDim, oui::Align::Right, 300, oui::Role::Body);
    ui.drawEffects();
    // Drawn after the effects so it lies over the whole page; while it answers with a negative
    // value it stays open, and any choice index of 0 or more closes it.
    if (st.boxOpen &&
        ui.messageBox("box", "keep these settings?",
                      "The game ran with your new display settings. Keep them? They go back in 12 s.",
                      {"keep", "revert"}, oui::pal::text) >= 0)
        st.boxOpen = false;
    // An id of 0 means no fade is running. The alpha falls linearly from 1 to 0 over 0.6 s, so at
    // an age of 0.3 s it is 0.5; after that the snapshot is destroyed.
    if (st.fade.id != 0) {
        const double age = now - st.fadeStart;
        if (age < 0.6)
            oui::gfx().draw(st.fade, 0, 0, oui::kCanvasW, oui::kCanvasH,
                            oui::Color{255, 255, 255, 255}.fade(float(1 - age / 0.6)));
        else
            oui::gfx().destroy(st.fade);
    }
}

// The gallery sets up its own window, audio, theme and background, independent of the launcher's
// App.
int runGalleryWith(const Options& options, const std::function<bool(int frame)>& beforePresent) {
    ov::Config& cfg = ov::Config::get();
    if (!oui::gfx().init("Orvanta Launcher - widget gallery", 960, 640, options.fullscreen)) return 1;
    oui::audio::init(cfg.audio.device);
    // Only the two folders beside the program: the gallery does not look in the current folder.
    std::string fonts;
    // The first of the two folders that holds PoiretOne-Regular.ttf wins; when neither does, the
    // font folder stays empty.
    for (const std::string& dir : {ov::Paths::exeDir() + "fonts/", ov::Paths::exeDir() + "../res/fonts/"})
        if (fonts.empty() && ov::fileExists(dir + "PoiretOne-Regular.ttf")) fonts = dir;
    // Game files are used only when complete. Otherwise the assets folder is empty and the theme
    // loads without them.
    const std::string assets = ov::assetsComplete(cfg.assetsDir()) ? cfg.assetsDir() : std::string();
    ios::setAssetsDir(assets);
    oui::Theme& t = oui::theme();
    t.load(assets, fonts);
    // The fallback look is forced by the command line, or when the game theme could not be loaded.
    t.fallback = options.fallback || !t.real;
    oui::background().reset(t.real && !t.fallback);
    GalleryState st;
    // Time is counted from the gallery's start, so `now` begins near 0 s.
    const double origin = SDL_GetTicks() / 1000.0;
    double previous = 0;
    // Each frame runs in this order: input, keys, updates, drawing, the test hook, then present.
    for (int frame = 0;; ++frame) {
        const double now = SDL_GetTicks() / 1000.0 - origin;
        oui::Input& in = oui::input();
        in.beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.handle(e);
        in.endFrame(now);
        if (in.quitRequested) break;
        // F11 is handled here and not in galleryKeys.
        if (in.keys.count(SDLK_F11)) oui::gfx().toggleFullscreen();
        galleryKeys(st, in.keys, now);
        // The step is capped at 0.1 s, so after a stall the background advances by at most that
        // much; a 0.5 s gap becomes 0.1.
        const double dt = std::min(now - previous, 0.1);
        oui::audio::update(now);
        oui::background().update(now, dt, false);
        if (in.pointerPressed) oui::background().click(in.pointerX, in.pointerY);
        oui::gfx().begin();
        oui::ui().beginFrame(now);
        oui::background().draw(now);
        galleryPage(st, now);
        oui::ui().endFrame();
        // The hook sees the finished frame before it is shown, and the frame is still presented
        // even when the hook ends the run. With no hook, only quitting ends the loop.
        const bool go = !beforePresent || beforePresent(frame);
        oui::gfx().present();
        previous = now;
        if (!go) break;
    }
    // Destroys any fade still running before the subsystems shut down, with the window last.
    oui::gfx().destroy(st.fade);
    oui::background().shutdown();
    oui::input().shutdown();
    oui::audio::shutdown();
    oui::gfx().shutdown();
    return 0;
}

int runGallery(const Options& options) { return runGalleryWith(options, nullptr); }

}  // namespace ol
