// The selection scan: one row per rule, with the status and sentence it gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "import/scan_internal.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using S = ov::DumpStatus;
namespace fs = std::filesystem;

// When candidate is set, text holds the single expected candidate path and status is not checked.
// Otherwise text is the user sentence.
struct ScanCase {
    const char* label;
    std::string selection;
    S status;          // when no candidate is expected
    std::string text;  // the sentence, or the expected candidate path
    bool candidate;
    bool isIpa;
};

// mini.ipa is copied under .ipa, .zip and no extension, and each copy is a candidate, so an app
// archive is found by its content. noapp.zip is copied under five names: the extension only
// chooses the wording, except ".ipa", which turns Compressed into NotAnApp.
TEST(SelectionScan, Rules) {
    ovtest::TempDir tmp;
    const std::string search = ovtest::standinDir() + "search/";
    ovtest::makeAppFolder(tmp / "Game.app", "com.quillfen.orvanta");
    ovtest::writeText(tmp / "Game.app/Default.png", "png");
    ovtest::putFile(search + "mini.ipa", tmp / "game.ipa");
    ovtest::putFile(search + "mini.ipa", tmp / "game.zip");
    ovtest::putFile(search + "mini.ipa", tmp / "game");
    ovtest::putFile(search + "noapp.zip", tmp / "noapp.zip");
    ovtest::putFile(search + "noapp.zip", tmp / "noapp.rar");
    ovtest::putFile(search + "noapp.zip", tmp / "noapp");
    ovtest::putFile(search + "noapp.zip", tmp / "noapp.ipa");
    ovtest::putFile(search + "noapp.zip", tmp / "noapp.docx");
    // A truncated zip and a non-zip under ".ipa" get different sentences: damaged or incomplete
    // versus not a valid zip.
    ovtest::writeText(tmp / "cut.ipa", "PK\x03\x04 the rest of this archive was never written");
    ovtest::writeText(tmp / "text.ipa", "not a zip");
    // Starts with the .rar signature, so it is Compressed without being a zip.
    ovtest::writeText(tmp / "real.rar", "Rar!");
    ovtest::writeText(tmp / "notes.txt", "hello");
    // A folder with an Info.plist is a candidate whatever its name or bundle identifier. The scan
    // checks no identity.
    ovtest::makeAppFolder(tmp / "plain folder", "com.example.other");
    ov::makeDirs(tmp / "Empty.app");
    ov::makeDirs(tmp / "empty");
    ov::makeDirs(tmp / "rars");
    // Written out of order. The sentence lists them sorted, the first three by name and the rest
    // counted as "and 1 more".
    for (const char* n : {"d.rar", "a.rar", "c.7z", "b.rar"}) ovtest::writeText(tmp / "rars/" + n, "x");

    // Follows the quoted bare file name, as in the "notes.txt" row.
    const std::string notDump = "\" is not a game dump. Select Orvanta's .ipa file or its orvanta.app folder.";
    const std::vector<ScanCase> cases = {
        {"empty text", "", S::NotFound, "No file or folder selected.", false, false},
        {"nothing there", tmp / "nothing", S::NotFound, "Nothing found at \"" + (tmp / "nothing") + "\". Check the path.",
         false, false},
        {"Info.plist inside an app", tmp / "Game.app/Info.plist", S::NotFound, tmp / "Game.app", true, false},
        {"any file inside an app", tmp / "Game.app/Default.png", S::NotFound, tmp / "Game.app", true, false},
        {"an .ipa", tmp / "game.ipa", S::NotFound, tmp / "game.ipa", true, true},
        {"a .zip holding an app", tmp / "game.zip", S::NotFound, tmp / "game.zip", true, true},
        {"an app archive without extension", tmp / "game", S::NotFound, tmp / "game", true, true},
        {"a .zip without app", tmp / "noapp.zip", S::Compressed,
         "This is a .zip of the game, not the game itself: extract it first, or select the .ipa inside.", false,
         false},
        {"a zip named .rar", tmp / "noapp.rar", S::Compressed,
         "This is a .rar archive of the game, not the game itself: extract it first, or select the .ipa inside.",
         false, false},
        {"a zip without extension", tmp / "noapp", S::Compressed,
         "This is a compressed archive of the game, not the game itself: extract it first, or select the .ipa "
         "inside.",
         false, false},
        {"a zip of another kind", tmp / "noapp.docx", S::Compressed,
         "This is a .docx archive of the game, not the game itself: extract it first, or select the .ipa inside.",
         false, false},
        {"an .ipa without app", tmp / "noapp.ipa", S::NotAnApp,
         "This .ipa does not contain an iOS app (no Payload/\xE2\x80\xA6" "app inside). Select Orvanta's .ipa file.",
         false, false},
        {"a truncated .ipa", tmp / "cut.ipa", S::Unreadable,
         "This .ipa is damaged or incomplete (no zip end-of-directory record (damaged or not a zip)). Copy it "
         "again from where you got it.",
         false, false},
        {"an .ipa that is no zip", tmp / "text.ipa", S::Unreadable,
         "This .ipa is damaged (it is not a valid zip file). Copy it again from where you got it.", false, false},
        {"a real .rar", tmp / "real.rar", S::Compressed,
         "This is a .rar archive of the game, not the game itself: extract it first, or select the .ipa inside.",
         false, false},
        {"a text file names only itself", tmp / "notes.txt", S::NotAnApp, "\"notes.txt" + notDump, false, false},
        {"a folder with Info.plist", tmp / "plain folder", S::NotFound, tmp / "plain folder", true, false},
        {"an .app folder without Info.plist", tmp / "Empty.app", S::NotAnApp,
         "This folder has no Info.plist, so it is not a complete iOS app. Select the whole orvanta.app folder or "
         "the .ipa.",
         false, false},
        {"an empty folder", tmp / "empty", S::NotFound,
         "No Orvanta .ipa or orvanta.app was found in this folder (searched 3 levels deep).", false, false},
        {"a folder of archives", tmp / "rars", S::Compressed,
         "No .ipa or .app found, but this folder has compressed archives (a.rar, b.rar, c.7z and 1 more): extract "
         "them first, then select the .ipa inside.",
         false, false},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A selection inside an app, whether its Info.plist or any other file, resolves to the app
        // folder itself.
        const ov::ScanResult r = ov::scanImpl(c.selection);
        if (c.candidate) {
            ASSERT_EQ(r.candidates.size(), 1u);
            EXPECT_EQ(r.candidates[0].path, c.text);
            EXPECT_EQ(r.candidates[0].isIpa, c.isIpa);
            EXPECT_EQ(r.candidates[0].score, 0);  // a single candidate is not ranked
            EXPECT_TRUE(r.message.empty());
            // scanForDumps returns only candidate paths. It is empty whenever scanImpl finds no
            // candidate.
            EXPECT_EQ(ov::scanForDumps(c.selection), std::vector<std::string>{c.text});
        } else {
            EXPECT_TRUE(r.candidates.empty());
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.message, c.text);
            EXPECT_TRUE(ov::scanForDumps(c.selection).empty());
        }
    }
}

