// The assets folder helpers: completeness, size and removal.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/import.h"
#include "import/import_internal.h"
#include "import/manifest.h"
#include "log_capture.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;

using ovtest::pathExists;

// Creates the folder and writes every manifest file with the five bytes "12345". A filled folder
// therefore holds 47 files of 5 bytes each.
void fill(const std::string& folder) {
    ov::makeDirs(folder);
    for (const ov::ManifestEntry& row : ov::kManifest) ovtest::writeText(folder + "/" + std::string(row.name), "12345");
}

// The missing list is appended to, not cleared: an absent folder adds all 47 manifest names after
// the existing entry, from "Default.png" to "orvanta". A folder under a file's name counts as
// missing.
TEST(AssetsFolder, CompleteOnlyWithAllRegularFiles) {
    ovtest::TempDir tmp;
    std::vector<std::string> missing = {"already listed"};
    EXPECT_FALSE(ov::assetsComplete(tmp / "absent", &missing));
    ASSERT_EQ(missing.size(), 48u);
    EXPECT_EQ(missing[0], "already listed");
    EXPECT_EQ(missing[1], "Default.png");
    EXPECT_EQ(missing[47], "orvanta");

    fill(tmp / "assets");
    EXPECT_TRUE(ov::assetsComplete(tmp / "assets"));
    fs::remove(tmp / "assets/hane.png");
    ov::makeDirs(tmp / "assets/hane.png");
    missing.clear();
    EXPECT_FALSE(ov::assetsComplete(tmp / "assets", &missing));
    EXPECT_EQ(missing, std::vector<std::string>{"hane.png"});
}

