/*
 * Tests how ov::Paths chooses and creates its folders. SDL's base-path and preference-path queries
 * are replaced through paths_seam by functions that return the globals gBase and gPref. The
 * fixture points both at a temporary folder. Each test changes those answers or forces portable
 * mode before its first Paths call, because the data folder is fixed by that first call until
 * resetForTests. Portable mode, turned on by a portable.txt file beside the executable or by
 * forcePortable, puts data in <exe>/data/. Otherwise the preference folder is used, with the
 * executable's folder as the fallback.
 */
#include "support/paths.h"

#include "support/fileio.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <SDL3/SDL_filesystem.h>
#include <SDL3/SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// What the fake system queries answer; the seams take plain function pointers.
ov::paths_seam::Answer gBase;
// Each Answer pairs a success flag with the text the query gave; {false, ""} stands for a failed
// query.
ov::paths_seam::Answer gPref;
ov::paths_seam::Answer fakeBase() { return gBase; }
ov::paths_seam::Answer fakePref() { return gPref; }

class PathsTest : public ::testing::Test {
protected:
    // resetForTests comes first so no folder chosen by an earlier test survives. The base folder
    // must exist because tests write portable.txt into it, while the preference folder is left for
    // dataDir to create.
    void SetUp() override {
        ov::paths_seam::resetForTests();
        gBase = {true, tmp / "exe/"};
        gPref = {true, tmp / "pref/OrvantaPort/"};
        ASSERT_TRUE(ov::makeDirs(gBase.text));
        ov::paths_seam::setBasePathQuery(fakeBase);
        ov::paths_seam::setPrefPathQuery(fakePref);
    }
    void TearDown() override {
        // nullptr puts the real system queries back, which RealSystemFolders relies on.
        ov::paths_seam::setBasePathQuery(nullptr);
        ov::paths_seam::setPrefPathQuery(nullptr);
        ov::paths_seam::resetForTests();
    }
    ovtest::TempDir tmp;
};

TEST_F(PathsTest, PortableFileBesideTheExecutable) {
    ovtest::writeText(gBase.text + "portable.txt", "");
    EXPECT_TRUE(ov::Paths::portable());
    EXPECT_EQ(ov::Paths::dataDir(), gBase.text + "data/");
    EXPECT_TRUE(ov::dirExists(gBase.text + "data"));
    // In portable mode the preference folder is never created.
    EXPECT_FALSE(ov::dirExists(gPref.text));
}

TEST_F(PathsTest, FolderNamedLikeThePortableFileDoesNotCount) {
    // Only a regular file turns on portable mode; a folder with that name is ignored.
    ASSERT_TRUE(ov::makeDirs(gBase.text + "portable.txt"));
    EXPECT_FALSE(ov::Paths::portable());
    EXPECT_EQ(ov::Paths::dataDir(), gPref.text);
    EXPECT_TRUE(ov::dirExists(gPref.text));
}

TEST_F(PathsTest, OverrideWinsOverDetection) {
    ov::Paths::forcePortable(true);
    EXPECT_TRUE(ov::Paths::portable());
    EXPECT_EQ(ov::Paths::dataDir(), gBase.text + "data/");

    // Resetting lets a new data folder be chosen; with portable.txt now present,
    // forcePortable(false) must still win over detection.
    ov::paths_seam::resetForTests();
    ovtest::writeText(gBase.text + "portable.txt", "");
    ov::Paths::forcePortable(false);
    EXPECT_FALSE(ov::Paths::portable());
    EXPECT_EQ(ov::Paths::dataDir(), gPref.text);
}

TEST_F(PathsTest, DataFolderIsFixedByTheFirstCall) {
    const std::string first = ov::Paths::dataDir();
    EXPECT_EQ(first, gPref.text);
    // Forcing portable mode after dataDir has run changes portable() but not the folder already
    // chosen.
    ov::Paths::forcePortable(true);
    EXPECT_TRUE(ov::Paths::portable());
    EXPECT_EQ(ov::Paths::dataDir(), first);
}

