// The first-run wizard in a real window on a virtual clock, with stand-in check, import and
// search tasks: every row of the step table, "import anyway", cancels early and late, the
// found-copies list, drops in busy steps and a worker result that arrives on another step.
#include "shell_harness.h"

#include "shell/import_outcome.h"

using shelltest::Gate;
using shelltest::press;
using shelltest::pushDrop;
using shelltest::pushKey;
using shelltest::registered;
using shelltest::ShellApp;

namespace {

ov::DumpCheck checkWith(ov::DumpStatus s, const std::string& version = "1.0") {
    ov::DumpCheck c;
    c.status = s;
    c.message = "sentence of the check";
    c.path = "/found/inside/orvanta.app";
    c.version = version;
    c.total = 47;
    c.ok = 47;
    return c;
}

ov::ImportReport okReport() {
    ov::ImportReport r;
    r.ok = true;
    r.written = 47;
    r.message = "Imported 47 files.";
    return r;
}

struct Stand {
    ov::DumpCheck check;
    ov::ImportReport report = okReport();
    Gate* importGate = nullptr;  // the import waits here when set
    bool honourCancel = false;   // stop with the service's cancel sentence when the flag is up
    std::atomic<int> imports{0};
    std::atomic<bool> lastAllowUnknown{false};
};

void install(Stand& s) {
    ol::Worker::Tasks tasks;
    tasks.check = [&s](const std::string&) { return s.check; };
    tasks.import = [&s](const std::string&, const std::string&, bool allowUnknown, const ov::ImportProgress& progress,
                        const std::atomic<bool>* cancel) {
        ++s.imports;
        s.lastAllowUnknown = allowUnknown;
        if (progress) progress(12, 47, "title.png");
        if (s.importGate) s.importGate->wait();
        if (s.honourCancel && cancel && cancel->load()) {
            ov::ImportReport r;
            r.message = ol::kImportCancelledByService;
            return r;
        }
        return s.report;
    };
    ol::App::workerTasks = tasks;
}

}  // namespace

// Checking -> Verified goes straight on to importing and the quick setup; every other
// status stops on the result step with its word, the focus on the right button and one
// error cue.
TEST_F(ShellApp, CheckOutcomesFollowTheStepTable) {
    using S = ov::DumpStatus;
    for (S s : {S::Verified, S::UnknownVersion, S::NotOrvanta, S::NotAnApp, S::Incomplete, S::Compressed,
                S::Unreadable, S::NotFound}) {
        SCOPED_TRACE(int(s));
        ov::Config::get() = ov::Config{};
        Stand stand;
        stand.check = checkWith(s);
        install(stand);
        ol::App app;
        std::vector<int> steps;
        int errors = 0;
        oui::theme().soundHook = [&](const std::string& name) { errors += name == "oa_SE_NGhit.caf"; };
        run(app, [&](ol::App& a, int n) {
            if (steps.empty() || steps.back() != a.wizStep) steps.push_back(a.wizStep);
            if (n == 2) a.enterWizard(ol::App::Find);
            if (n == 3) a.startScan("/my/copy.ipa");
            return a.wizStep != ol::App::Result && a.wizStep != ol::App::Setup;
        });
        oui::theme().soundHook = nullptr;
        EXPECT_EQ(app.scanTarget, "/my/copy.ipa");
        if (s == S::Verified) {
            EXPECT_EQ(app.wizStep, ol::App::Setup);
            EXPECT_EQ(stand.imports.load(), 1);
            EXPECT_FALSE(stand.lastAllowUnknown.load());
            EXPECT_TRUE(app.cfg->game.dump_verified);
            EXPECT_EQ(app.cfg->game.dump_source, "/found/inside/orvanta.app");
            EXPECT_EQ(std::find(steps.begin(), steps.end(), int(ol::App::Result)), steps.end());
        } else {
            EXPECT_EQ(app.wizStep, ol::App::Result);
            EXPECT_EQ(stand.imports.load(), 0);
            EXPECT_EQ(app.focusRequest.empty() ? oui::ui().focusId : app.focusRequest,
                      s == S::UnknownVersion ? "wiz.anyway" : "wiz.other");
            EXPECT_GE(errors, 1);
        }
    }
}

// "import anyway" imports with allowUnknown and records the copy as unverified.
TEST_F(ShellApp, ImportAnywayStoresTheUnverifiedFlag) {
    Stand stand;
    stand.check = checkWith(ov::DumpStatus::UnknownVersion, "9.9");
    install(stand);
    ol::App app;
    app.cfg->game.dump_verified = true;
    bool pressed = false;
    run(app, [&](ol::App& a, int n) {
        if (n == 2) {
            a.enterWizard(ol::App::Find);
            a.startScan("/my/odd.ipa");
        }
        if (a.wizStep == ol::App::Result && !pressed && shelltest::registered("wiz.anyway")) {
            press(a, "wiz.anyway");
            pressed = true;
        }
        return a.wizStep != ol::App::Setup;
    });
    EXPECT_EQ(app.wizStep, ol::App::Setup);
    EXPECT_TRUE(stand.lastAllowUnknown.load());
    EXPECT_FALSE(app.cfg->game.dump_verified);
    EXPECT_EQ(app.cfg->game.dump_version, "9.9");
    // The summary the setup step shows for it.
    EXPECT_EQ(app.imported.written, 47);
}

