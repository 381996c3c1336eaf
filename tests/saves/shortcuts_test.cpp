// Shortcuts through a folder override: on Windows real shell links read back
// through IShellLinkW, on Linux freedesktop launcher files.
#include "saves_testing.h"

#include "saves/shortcuts.h"

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>
#include <shlguid.h>

#include "support/windows/wide.h"
#else
#include <sys/stat.h>

#include <SDL3/SDL_stdinc.h>

#include "support/icon.h"
#endif

namespace ovtest {
namespace {

// Derives from SavesTest, so each test also gets a fresh data folder. It points every shortcut
// place below tmp/links, so create and remove never touch the real desktop or start menu.
class ShortcutsTest : public SavesTest {
protected:
    void SetUp() override {
        SavesTest::SetUp();
        // After this, dirFor resolves each place below tmp/links, as PlacesLieBelowTheOverride
        // checks.
        ov::Shortcuts::setDirOverride(tmp / "links");
    }
    void TearDown() override {
        // An empty override sends dirFor back to the system folders. The failing-step hook is
        // cleared so that one test's forced failure cannot reach the next. The base TearDown runs
        // last.
        ov::Shortcuts::setDirOverride("");
        ov::shortcut_os::setFailingStepForTests(nullptr);
        SavesTest::TearDown();
    }
};

#ifdef _WIN32
// iconIndex starts at -1, so a link whose icon location could not be read is told apart from the
// index 0 that create stores.
struct LinkFields {
    std::string path, arguments, workingDir, description, icon;
    int iconIndex = -1;
};

// Reads a shortcut back through the shell's own object.
LinkFields readLink(const std::string& file) {
    LinkFields out;
    // Paired with the CoUninitialize below. If any shell call fails, the fields it would fill stay
    // empty, and the EXPECT_EQs in the caller show which one.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* pf = nullptr;
        std::wstring wfile;
        ov::win::widen(file, wfile);
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf))) &&
            SUCCEEDED(pf->Load(wfile.c_str(), STGM_READ))) {
            wchar_t buf[1024];
            // SLGP_RAWPATH returns the target as stored, without expanding environment variables.
            // Each getter writes into the same 1024-wide-char buffer, which is narrowed before the
            // next call reuses it.
            if (SUCCEEDED(link->GetPath(buf, 1024, nullptr, SLGP_RAWPATH))) out.path = ov::win::narrow(buf);
            if (SUCCEEDED(link->GetArguments(buf, 1024))) out.arguments = ov::win::narrow(buf);
            if (SUCCEEDED(link->GetWorkingDirectory(buf, 1024))) out.workingDir = ov::win::narrow(buf);
            if (SUCCEEDED(link->GetDescription(buf, 1024))) out.description = ov::win::narrow(buf);
            if (SUCCEEDED(link->GetIconLocation(buf, 1024, &out.iconIndex))) out.icon = ov::win::narrow(buf);
        }
        // pf stays null when QueryInterface fails, so it is released only when it was obtained.
        // The link object is always released.
        if (pf) pf->Release();
        link->Release();
    }
    CoUninitialize();
    return out;
}
#endif

TEST_F(ShortcutsTest, PlacesLieBelowTheOverride) {
    EXPECT_EQ(ov::Shortcuts::dirFor(ov::ShortcutPlace::Desktop), tmp / "links/Desktop");
    EXPECT_EQ(ov::Shortcuts::dirFor(ov::ShortcutPlace::StartMenu), tmp / "links/StartMenu");
    // An out-of-range place such as 7 falls back to the StartMenu folder rather than failing.
    EXPECT_EQ(ov::Shortcuts::dirFor(static_cast<ov::ShortcutPlace>(7)), tmp / "links/StartMenu");
    EXPECT_EQ(ov::Shortcuts::pathFor(ov::ShortcutPlace::Desktop),
              tmp / "links/Desktop/" + std::string(ov::Shortcuts::fileName()));
}