TEST_F(PathsTest, ExecutableFolderSeparators) {
    struct Case {
        ov::paths_seam::Answer base;
        std::string exeDir;
    };
    // A missing trailing separator is added as '/', and a backslash path keeps its own. An empty
    // answer that reports success stays empty, and a failed query falls back to "./".
    const Case cases[] = {
        {{true, "/opt/game/"}, "/opt/game/"},
        {{true, "/opt/game"}, "/opt/game/"},
        {{true, "C:\\Games\\Orvanta\\"}, "C:\\Games\\Orvanta\\"},
        {{true, ""}, ""},
        {{false, ""}, "./"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.text);
        ov::paths_seam::resetForTests();
        gBase = c.base;
        EXPECT_EQ(ov::Paths::exeDir(), c.exeDir);
    }
}

TEST_F(PathsTest, NoBasePathMeansTheWorkingFolder) {
    gBase = {false, ""};
    std::error_code ec;
    const auto before = std::filesystem::current_path(ec);
    // The working folder moves to the temporary folder so "./data/" is created there. The
    // error_code forms keep failures from throwing, and the old folder is restored at the end.
    std::filesystem::current_path(ov::fsPath(tmp.path()), ec);
    ASSERT_FALSE(ec);
    ov::Paths::forcePortable(true);
    EXPECT_EQ(ov::Paths::exeDir(), "./");
    EXPECT_EQ(ov::Paths::dataDir(), "./data/");
    EXPECT_TRUE(ov::dirExists(tmp / "data"));
    std::filesystem::current_path(before, ec);
}

TEST_F(PathsTest, NoPreferenceFolderFallsBackBesideTheExecutable) {
    // With no preference folder, data goes beside the executable even though portable() stays
    // false.
    gPref = {false, ""};
    EXPECT_FALSE(ov::Paths::portable());
    EXPECT_EQ(ov::Paths::dataDir(), gBase.text + "data/");
    EXPECT_TRUE(ov::dirExists(gBase.text + "data"));
}

TEST_F(PathsTest, PreferenceFolderGetsASeparator) {
    gPref = {true, tmp / "pref"};
    // A preference path without a trailing separator gets one appended.
    EXPECT_EQ(ov::Paths::dataDir(), tmp / "pref/");
}

TEST_F(PathsTest, StandardPathsAndWhatTheyCreate) {
    const std::string d = ov::Paths::dataDir();
    // configFile only names the file; it creates nothing.
    EXPECT_EQ(ov::Paths::configFile(), d + "config.json");
    EXPECT_FALSE(ov::fileExists(d + "config.json"));

    // data() creates every folder before the last '/', but never the file itself; a path ending in
    // '/' has that folder created too.
    EXPECT_EQ(ov::Paths::data("Documents/orvanta102.dat"), d + "Documents/orvanta102.dat");
    EXPECT_TRUE(ov::dirExists(d + "Documents"));
    EXPECT_FALSE(ov::fileExists(d + "Documents/orvanta102.dat"));

    EXPECT_EQ(ov::Paths::data("Backups/"), d + "Backups/");
    EXPECT_TRUE(ov::dirExists(d + "Backups"));
    EXPECT_EQ(ov::Paths::data("deep/er/x"), d + "deep/er/x");
    EXPECT_TRUE(ov::dirExists(d + "deep/er"));

    // defaultAssetsDir has no trailing separator and is not created.
    EXPECT_EQ(ov::Paths::defaultAssetsDir(), d + "assets");
    EXPECT_FALSE(ov::dirExists(d + "assets"));

    EXPECT_EQ(ov::Paths::logsDir(), d + "logs/");
    EXPECT_TRUE(ov::dirExists(d + "logs"));
    std::error_code ec;
    // logsDir creates its folder on every call, not only the first, so removing the folder and
    // asking again brings it back.
    std::filesystem::remove_all(ov::fsPath(d + "logs"), ec);
    ASSERT_FALSE(ov::dirExists(d + "logs"));
    EXPECT_EQ(ov::Paths::logsDir(), d + "logs/");
    EXPECT_TRUE(ov::dirExists(d + "logs"));
}