TEST(AssetsFolder, AnInterruptedSwapIsPutRight) {
    // What lies at assets, assets.old and assets.tmp, and what ends at assets:
    // "" nothing, "full" all 47 files (in staging with the mark the import
    // writes last), "part" some, "foreign" all and a file of the user's;
    // in staging only: "cut" all 47 and the mark, with one file cut short
    // after it (a power cut), "unmarked" all 47 without the mark (a kill
    // while the last file was written).
    struct Case {
        // The contents of assets, assets.old and assets.tmp, in the vocabulary described above.
        const char *name, *dest, *old, *staged;
        // The value `restoreInterruptedImport` is expected to return.
        bool restored;
        const char* endsFrom;  // whose files end at assets
        bool toldToImport;     // the user is told to import again
    } const cases[] = {
        {"killed between the moves", "", "full", "full", true, "old", false},
        {"killed before the first import's move", "", "", "full", true, "tmp", false},
        {"a staging cut short", "", "full", "part", true, "old", false},
        {"nothing complete", "", "part", "part", false, "", true},
        {"a user's folder beside", "", "foreign", "", false, "", false},
        {"the folder is there", "full", "full", "full", false, "dest", false},
        {"the first import's staging with a file cut short", "", "", "cut", false, "", true},
        {"the first import's staging without its mark", "", "", "unmarked", false, "", true},
        {"a staging with a file cut short beside the previous import", "", "full", "cut", true, "old", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        // Every file `put` writes holds the folder's own tag ("dest", "old" or "tmp"), so reading
        // any file afterwards shows which folder ended at assets. "part" stops before the sixth
        // manifest entry. The staging mark is written only for "full" or "cut", and "cut" then
        // shortens title.png to one byte so the mark's sizes no longer match.
        auto put = [](const std::string& folder, const std::string& what, const std::string& mark, bool staging) {
            if (what.empty()) return;
            ov::makeDirs(folder);
            std::vector<ov::StagedFile> written;
            for (const ov::ManifestEntry& row : ov::kManifest) {
                if (what == "part" && row.name == ov::kManifest[5].name) break;
                ovtest::writeText(folder + "/" + std::string(row.name), mark);
                written.push_back({std::string(row.name), mark.size()});
            }
            if (what == "foreign") ovtest::writeText(folder + "/notes.txt", "mine");
            if (staging && (what == "full" || what == "cut")) {
                ASSERT_TRUE(ov::writeStagedMark(folder, written));
            }
            if (what == "cut") ovtest::writeText(folder + "/title.png", mark.substr(0, 1));
        };
        put(dest, k.dest, "dest", false);
        put(dest + ".old", k.old, "old", false);
        put(dest + ".tmp", k.staged, "tmp", true);
        std::string problem;
        EXPECT_EQ(ov::restoreInterruptedImport(dest + "/", &problem), k.restored);
        // An empty `endsFrom` means no assets folder may be left at all.
        if (*k.endsFrom) {
            EXPECT_TRUE(ov::assetsComplete(dest));
            EXPECT_EQ(ovtest::readText(dest + "/Icon.png"), k.endsFrom);
            EXPECT_EQ(ovtest::readText(dest + "/title.png"), k.endsFrom);
            EXPECT_FALSE(pathExists(dest + "/" + ov::kStagedMarkName)) << "the mark goes once the folder is in place";
        } else {
            EXPECT_FALSE(pathExists(dest));
        }
        // When the user is told to import again, the message text is exact, and the staging folder
        // stays in place.
        if (k.toldToImport) {
            EXPECT_EQ(problem, "An import into " + dest + " was interrupted before all its files were written, so "
                               "they were not used. Import the game files from your copy again.");
            EXPECT_TRUE(pathExists(dest + ".tmp")) << "left out of the way for the next import to clear";
        } else {
            EXPECT_EQ(problem, "");
        }
    }
}

// The mark lies in a folder anyone can write to: only a mark as the import
// writes it, with every size right, vouches for the staging folder.
TEST(AssetsFolder, AStagingMarkCountsOnlyAsTheImportWritesIt) {
    std::string valid;
    // A whole mark has one line per manifest entry, "5 <name>", matching the 5-byte files that
    // `fill` writes.
    for (const ov::ManifestEntry& row : ov::kManifest) valid += "5 " + std::string(row.name) + "\n";
    // Each bad case changes the valid text: the first size becomes 4 or thirty nines, the first
    // line loses its size, the first line is dropped, the last newline is cut, or 70000 extra
    // characters are added.
    const struct {
        const char* name;
        std::string mark;  // "<folder>" puts a folder in the mark's place
        bool whole;
    } cases[] = {
        {"as written", valid, true},
        {"the last line cut short", valid.substr(0, valid.size() - 1), false},
        {"one file left out", valid.substr(valid.find('\n') + 1), false},
        {"one size wrong", "4" + valid.substr(1), false},
        {"a size beyond any number", std::string(30, '9') + valid.substr(1), false},
        {"no size", " " + valid.substr(2), false},
        {"far too long", valid + std::string(70000, 'x') + "\n", false},
        {"a folder in its place", "<folder>", false},
        {"no mark", "", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ovtest::TempDir tmp;
        const std::string staged = tmp / "assets.tmp";
        fill(staged);
        const std::string mark = staged + "/" + ov::kStagedMarkName;
        // A directory at the mark's path must not count as a mark.
        if (k.mark == "<folder>") ov::makeDirs(mark);
        else if (!k.mark.empty()) ovtest::writeText(mark, k.mark);
        EXPECT_EQ(ov::stagingIsWhole(staged, ov::kManifest), k.whole);
    }
}

// Only manifest files are summed: an absent or empty folder gives 0, and extra.bin is ignored, so
// the total is 47 × 5 = 235.
TEST(AssetsFolder, SizeAddsTheManifestFilesOnly) {
    ovtest::TempDir tmp;
    EXPECT_EQ(ov::importedSize(tmp / "absent"), 0u);
    ov::makeDirs(tmp / "empty");
    EXPECT_EQ(ov::importedSize(tmp / "empty"), 0u);
    fill(tmp / "assets");
    ovtest::writeText(tmp / "assets/extra.bin", "not counted");
    EXPECT_EQ(ov::importedSize(tmp / "assets"), 47u * 5u);
}

// With a trailing slash on the path, the manifest files and the .tmp and .old siblings go, while
// the user's file and the folder holding it stay. The one log line names the folder without the
// slash.
TEST(AssetsFolder, RemoveKeepsOtherFilesAndTheFolderThatHoldsThem) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    fill(dest);
    ovtest::writeText(dest + "/mine.txt", "keep");
    fill(dest + ".tmp");
    fill(dest + ".old");
    ovtest::LogCapture log;
    EXPECT_TRUE(ov::removeImported(dest + "/"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"import: removed imported files from " + dest});
    EXPECT_EQ(ovtest::readText(dest + "/mine.txt"), "keep");
    EXPECT_FALSE(pathExists(dest + "/Default.png"));
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    EXPECT_FALSE(pathExists(dest + ".old"));
}

// A folder left empty is removed. A folder that never existed counts as success with nothing
// logged, and an empty path fails.
TEST(AssetsFolder, RemoveDeletesAnEmptiedFolder) {
    ovtest::TempDir tmp;
    fill(tmp / "assets");
    EXPECT_TRUE(ov::removeImported(tmp / "assets"));
    EXPECT_FALSE(pathExists(tmp / "assets"));
    ovtest::LogCapture log;
    EXPECT_TRUE(ov::removeImported(tmp / "never-made"));
    EXPECT_FALSE(ov::removeImported(""));
    EXPECT_TRUE(log.lines().empty()) << "nothing to remove, nothing logged";
}

// A non-empty directory under a game file's name survives, so the call reports false, and the log
// line is written once, with the "(some could not be deleted)" suffix. An .old folder holding only
// a user's file is left alone.
TEST(AssetsFolder, RemoveReportsWhatCouldNotBeDeletedAndSparesForeignSideFolders) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    fill(dest);
    fs::remove(dest + "/panel.png");
    ov::makeDirs(dest + "/panel.png");
    ovtest::writeText(dest + "/panel.png/inside", "x");  // a full folder under a game file's name
    ov::makeDirs(dest + ".old");
    ovtest::writeText(dest + ".old/holiday.jpg", "precious");
    ovtest::LogCapture log;
    EXPECT_FALSE(ov::removeImported(dest));
    EXPECT_EQ(log.count("import: removed imported files from "), 1);
    EXPECT_TRUE(log.contains("import: removed imported files from " + dest + " (some could not be deleted)"));
    EXPECT_TRUE(pathExists(dest + "/panel.png/inside"));
    EXPECT_FALSE(pathExists(dest + "/Icon.png"));
    EXPECT_EQ(ovtest::readText(dest + ".old/holiday.jpg"), "precious");
}

}  // namespace
