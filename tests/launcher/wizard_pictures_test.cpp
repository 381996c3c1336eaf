// The whole wizard with the real check and import of the playable stand-in copy, drawn in a
// real window: a screenshot of every step goes to the test pictures for a person to look at.
#include "shell_harness.h"

#include "import/import.h"
#include "png_write.h"

using shelltest::press;
using shelltest::pushDrop;
using shelltest::ShellApp;

TEST_F(ShellApp, WholeWizardWithTheRealImportAndAPictureOfEveryStep) {
    const std::string copy = ovtest::fixtureDir() + "game_standin/plausible/orvanta.app";
    if (!ov::dirExists(copy)) GTEST_SKIP() << "no stand-in copy at " << copy;
    ol::App::autoSearchFn = [copy](const std::string&, const std::string&) { return std::vector<std::string>{copy}; };
    ol::App app;
    std::map<int, oui::Image> shots;  // by step, the first frame that settled on it
    int lastStep = -1, sameFor = 0, phase = 0;
    app.beforePresent = [&](ol::App& a) {
        if (a.mode != 0) return;
        sameFor = a.wizStep == lastStep ? sameFor + 1 : 0;
        lastStep = a.wizStep;
        // The checking and importing steps may be short: take them at once; the others once the theme's crossfade is over.
        const bool quick = a.wizStep == ol::App::Checking || a.wizStep == ol::App::Importing;
        if (!shots.count(a.wizStep) && (quick || sameFor == 60)) oui::gfx().readCanvas(shots[a.wizStep], 0, 0);
    };
    run(app, [&](ol::App& a, int n) {
        if (a.mode == 0 && sameFor < 61 && a.wizStep != ol::App::Importing && a.wizStep != ol::App::Checking)
            return n < 4000;
        switch (a.wizStep) {
            case ol::App::Welcome: press(a, "wiz.next"); break;
            case ol::App::Find:
                if (!a.autoSearch.busy() && shelltest::registered("wiz.cand0") && phase == 0) {
                    press(a, "wiz.cand0");
                    phase = 1;
                }
                break;
            case ol::App::Result:
                if (a.check.status == ov::DumpStatus::UnknownVersion) press(a, "wiz.anyway");
                break;
            case ol::App::Setup: press(a, "setup.next"); break;
            case ol::App::Done:
                if (a.mode == 0) {
                    press(a, "done.settings");
                    phase = 2;
                }
                break;
            default: break;
        }
        return !(phase == 2 && a.mode == 1) && n < 4000;
    });
    EXPECT_EQ(app.mode, 1);
    EXPECT_EQ(app.tab, 1);
    EXPECT_TRUE(app.assetsComplete);
    EXPECT_TRUE(ov::assetsComplete(app.cfg->assetsDir()));
    EXPECT_EQ(app.cfg->game.dump_source, copy);
    EXPECT_TRUE(app.cfg->enhancements.photosensitivity_notice_shown);
    EXPECT_TRUE(oui::theme().real);  // the look was rebuilt from the imported pictures
    const char* names[] = {"welcome", "find", "checking", "result", "importing", "setup", "done"};
    for (const auto& [step, img] : shots)
        EXPECT_TRUE(uipictures::writePng(uipictures::picturesDir() + "wizard-" + std::to_string(step) + "-" + names[step] + ".png",
                                    img));
    for (int step : {0, 1, 5, 6}) EXPECT_TRUE(shots.count(step)) << step;
}