#ifndef _WIN32
// Tests run as root, which may open any ordinary file; a write-only kernel
// setting refuses to be read even then.
TEST(SelectionScan, ARegularFileThatCannotBeOpened) {
    // A regular file that even root cannot open for reading.
    const std::string locked = "/proc/sys/vm/drop_caches";
    std::error_code ec;
    // The test is skipped where this kernel file does not exist.
    if (!fs::is_regular_file(fs::status(locked, ec))) GTEST_SKIP() << locked << " is not here";
    // If this process can read it after all, nothing is tested, so the test is skipped.
    if (std::FILE* f = std::fopen(locked.c_str(), "rb")) {
        std::fclose(f);
        GTEST_SKIP() << locked << " can be read here";
    }
    const ov::ScanResult r = ov::scanImpl(locked);
    EXPECT_TRUE(r.candidates.empty());
    EXPECT_EQ(r.status, S::Unreadable);
    // This sentence quotes only the file name, while the pipe case below quotes the full path.
    EXPECT_EQ(r.message, "Can't read \"drop_caches\" (permission denied, or it is in use by another program).");
}

TEST(SelectionScan, NeitherFileNorFolder) {
    ovtest::TempDir tmp;
    // A named pipe is neither a regular file nor a folder, so the scan gives Unreadable without
    // opening it.
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0600), 0);
    const ov::ScanResult r = ov::scanImpl(tmp / "pipe");
    EXPECT_EQ(r.status, S::Unreadable);
    EXPECT_EQ(r.message, "\"" + (tmp / "pipe") + "\" is neither a file nor a folder.");
}
#endif

}  // namespace
