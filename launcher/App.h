#pragma once
// The launcher's application object: every piece of state that outlives a frame, start-up,
// the frame loop and shutdown. Pages and shell parts are methods of it, each in its own file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL3/SDL_video.h>

#include "Options.h"
#include "import/dump_check.h"
#include "import/import.h"
#include "pages/capture.h"
#include "pages/save_flows.h"
#include "saves/save_store.h"
#include "FileBrowser.h"
#include "shell/auto_search.h"
#include "shell/background_job.h"
#include "shell/file_dialogs.h"
#include "shell/footer_toast.h"
#include "shell/frame_pacer.h"
#include "shell/game_process.h"
#include "shell/pick.h"
#include "shell/worker.h"
#include "support/config.h"
#include "ui/Audio.h"
#include "ui/Gfx.h"
#include "ui/Theme.h"

namespace ol {

class App {
public:
    enum Wiz : int { Welcome = 0, Find = 1, Checking = 2, Result = 3, Importing = 4, Setup = 5, Done = 6 };
    using Pick = ol::Pick;
    enum class Overlay : int {
        None = 0,
        Keep = 1,
        Crash = 2,
        CfgErr = 3,
        Remove = 4,
        Clear1 = 5,
        Clear2 = 6,
        Discard = 7,
        ImpSave = 8,
        Info = 9,
        Notice = 10
    };

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Options opts;
    ov::Config* cfg;
    int mode = 1;
    Wiz wizStep = Welcome;
    int tab = 0;
    bool quit = false;
    double now = 0;
    std::string fontDir;
    // The check/import slot and the automatic search (their threads, flags and results).
    Worker worker{workerTasks};
    AutoSearch autoSearch{autoSearchFn};
    std::string scanTarget;
    ov::DumpCheck check;
    ov::ImportReport imported;
    FileBrowser browser;
    Pick browserPick = Pick::None;
    int setupDisplay = 0;
    // One outstanding system dialog; each answer carries the pick it was opened for.
    FileDialogs dialogs;
    GameProcess game;
    bool previewing = false;
    double keepDeadline = 0;
    ov::DisplayCfg savedDisplay;
    int crashCode = 0;
    bool crashWaitFailed = false;  // the run could not be watched: its outcome is unknown
    std::vector<std::string> crashLog;
    std::string crashLogPath;
    Overlay overlay = Overlay::None;
    std::string infoText;
    std::string toastText;
    bool toastError = false;
    double toastUntil = 0;
    std::vector<std::string> monitors;
    std::vector<std::string> fullscreenModes;
    std::vector<int> windowScales;
    std::vector<std::string> audioDevices;
    std::string openDevice;
    ov::SaveInfo save;
    std::vector<std::string> backups;
    int backupSel = 0;
    bool restoreMode = false;
    std::string importSavePath;
    ov::SaveInfo importSave;
    int dataPage = 0;
    uint64_t importedBytes = 0;
    bool desktopShortcut = false, menuShortcut = false;
    int controlsPage = 0;
    std::string capture;
    double captureDeadline = 0;
    bool captureLtHeld = false, captureRtHeld = false;
    float testPitch = 0, testYaw = 0, testZoom = 1.0f, testPointerX = 0.5f, testPointerY = 0.5f;
    uint64_t testLastTicks = 0;
    oui::Tex fadeTex;
    double fadeStart = -10;
    std::string focusRequest;
    double lastTime = 0;
    bool assetsComplete = false;

    // config.json existed but could not be used at start-up: it is left untouched until the
    // user chooses to replace it (allowConfigOverwrite), so a hand edit with a typo is not lost.
    bool configLocked = false;

    // Start-up, frame loop, shutdown.
    int run(const Options& options);

    // Services (each writes only what its name says).
    void saveConfig();
    void allowConfigOverwrite();
    void applyAudio();
    void refreshAssets();
    void reloadTheme(bool crossfade);
    // reloadTheme(true) without a stalled frame: the pictures are read on a thread of their
    // own; the frames after they arrive take the snapshot, upload the theme, reset the
    // background and start the music, one step a frame (advanceThemeReload).
    void reloadThemeSoon();
    void advanceThemeReload();
    // Reads the new theme's title music beside the UI thread, when the music step will load it.
    void startMusicRead();
    // saveConfig with the file written beside the UI thread; a later save waits for it.
    void saveConfigSoon();
    void showToast(const std::string& text, double seconds, bool error);

    // Parts of the frame and of start-up that the shell and the pages provide.
    void header();
    void mainFrame();
    void wizardFrame();
    void overlays();
    void pollGame();
    // The "keep these settings?" countdown on the clock: once it is up the tested display
    // settings go back, whether or not the box is drawn (a minimised window draws nothing).
    void keepCountdown();
    void refreshSave();
    void refreshShortcuts();
    void enterWizard(Wiz step);
    bool play(const std::vector<std::string>& extraArgs = {});
    void startScan(const std::string& path);
    void saveImportPreview(const std::string& path);
    void onPicked(Pick pick, const std::string& path);