// Each place is created twice, and the second create's target and arguments are what read back, so
// create overwrites an existing shortcut.
TEST_F(ShortcutsTest, CreateOverwriteExistsRemove) {
    for (ov::ShortcutPlace place : {ov::ShortcutPlace::Desktop, ov::ShortcutPlace::StartMenu}) {
        EXPECT_FALSE(ov::Shortcuts::exists(place));
        std::string error;
        ASSERT_TRUE(ov::Shortcuts::create(place, tmp / "bin/first.exe", "", tmp / "bin", "", &error)) << error;
        ASSERT_TRUE(ov::Shortcuts::create(place, tmp / "bin/OrvantaLauncher.exe", "--portable", tmp / "bin", "", &error))
            << error;
        EXPECT_TRUE(ov::Shortcuts::exists(place));
#ifdef _WIN32
        const LinkFields l = readLink(ov::Shortcuts::pathFor(place));
        // The shell stores target and working folder with backslashes, so the expected strings are
        // converted. The icon location is compared with the forward slashes the caller gave.
        std::string expectTarget = tmp / "bin/OrvantaLauncher.exe", expectDir = tmp / "bin";
        for (char& c : expectTarget) if (c == '/') c = '\\';
        for (char& c : expectDir) if (c == '/') c = '\\';
        EXPECT_EQ(l.path, expectTarget);
        EXPECT_EQ(l.arguments, "--portable");
        EXPECT_EQ(l.workingDir, expectDir);
        EXPECT_EQ(l.description, "Orvanta (unofficial fan port)");
        EXPECT_EQ(l.icon, tmp / "bin/OrvantaLauncher.exe");  // the icon keeps the caller's slashes
        EXPECT_EQ(l.iconIndex, 0);
#else
        const std::string text = readText(ov::Shortcuts::pathFor(place));
        EXPECT_NE(text.find("Exec=" + (tmp / "bin/OrvantaLauncher.exe") + " --portable\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Path=" + (tmp / "bin") + "\n"), std::string::npos);
        EXPECT_NE(text.find("Comment=Orvanta (unofficial fan port)\n"), std::string::npos);
        // On Linux, create also copies the icon PNG to icons/hicolor/256x256/apps below the
        // override. The launcher file must be executable by its owner.
        const std::string icon = tmp / "links/icons/hicolor/256x256/apps/orvanta.png";
        EXPECT_NE(text.find("Icon=" + icon + "\n"), std::string::npos);
        EXPECT_EQ(readBytes(icon).size(), ov::kIconPngSize);
        struct stat st{};
        ASSERT_EQ(stat(ov::Shortcuts::pathFor(place).c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR);
#endif
        // The first remove deletes the file and returns true. The second finds nothing and returns
        // false.
        EXPECT_TRUE(ov::Shortcuts::remove(place));
        EXPECT_FALSE(ov::Shortcuts::remove(place));
        EXPECT_FALSE(ov::Shortcuts::exists(place));
    }
}

// Each named step is forced to fail in turn, and create must then return false with an error. On
// Windows the message starts with the step and 0x80004005 (E_FAIL), and no link file may be left
// behind.
TEST_F(ShortcutsTest, EachFailingStepIsReportedAndNoLinkPassesForGood) {
#ifdef _WIN32
    const char* steps[] = {"CoCreateInstance", "SetPath", "SetArguments", "SetWorkingDirectory",
                           "SetDescription", "SetIconLocation", "QueryInterface", "Save"};
#else
    const char* steps[] = {"icon", "write", "permissions"};
#endif
    for (const char* step : steps) {
        ov::shortcut_os::setFailingStepForTests(step);
        std::string error;
        EXPECT_FALSE(ov::Shortcuts::create(ov::ShortcutPlace::Desktop, tmp / "bin/x.exe", "", tmp / "bin", "", &error))
            << step;
#ifdef _WIN32
        EXPECT_EQ(error.rfind(std::string("IShellLink failed (") + step + ", 0x80004005)", 0), 0u) << error;
        EXPECT_FALSE(ov::Shortcuts::exists(ov::ShortcutPlace::Desktop)) << step;
#else
        EXPECT_FALSE(error.empty()) << step;
#endif
    }
}

TEST(ShortcutsSystem, SystemFoldersAreKnown) {
    // This test has no fixture, so the override is cleared by hand. Both places must resolve to
    // real folders, and to different ones.
    ov::Shortcuts::setDirOverride("");
    // Wine's prefix and a Linux home both have these; the place decides which.
    EXPECT_NE(ov::Shortcuts::dirFor(ov::ShortcutPlace::Desktop), "");
    EXPECT_NE(ov::Shortcuts::dirFor(ov::ShortcutPlace::StartMenu), "");
    EXPECT_NE(ov::Shortcuts::dirFor(ov::ShortcutPlace::Desktop), ov::Shortcuts::dirFor(ov::ShortcutPlace::StartMenu));
}

#ifndef _WIN32
// Per these cases, execLine quotes the target only when needed (a space, quote, $, backtick or
// backslash). Inside quotes it backslash-escapes ", $, ` and \. It doubles % whether quoted or
// not, and appends the arguments unchanged.
TEST(DesktopEntry, ExecQuotingAndValueEscapes) {
    struct Case { const char* target; const char* args; const char* exec; };
    const Case cases[] = {
        {"/opt/orvanta/OrvantaLauncher", "", "/opt/orvanta/OrvantaLauncher"},
        {"/opt/my games/orvanta", "--portable", "\"/opt/my games/orvanta\" --portable"},
        {"/opt/a\"b$c`d\\e", "", "\"/opt/a\\\"b\\$c\\`d\\\\e\""},
        {"/opt/100%/x", "--from \"two words\"", "/opt/100%%/x --from \"two words\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ov::desktop_entry::execLine(c.target, c.args), c.exec) << c.target;
    // In escapeValue a leading space becomes \s, a backslash is doubled, and a newline and a tab
    // become \n and \t.
    EXPECT_EQ(ov::desktop_entry::escapeValue(" a\\b\nc\td"), "\\sa\\\\b\\nc\\td");
}

TEST(ShortcutsSystem, LinuxFoldersFollowXdg) {
    ov::Shortcuts::setDirOverride("");
    TempDir home;
    // SDL keeps its own copy of the environment, which is what the program reads.
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "XDG_DATA_HOME", (home / "share").c_str(), true);
    EXPECT_EQ(ov::Shortcuts::dirFor(ov::ShortcutPlace::StartMenu), home / "share/applications");
    SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), "XDG_DATA_HOME");
    const char* h = SDL_getenv("HOME");
    if (h) {
        EXPECT_EQ(ov::Shortcuts::dirFor(ov::ShortcutPlace::StartMenu), std::string(h) + "/.local/share/applications");
    }
}
#endif

}  // namespace
}  // namespace ovtest