// data() creates the folder before the last separator; a backslash is one
// only on Windows, elsewhere it belongs to the file's name.
TEST_F(PathsTest, BackslashSeparatesOnlyOnWindows) {
    const std::string d = ov::Paths::dataDir();
#ifdef _WIN32
    // Shots\a.png creates nothing off Windows. Mixed/Sub\b.png creates only Mixed there, and
    // Mixed/Sub on Windows.
    const bool backslashSeparates = true;
#else
    const bool backslashSeparates = false;
#endif
    const struct {
        const char* rel;
        const char* always;       // created everywhere ("" for none)
        const char* onlyWindows;  // created only where '\\' separates
    } cases[] = {
        {"Shots\\a.png", "", "Shots"},
        {"Mixed/Sub\\b.png", "Mixed", "Mixed/Sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rel);
        EXPECT_EQ(ov::Paths::data(c.rel), d + c.rel);
        if (*c.always) {
            EXPECT_TRUE(ov::dirExists(d + c.always));
        }
        EXPECT_EQ(ov::dirExists(d + c.onlyWindows), backslashSeparates);
    }
}

TEST_F(PathsTest, NonAsciiExecutableFolders) {
    // One folder name has an accented Latin letter and one is in a non-Latin script; both must
    // work for detection and for folder creation.
    for (const std::string& leaf : {std::string("Zo\xC3\xAB"), std::string("\xE6\xB8\xB8\xE6\x88\x8F")}) {
        SCOPED_TRACE(leaf);
        ov::paths_seam::resetForTests();
        gBase = {true, tmp / (leaf + "/")};
        ASSERT_TRUE(ov::makeDirs(gBase.text));
        ovtest::writeText(gBase.text + "portable.txt", "");
        EXPECT_TRUE(ov::Paths::portable());
        EXPECT_EQ(ov::Paths::data("Documents/a.dat"), gBase.text + "data/Documents/a.dat");
        EXPECT_TRUE(ov::dirExists(gBase.text + "data/Documents"));
    }
}

TEST_F(PathsTest, RealSystemFolders) {
    ov::paths_seam::setBasePathQuery(nullptr);
    ov::paths_seam::setPrefPathQuery(nullptr);
    // exeDir returns a reference to a string Paths holds, so it stays usable across the later
    // calls.
    const std::string& exe = ov::Paths::exeDir();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(exe.back() == '/' || exe.back() == '\\');
    EXPECT_TRUE(ov::dirExists(exe));
#ifndef _WIN32
    // SDL builds the preference folder from XDG_DATA_HOME on Linux; it keeps its
    // own copy of the environment, so set it through SDL.
    ASSERT_EQ(SDL_setenv_unsafe("XDG_DATA_HOME", tmp.path().c_str(), 1), 0);
    // The application name matches the one the fake preference folder uses. The real path must
    // start under the temporary folder and contain that name.
    char* pref = SDL_GetPrefPath("", "OrvantaPort");
    ASSERT_NE(pref, nullptr);
    std::string expected = pref;
    SDL_free(pref);
    ASSERT_EQ(expected.rfind(tmp.path(), 0), 0u) << expected;
    EXPECT_NE(expected.find("OrvantaPort"), std::string::npos) << expected;
    // If the build folder holds portable.txt, dataDir lies beside the executable instead, so the
    // comparison is skipped.
    if (!ov::fileExists(exe + "portable.txt")) {
        EXPECT_EQ(ov::Paths::dataDir(), expected);
        EXPECT_TRUE(ov::dirExists(expected));
    }
#endif
}

}  // namespace
