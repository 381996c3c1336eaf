// The built-in browser's listing on a real temporary tree: modes, sorting,
// letter case, blanks, dot names, links to folders, dangling links, loops,
// the up row, places and the actions on rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/drives.h"
#include "shell/file_browser_model.h"
#include "shell_testing.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Strips trailing separators of either kind but keeps a lone character, so "/" survives.
std::string withoutSlash(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

// Strips first, because the parent of "dir/" would otherwise be "dir" itself.
std::string parentOf(const std::string& dir) {
    return ov::fromFsPath(ov::fsPath(withoutSlash(dir)).parent_path());
}

// Reports failure instead of throwing, so a system without symbolic links can skip the test.
bool link(const std::string& target, const std::string& at, bool folder) {
    std::error_code ec;
    if (folder) fs::create_directory_symlink(ov::fsPath(target), ov::fsPath(at), ec);
    else fs::create_symlink(ov::fsPath(target), ov::fsPath(at), ec);
    return !ec;
}

// The root mixes folders, files, dot names, "$RECYCLE.BIN" and a folder with an ".APP" ending. The
// home has only Desktop, while Downloads is given as a place but not created.
class BrowserTree : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"alpha", "Beta", "gamma", "a b", "a", ".hidden", "$RECYCLE.BIN", "Orvanta.APP"})
            ov::makeDirs(root / d);
        for (const char* f : {"game.IPA", "x.zip", "orvanta102.DAT", "x.json", "x.txt", ".secret.ipa"})
            ovtest::writeText(root / f, "x");
        ov::makeDirs(home / "Desktop");
    }
    // The rows of the current folder, without places and drives.
    Strings ownLabels(const ol::FileBrowserModel& b) {
        // Place and drive rows start with "> ", so everything else belongs to the folder itself.
        Strings out;
        for (const auto& e : b.entries)
            if (e.label.rfind("> ", 0) != 0) out.push_back(e.label);
        return out;
    }

    ovtest::TempDir root;
    ovtest::TempDir home;
    shelltest::UserFolders folders{{{ol::UserFolder::Home, home.path()},
                                    {ol::UserFolder::Desktop, home / "Desktop/"},
                                    {ol::UserFolder::Downloads, home / "Downloads/"}}};
};

// Copy mode lists folders first, then only .ipa names, ignoring case. Dot names, "$RECYCLE.BIN"
// and the .zip stay out. "Orvanta.APP" is listed as a pick without a slash, and its entry has
// isDir false.
TEST_F(BrowserTree, CopyFindingModeListsFoldersThenCopies) {
    ol::FileBrowserModel b;
    b.open(root.path());
    EXPECT_TRUE(b.isOpen);
    EXPECT_FALSE(b.filesMode);
    EXPECT_TRUE(b.allowFolder);
    EXPECT_EQ(b.title, "find your orvanta dump");
    EXPECT_EQ(b.cwd, root.path());
    // Case ignored; "a b/" before "a/" because the blank sorts before "/".
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)", "a b/", "a/", "alpha/", "Beta/", "gamma/", "game.IPA",
                                     "Orvanta.APP"}));
    EXPECT_EQ(b.labels.size(), b.entries.size());
    // Index 7 is the eighth label, because the up row is index 0.
    const auto& app = b.entries[7];
    EXPECT_FALSE(app.isDir);
    EXPECT_EQ(ov::fsPath(app.path), ov::fsPath(root / "Orvanta.APP"));
    EXPECT_TRUE(b.entries[1].isDir);
}