// A cancel that stops the import shows "nothing found" with the cancel sentence; a cancel
// pressed after the import failed for a real reason shows that reason; a cancel too late to
// stop a successful import leads to the quick setup.
TEST_F(ShellApp, CancelEarlyLateAndAfterARealFailure) {
    struct Row {
        bool honour;
        bool ok;
        std::string reportMessage;
        int step;
        ov::DumpStatus status;
        std::string shown;
    };
    const Row rows[] = {
        {true, false, "", ol::App::Result, ov::DumpStatus::NotFound, ol::kImportCancelledText},
        {false, false, "Not enough free space for the import.", ol::App::Result, ov::DumpStatus::Unreadable,
         "Not enough free space for the import."},
        {false, true, "", ol::App::Setup, ov::DumpStatus::Verified, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reportMessage);
        ov::Config::get() = ov::Config{};
        Gate gate;
        Stand stand;
        stand.check = checkWith(ov::DumpStatus::Verified);
        stand.importGate = &gate;
        stand.honourCancel = row.honour;
        if (!row.ok) {
            stand.report = ov::ImportReport{};
            stand.report.message = row.reportMessage;
        }
        install(stand);
        ol::App app;
        int cancelAt = -1;
        std::string progressLine;
        run(app, [&](ol::App& a, int n) {
            if (n == 2) {
                a.enterWizard(ol::App::Find);
                a.startScan("/my/copy.ipa");
            }
            if (a.wizStep == ol::App::Importing && cancelAt < 0 && a.worker.progress().total == 47) {
                press(a, "imp.cancel");
                cancelAt = n;
            }
            if (cancelAt > 0 && n == cancelAt + 2) {
                EXPECT_TRUE(a.worker.cancelRequested());
                EXPECT_EQ(a.wizStep, ol::App::Importing);  // the page stays until the worker is done
                gate.open();
            }
            return a.wizStep != ol::App::Result && a.wizStep != ol::App::Setup;
        });
        gate.open();
        EXPECT_EQ(app.wizStep, row.step);
        if (row.step == ol::App::Result) {
            EXPECT_EQ(app.check.status, row.status);
            EXPECT_EQ(app.check.message, row.shown);
        }
    }
}

// The import's result is taken even when the wizard was reopened at another step meanwhile
// (a game that ended with exit code 2) or left for the tabs.
TEST_F(ShellApp, AResultArrivingOnAnotherStepIsNotStranded) {
    for (bool toTabs : {false, true}) {
        SCOPED_TRACE(toTabs);
        ov::Config::get() = ov::Config{};
        Gate gate;
        Stand stand;
        stand.check = checkWith(ov::DumpStatus::Verified);
        stand.importGate = &gate;
        stand.report = ov::ImportReport{};
        stand.report.message = "The assets folder holds files that are not the game's: choose another folder.";
        install(stand);
        ol::App app;
        int moved = -1;
        run(app, [&](ol::App& a, int n) {
            if (n == 2) {
                a.enterWizard(ol::App::Find);
                a.startScan("/my/copy.ipa");
            }
            if (a.wizStep == ol::App::Importing && moved < 0) {
                moved = n;
                if (toTabs)
                    a.mode = 1;
                else
                    a.enterWizard(ol::App::Find);
                gate.open();
            }
            return !(moved > 0 && a.wizStep == ol::App::Result) && !(moved > 0 && n > moved + 600);
        });
        gate.open();
        EXPECT_EQ(app.mode, 0);
        EXPECT_EQ(app.wizStep, ol::App::Result);
        EXPECT_EQ(app.check.status, ov::DumpStatus::Unreadable);
        EXPECT_EQ(app.check.message, stand.report.message);
        EXPECT_FALSE(app.worker.done());
    }
}

