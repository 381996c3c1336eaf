// What the imports may find in the assets folder: the system's own metadata
// files and empty subfolders count as theirs to remove, a link is replaced
// and never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import/import.h"
#include "import/import_internal.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;

// Turns a UTF-8 path into a std::filesystem path through ov::fsPath, for the direct
// std::filesystem call in the link test.
fs::path native(const std::string& utf8) { return ov::fsPath(utf8); }

TEST(FolderRules, SystemMetadataAndEmptySubfoldersDoNotBlockReimport) {
    // Thumbs.db and desktop.ini (Windows), .DS_Store (Mac), in any letter case,
    // and an empty folder: left by a person who merely looked at the folder.
    const char* strays[] = {"Thumbs.db", "desktop.ini", ".DS_Store", "THUMBS.DB", "empty/"};
    // Each stray gets a fresh temporary folder and a fresh first import, so no stray outlives its
    // own round.
    for (const char* stray : strays) {
        SCOPED_TRACE(stray);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        ov::ImportReport first = ov::importDumpChecked(ovtest::standinIpa("good"), dest, true, nullptr, nullptr);
        ASSERT_TRUE(first.ok) << first.message;
        std::string path = dest + "/" + stray;
        // A trailing slash marks the entries that are folders.
        if (path.back() == '/') ov::makeDirs(path);
        else ovtest::writeText(path, "system");

        std::string sentence;
        // On failure, the sentence that holdsOnlyImportFiles fills in is printed to show why it
        // refused.
        EXPECT_TRUE(ov::holdsOnlyImportFiles(dest, ov::kManifest, &sentence)) << sentence;
        const ov::ImportReport again = ov::importDumpChecked(ovtest::standinIpa("good"), dest, true, nullptr, nullptr);
        EXPECT_TRUE(again.ok) << again.message;

        // Put back after the swap, then removed with the imported files.
        if (path.back() == '/') ov::makeDirs(path);
        else ovtest::writeText(path, "system");
        // The stray is written again, since the swap replaced the folder. removeImported must then
        // remove the whole folder, stray included.
        EXPECT_TRUE(ov::removeImported(dest));
        EXPECT_FALSE(ovtest::pathExists(dest));
    }
}

TEST(FolderRules, ForeignEntriesAreNamedAndKept) {
    const char* foreign[] = {"notes.txt", "photos/", "Thumbs.db.bak", "full/"};
    for (const char* entry : foreign) {
        SCOPED_TRACE(entry);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        ov::makeDirs(dest);
        // The entry without its trailing slash, so "photos/" gives "photos", the form the sentence
        // is expected to use.
        const std::string name = std::string(entry).substr(0, std::string(entry).find('/'));
        std::string path = dest + "/" + entry;
        if (path.back() == '/') {
            ov::makeDirs(path);
            // "photos/" stays empty only in name: it holds a file.
            ovtest::writeText(path + "kept.txt", "mine");
        } else {
            ovtest::writeText(path, "mine");
        }
        std::string sentence;
        // The sentence must quote the entry both where it names it and where it asks the user to
        // move it.
        EXPECT_FALSE(ov::holdsOnlyImportFiles(dest, ov::kManifest, &sentence));
        EXPECT_NE(sentence.find("holds \"" + name + "\""), std::string::npos) << sentence;
        EXPECT_NE(sentence.find("Move \"" + name + "\" elsewhere"), std::string::npos) << sentence;
        // removeImported still reports success while leaving the foreign entry in place.
        EXPECT_TRUE(ov::removeImported(dest));
        EXPECT_TRUE(ovtest::pathExists(dest + "/" + name));
    }
}

TEST(FolderRules, PlainImportReplacesALinkInsteadOfWritingThroughIt) {
    ovtest::TempDir tmp;
    const std::string outside = tmp / "outside.txt";
    ovtest::writeText(outside, "someone else's file");
    const std::string dest = tmp / "assets";
    ov::makeDirs(dest);
    // makeSymlink returning false means the system cannot make links here, so the test is skipped
    // rather than failed.
    if (!ovtest::makeSymlink(outside, dest + "/Default.png")) GTEST_SKIP() << "no symbolic links here";

    const ov::ImportReport r = ov::importDump(ovtest::standinIpa("good"), dest);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(ovtest::readText(outside), "someone else's file");
    std::error_code ec;
    // symlink_status looks at the link itself, not its target. The error_code overload keeps a
    // failure from throwing.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(native(dest + "/Default.png"), ec)));
    EXPECT_EQ(ovtest::readBytes(dest + "/Default.png"), ovtest::readBytes(ovtest::standinApp() + "/Default.png"));
    // The side file used while writing must not be left behind.
    EXPECT_FALSE(ovtest::pathExists(dest + "/Default.png.tmp"));
}

TEST(FolderRules, ALinkAtTheSidePathIsRemovedNotFollowed) {
    ovtest::TempDir tmp;
    const std::string outside = tmp / "outside.txt";
    ovtest::writeText(outside, "keep");
    const std::string target = tmp / "file.bin";
    if (!ovtest::makeSymlink(outside, target + ".tmp")) GTEST_SKIP() << "no symbolic links here";
    const uint8_t bytes[] = {1, 2, 3};
    // replaceWithBytes writes through target + ".tmp", where the link sits. The file outside must
    // still read "keep" afterwards, and the link must be gone.
    EXPECT_TRUE(ov::replaceWithBytes(target, bytes, sizeof bytes));
    EXPECT_EQ(ovtest::readText(outside), "keep");
    EXPECT_EQ(ovtest::readBytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(ovtest::pathExists(target + ".tmp"));
}

}  // namespace