// File mode lists every folder, ".APP" included, with a slash, and filters files by ending
// regardless of case. No endings at all shows every non-dot file. So does an empty ending: the up
// row, 6 folders and 5 files make 12.
TEST_F(BrowserTree, FileModeFiltersByEnding) {
    ol::FileBrowserModel b;
    b.openFiles(root.path(), {".dat", ".json"}, "choose a file or folder", false);
    EXPECT_TRUE(b.filesMode);
    EXPECT_FALSE(b.allowFolder);
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)", "a b/", "a/", "alpha/", "Beta/", "gamma/", "Orvanta.APP/",
                                     "orvanta102.DAT", "x.json"}));
    b.openFiles(root.path(), {}, "t", true);
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)", "a b/", "a/", "alpha/", "Beta/", "gamma/", "Orvanta.APP/",
                                     "game.IPA", "orvanta102.DAT", "x.json", "x.txt", "x.zip"}));
    b.openFiles(root.path(), {""}, "t", true);  // an empty ending matches every name
    EXPECT_EQ(ownLabels(b).size(), 12u);
}

// Places come in a fixed order: home, desktop, downloads, then one row per drive root. Downloads
// is listed even though it is absent on disk. Only Windows has drive roots, each three characters
// long.
TEST_F(BrowserTree, PlacesAndDrivesFollowTheFolder) {
    ol::FileBrowserModel b;
    b.load(root.path());
    Strings places;
    for (const auto& e : b.entries)
        if (e.label.rfind("> ", 0) == 0) places.push_back(e.label + "=" + e.path);
    Strings expected{"> home=" + home.path(), "> desktop=" + (home / "Desktop/"),
                     "> downloads=" + (home / "Downloads/")};
    for (const std::string& d : ol::driveRoots()) expected.push_back("> drive " + d + "=" + d);
    EXPECT_EQ(places, expected);
#ifndef _WIN32
    EXPECT_TRUE(ol::driveRoots().empty());
#else
    EXPECT_FALSE(ol::driveRoots().empty());
    EXPECT_EQ(ol::driveRoots().front().size(), 3u);
#endif
}

// SDL gives folders with a trailing separator: "up" still leads one folder up.
TEST_F(BrowserTree, UpRowLeadsToTheParent) {
    ol::FileBrowserModel b;
    b.load(root.path());
    ASSERT_FALSE(b.entries.empty());
    EXPECT_EQ(b.entries[0].label, ".. (up one folder)");
    EXPECT_EQ(b.entries[0].path, parentOf(root.path()));
    b.load(withoutSlash(root.path()));
    EXPECT_EQ(b.entries[0].path, parentOf(root.path()));
#ifndef _WIN32
    b.load("/");
#else
    b.load("C:/");
#endif
    EXPECT_NE(b.entries.empty() ? "" : b.entries[0].label, ".. (up one folder)") << "a root has no up row";
}

// A missing folder still gets its up row, and places follow it. An empty path has no own rows, an
// empty cwd and at least the three places.
TEST_F(BrowserTree, UnreadableOrEmptyFolderKeepsUpRowAndPlaces) {
    ol::FileBrowserModel b;
    b.load(root / "missing");
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)"}));
    EXPECT_FALSE(b.entries.back().label.empty());
    b.load("");
    EXPECT_TRUE(ownLabels(b).empty());
    EXPECT_GE(b.entries.size(), 3u);  // the places
    EXPECT_EQ(b.cwd, "");
}

// When the start folder is missing, open tries Downloads and, failing that, home. openFiles falls
// to home because this fixture has no documents folder.
TEST_F(BrowserTree, OpenFallsBackToDownloadsThenHome) {
    ol::FileBrowserModel b;
    b.open(root / "no-such-folder");
    EXPECT_EQ(b.cwd, home.path()) << "no downloads folder on disk: home";
    ov::makeDirs(home / "Downloads");
    b.open("");
    EXPECT_EQ(b.cwd, home / "Downloads/");
    b.openFiles(root / "nope", {".dat"}, "t", false);
    EXPECT_EQ(b.cwd, home.path()) << "no documents folder: home";
}