// Six copies found: four rows, ids wiz.cand0 to wiz.cand3; choosing one checks it.
TEST_F(ShellApp, AtMostFourCandidates) {
    Stand stand;
    stand.check = checkWith(ov::DumpStatus::NotAnApp);
    install(stand);
    ol::App::autoSearchFn = [](const std::string&, const std::string&) {
        std::vector<std::string> v;
        for (int i = 0; i < 6; ++i) v.push_back("/home/x/Downloads/copy" + std::to_string(i) + ".ipa");
        return v;
    };
    ol::App app;
    bool sawRows = false, chose = false;
    run(app, [&](ol::App& a, int n) {
        if (n == 2) a.enterWizard(ol::App::Find);
        if (a.wizStep == ol::App::Find && !a.autoSearch.busy() && registered("wiz.cand0") && !sawRows) {
            sawRows = true;
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(registered("wiz.cand" + std::to_string(i))) << i;
            EXPECT_FALSE(registered("wiz.cand4"));
            EXPECT_FALSE(registered("wiz.cand5"));
            press(a, "wiz.cand2");
            chose = true;
        }
        return a.wizStep != ol::App::Result;
    });
    EXPECT_TRUE(sawRows);
    EXPECT_TRUE(chose);
    EXPECT_EQ(app.scanTarget, "/home/x/Downloads/copy2.ipa");
}

// Drops start a check on the welcome, finding and result steps, and are ignored while a
// check or an import runs and on the setup and last steps.
TEST_F(ShellApp, DropsAreIgnoredInBusySteps) {
    Gate gate;
    Stand stand;
    stand.check = checkWith(ov::DumpStatus::Verified);
    stand.importGate = &gate;
    install(stand);
    ol::App app;
    int phase = 0, mark = 0;
    run(app, [&](ol::App& a, int n) {
        switch (phase) {
            case 0:  // welcome: a drop starts the check without the notice's "next"
                pushDrop("/dropped/first.ipa");
                phase = 1;
                break;
            case 1:
                if (a.wizStep == ol::App::Importing) {
                    pushDrop("/dropped/second.ipa");
                    mark = n;
                    phase = 2;
                }
                break;
            case 2:
                if (n == mark + 3) {
                    EXPECT_EQ(a.wizStep, ol::App::Importing);
                    EXPECT_EQ(a.scanTarget, "/dropped/first.ipa");
                    gate.open();
                    phase = 3;
                }
                break;
            case 3:
                if (a.wizStep == ol::App::Setup) {
                    pushDrop("/dropped/third.ipa");
                    mark = n;
                    phase = 4;
                }
                break;
            case 4:
                if (n == mark + 3) {
                    EXPECT_EQ(a.wizStep, ol::App::Setup);
                    EXPECT_EQ(a.scanTarget, "/dropped/first.ipa");
                    a.wizStep = ol::App::Done;
                    pushDrop("/dropped/fourth.ipa");
                    mark = n;
                    phase = 5;
                }
                break;
            case 5:
                if (n == mark + 3) {
                    EXPECT_EQ(a.wizStep, ol::App::Done);
                    EXPECT_EQ(a.scanTarget, "/dropped/first.ipa");
                    return false;
                }
                break;
        }
        return n < 2000;
    });
    gate.open();
    EXPECT_EQ(phase, 5);
    EXPECT_FALSE(app.cfg->enhancements.photosensitivity_notice_shown);
    EXPECT_EQ(stand.imports.load(), 1);
}

// The back action: welcome and finding lead to the tabs only with complete files; the
// result step goes back to finding; nothing happens while checking.
TEST_F(ShellApp, BackOnTheWizardSteps) {
    Stand stand;
    stand.check = checkWith(ov::DumpStatus::NotOrvanta);
    install(stand);
    ol::App app;
    int phase = 0, mark = 0;
    run(app, [&](ol::App& a, int n) {
        if (n < 3) return true;
        switch (phase) {
            case 0:
                pushKey(SDLK_ESCAPE);
                mark = n;
                phase = 1;
                break;
            case 1:
                if (n == mark + 2) {
                    EXPECT_EQ(a.mode, 0);
                    EXPECT_EQ(a.wizStep, ol::App::Welcome);
                    a.enterWizard(ol::App::Find);
                    mark = n;
                    phase = 2;
                }
                break;
            case 2:
                if (n == mark + 2) {
                    pushKey(SDLK_ESCAPE);
                    mark = n;
                    phase = 3;
                }
                break;
            case 3:
                if (n == mark + 2) {
                    EXPECT_EQ(a.wizStep, ol::App::Welcome);  // incomplete files: not the tabs
                    EXPECT_EQ(a.mode, 0);
                    a.startScan("/x.ipa");
                    phase = 4;
                }
                break;
            case 4:
                if (a.wizStep == ol::App::Result) {
                    pushKey(SDLK_ESCAPE);
                    mark = n;
                    phase = 5;
                }
                break;
            case 5:
                if (n == mark + 2) {
                    EXPECT_EQ(a.wizStep, ol::App::Find);
                    a.assetsComplete = true;  // as after a finished import
                    pushKey(SDLK_ESCAPE);
                    mark = n;
                    phase = 6;
                }
                break;
            case 6:
                if (n == mark + 2) {
                    EXPECT_EQ(a.mode, 1);
                    return false;
                }
                break;
        }
        return n < 2000;
    });
    EXPECT_EQ(phase, 6);
}