    // The shell's frame pieces and services.
    void footer(bool withTabs);
    oui::Rect bottomBar(const oui::Rect& area, int& barY);
    void toast(const std::string& text, double seconds, bool error);
    void toast(const FooterToast& t) { toast(t.text, t.seconds, t.error); }
    void openFolder(const std::string& path);
    void copySupportInfo();
    void startPreview();
    void startImport(bool allowUnknown);
    void startAutoDetect();
    void openDialog(Pick pick);
    void onImported();
    // Every frame, whatever the screen: the worker's finished result and a dialog's answer.
    void takeWorkResult();
    void takeDialogAnswer();
    // Part of the wizard's frame per step (launcher/wizard/).
    void wizWelcome();
    void wizFind(float h);
    void wizChecking(float h);
    void wizResult(float h);
    void wizImporting();
    void wizSetup();
    void wizDone();

    // The eight tabs' pages, drawn by the main frame inside the page rectangle.
    void pageHome(const oui::Rect& r);
    void pageDisplay(const oui::Rect& r);
    void pageAudio(const oui::Rect& r);
    void pageControls(const oui::Rect& r);
    void pageGame(const oui::Rect& r);
    void pageShortcuts(const oui::Rect& r);
    void pageData(const oui::Rect& r);
    void pageAbout(const oui::Rect& r);

    // The pages' own parts and services (Settings*, Controls*, Data*, Misc*).
    void refreshDisplayLists();
    void refreshAudioDevices();
    // The tab's "defaults" button (and the y shortcut); true when the section was reset.
    bool defaultsButton(const std::string& id, const oui::Rect& r, const std::string& section);
    void controlsTest(const oui::Rect& area);
    // Ends a pending binding capture (tab change): the binding it began with is put back.
    void endCapture();
    void controlsCaptureOverlay(const oui::Rect& r);
    // The remapping pages inside the controls scroll region; each returns its content height.
    int controlsPadPage(const oui::Rect& content, int scroll);
    int controlsKeyPage(const oui::Rect& content, int scroll);
    void startBindingCapture(bool key, const std::string& action, const ov::BindingMap& before);
    void syncCaptureFields();
    void dataFilesPage(const oui::Rect& area);
    void dataSavesPage(const oui::Rect& area);
    void importFromTouchHle();
    void importFromIPhoneBackup();
    // The import box's "import": writes the previewed bytes (savePreview).
    void acceptSaveImport();
    // The saves page's picks (export targets, touchHLE and backup folders) from a system dialog
    // (fromBrowser false) or the built-in browser; other picks are left to onPicked.
    bool savePicked(Pick pick, const std::string& chosen, bool fromBrowser);
    std::string supportInfo() const;
    CaptureState captureState;
    SavePreview savePreview;
    // An export waiting for the answer to "replace the file?".
    ExportPlan pendingExport;
    ExportKind pendingExportKind = ExportKind::Dat;

    // Test seams: what the worker slot and the automatic search run (the real check, import
    // and search by default), read when an App is constructed.
    static Worker::Tasks workerTasks;
    static AutoSearch::SearchFn autoSearchFn;
    // Test seams: a clock in seconds (SDL's ticks by default) and a call after every presented
    // frame (a test may end the loop from it, by setting quit or pushing a quit event).
    std::function<double()> clock;
    // The window's state (SDL's flags of the launcher window by default): tests stand in
    // for a minimised window, which Xvfb without a window manager never gives.
    std::function<SDL_WindowFlags()> windowFlags;
    std::function<void(App&)> afterFrame;
    // A theme reload in progress: its pictures and the next step to take.
    enum class ThemeStep { None, Reading, Upload, Background, Music };
    ThemeStep themeStep = ThemeStep::None;
    BackgroundJob<oui::ThemePictures> themeJob;
    oui::ThemePictures themePictures;
    // The new theme's title music, read and decoded beside the UI thread for the music step.
    BackgroundJob<oui::audio::Track> musicJob;
    // A save of config.json being written (true when it was written).
    BackgroundJob<bool> configJob;
    // Called with the finished canvas just before the buffer swap (screenshots in tests).
    std::function<void(App&)> beforePresent;
    // The buffer swap and the sleep after it: one frame per refresh of the window's display.
    FramePacer pacer{FramePacer::Seams{nullptr, nullptr, [] { oui::gfx().present(); }}};

    // One frame of the loop; false when the loop must end before drawing (quit requested).
    // A minimised or hidden window draws nothing: the frame waits up to 50 ms for an event
    // instead, so a game started with "on_play" "minimize" has the machine to itself.
    bool frame();

private:
    bool startUp(const Options& options);
    std::string themeFolder() const;
    void takeSnapshotForFade();
    void themeTaken();
    void configSaveEnded();
    // `refusal`: why the file was left as it is, when the save gave one; else its write failed.
    void configSaveFailed(const std::string& refusal = "");
    void shutDown();
    double startTicks_ = 0;
    int framesDrawn_ = 0;
    void followDisplayRate();
    bool paceRateSet_ = false;
    double paceRate_ = 0;
};

// The widget gallery program mode ("--gallery").
int runGallery(const Options& options);

// The folder that holds the launcher's fonts: the first of exeDir + "fonts/",
// exeDir + "../res/fonts/" and "res/fonts/" that holds "PoiretOne-Regular.ttf"; empty when none.
std::string findFontDir(const std::string& exeDir);

}  // namespace ol