// choose on a folder row loads that folder, resets the selection to 0 and returns false. An
// out-of-range index also returns false. A file row sets result, closes the browser and returns
// true. useFolder works only when folders are allowed, taking cwd as the result. A new open clears
// result.
TEST_F(BrowserTree, ChoosingRows) {
    ol::FileBrowserModel b;
    b.open(root.path());
    b.selected = 3;
    // A folder row opens the folder and never closes the browser.
    EXPECT_FALSE(b.choose(2));  // "a/"
    EXPECT_TRUE(b.isOpen);
    EXPECT_EQ(ov::fsPath(b.cwd), ov::fsPath(root / "a"));
    EXPECT_EQ(b.selected, 0);
    EXPECT_FALSE(b.choose(-1));
    EXPECT_FALSE(b.choose(1000));
    b.load(root.path());
    EXPECT_TRUE(b.choose(6));  // "game.IPA"
    EXPECT_FALSE(b.isOpen);
    EXPECT_EQ(ov::fsPath(b.result), ov::fsPath(root / "game.IPA"));

    b.openFiles(root.path(), {".dat"}, "t", false);
    EXPECT_FALSE(b.useFolder());
    EXPECT_TRUE(b.isOpen);
    b.openFiles(root.path(), {".dat"}, "t", true);
    EXPECT_TRUE(b.useFolder());
    EXPECT_EQ(b.result, root.path());
    EXPECT_FALSE(b.isOpen);
    b.open(root.path());
    EXPECT_EQ(b.result, "");
    b.close();
    EXPECT_FALSE(b.isOpen);
}

// A link to a folder sorts with the folders. A dangling link and a looping link show only in copy
// mode, where their .ipa names qualify, and drop out of the .dat file mode.
TEST_F(BrowserTree, LinksDanglingLinksAndLoops) {
    if (!link(root / "alpha", root / "to-alpha", true) || !link(root / "missing", root / "dangling.ipa", false) ||
        !link(root / "loop.ipa", root / "loop.ipa", false) || !link(root.path(), root / "alpha/back", true))
        GTEST_SKIP() << "this system refuses symbolic links";
    ol::FileBrowserModel b;
    b.open(root.path());
    // A link to a folder is a folder; a dangling link and a link loop have no
    // type and show only where a file of their name would.
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)", "a b/", "a/", "alpha/", "Beta/", "gamma/", "to-alpha/",
                                     "dangling.ipa", "game.IPA", "loop.ipa", "Orvanta.APP"}));
    b.openFiles(root.path(), {".dat"}, "t", true);
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)", "a b/", "a/", "alpha/", "Beta/", "gamma/", "Orvanta.APP/",
                                     "to-alpha/", "orvanta102.DAT"}));
    // A link back up the tree lists like any folder, one level at a time.
    b.load(root / "alpha/back");
    // load keeps the file mode set by openFiles, so the root seen through the link gives the same
    // 9 rows.
    EXPECT_EQ(ownLabels(b).size(), 9u);
    b.load(root / "alpha/back/alpha/back/alpha");
    // After following the link twice, "alpha" holds only its "back" link.
    EXPECT_EQ(ownLabels(b), (Strings{".. (up one folder)", "back/"}));
}

// Labels compare byte by byte, ignoring letter case. A space (0x20) sorts before '/' (0x2F), and a
// prefix sorts first. Labels differing only in case are neither less. Bytes are unsigned, so one
// of 0x80 or above follows 'z'.
TEST(ShellBrowserSort, LabelOrder) {
    EXPECT_TRUE(ol::browserLabelLess("alpha/", "Beta/"));
    EXPECT_TRUE(ol::browserLabelLess("Beta/", "gamma/"));
    EXPECT_TRUE(ol::browserLabelLess("a b/", "a/"));
    EXPECT_TRUE(ol::browserLabelLess("a", "ab"));  // a prefix first
    EXPECT_FALSE(ol::browserLabelLess("A", "a"));
    EXPECT_FALSE(ol::browserLabelLess("a", "A"));
    EXPECT_TRUE(ol::browserLabelLess("z", "\xC3\xA9"));  // bytes unsigned
}

}  // namespace
