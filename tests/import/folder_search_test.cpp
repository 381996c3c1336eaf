// The recursive folder search and the ranking: depth limits, skipped folders,
// links, the visit cap, sorted order and ties.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/scan_internal.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

std::string mini() { return ovtest::standinDir() + "search/mini.ipa"; }
std::string miniOther() { return ovtest::standinDir() + "search/mini-other.ipa"; }

using ovtest::putFile;
using ovtest::relativeTo;

TEST(FolderSearch, DepthLimits) {
    ovtest::TempDir tmp;
    putFile(mini(), tmp / "sel/a/b/c/three.ipa");    // files three levels below are examined
    putFile(mini(), tmp / "sel/a/b/c/d/four.ipa");   // four levels below are not
    ovtest::makeAppFolder(tmp / "sel/a/b/c/Deep.app", "com.quillfen.orvanta");  // listed, so found
    ovtest::makeAppFolder(tmp / "sel/a/b/c/Outer.app/Inner.app", "com.quillfen.orvanta");
    ovtest::makeAppFolder(tmp / "sel/a/b/c/d/TooDeep.app", "com.quillfen.orvanta");
    ovtest::makeAppFolder(tmp / "sel/App.app/Nested.app", "com.quillfen.orvanta");  // never searched inside
    ovtest::writeText(tmp / "sel/App.app/Info.plist", ovtest::infoPlistXml({{"CFBundleIdentifier", "x.y"}}));

    ov::ScanState state;
    ov::scanDir(tmp / "sel", 0, state);
    std::vector<std::string> found;
    for (const ov::Candidate& c : state.found) found.push_back(c.path);
    EXPECT_EQ(relativeTo(found, tmp.path()),
              (std::vector<std::string>{"sel/App.app", "sel/a/b/c/Deep.app", "sel/a/b/c/Outer.app/Inner.app",
                                        "sel/a/b/c/three.ipa"}));
}

TEST(FolderSearch, SkippedFoldersLinksAndBrokenArchives) {
    ovtest::TempDir tmp;
    for (const char* dir : {".hidden", "$Recycle.Bin", "AppData", "WINDOWS", "Program Files", "program files (x86)",
                            "node_modules", "System Volume Information"})
        putFile(mini(), tmp / "sel/" + dir + "/x.ipa");
    putFile(mini(), tmp / "elsewhere/linked.ipa");
    ovtest::writeText(tmp / "sel/broken.ipa", "not a zip");
    putFile(ovtest::standinDir() + "search/noapp.zip", tmp / "sel/noapp.zip");
    const bool linked = ovtest::makeSymlink(tmp / "elsewhere", tmp / "sel/link") &&
                        ovtest::makeSymlink(tmp / "elsewhere/linked.ipa", tmp / "sel/link.ipa");

    ov::ScanState state;
    ov::scanDir(tmp / "sel", 0, state);
    EXPECT_TRUE(state.found.empty());
    EXPECT_EQ(state.archives, std::vector<std::string>{"noapp.zip"});
    if (!linked) GTEST_SKIP() << "no symbolic links here";
}

TEST(FolderSearch, VisitCapBoundsTheWork) {
    ovtest::TempDir tmp;
    for (const char* n : {"a.ipa", "b.ipa", "c.ipa"}) putFile(mini(), tmp / "sel/" + n);
    putFile(mini(), tmp / "nested/sub/d.ipa");

    ov::ScanState full;
    ov::scanDir(tmp / "sel", 0, full);
    EXPECT_EQ(full.found.size(), 3u);
    EXPECT_EQ(full.visited, 1 + 3);  // the folder entered, three entries listed

    ov::ScanState capped;
    capped.visited = ov::kScanVisitCap - 2;  // room for the folder and one entry
    ov::scanDir(tmp / "sel", 0, capped);
    EXPECT_EQ(capped.found.size(), 2u) << "the entry that passes the cap is still examined, nothing after it";

    ov::ScanState spent;
    spent.visited = ov::kScanVisitCap - 2;  // the folder and its one entry fit; the subfolder does not
    ov::scanDir(tmp / "nested", 0, spent);
    EXPECT_TRUE(spent.found.empty());
    EXPECT_EQ(spent.visited, ov::kScanVisitCap + 1);
}

// The link comes from the fixture generator, as a test program cannot always
// make one (wine, or Windows without the right to); where the standard
// library does not report links as such, the searches must still see them.
TEST(FolderSearch, LinkedFoldersAreNotFollowed) {
    const std::string sel = ovtest::standinDir() + "links/sel";
    if (!ovtest::pathExists(sel + "/orvanta-linked")) GTEST_SKIP() << "no folder links here";
    ASSERT_EQ(ov::scanForDumps(sel + "/orvanta-linked").size(), 1u) << "selected itself, the link leads to a copy";

    ov::ScanState state;
    ov::scanDir(sel, 0, state);
    EXPECT_TRUE(state.found.empty());

    // The automatic search lists a root's children named like the game once more.
    ov::SearchPlaces places;
    places.currentFolder = [] { return std::string(); };
    places.userFolders = [] { return std::vector<std::string>{ovtest::standinDir() + "links/sel"}; };
    EXPECT_TRUE(ov::autoDetectDumpsIn("", "", places).empty());
}

TEST(FolderSearch, RankingPrefersTheGameThenItsNameThenArchives) {
    ovtest::TempDir tmp;
    putFile(mini(), tmp / "sel/Orvanta.ipa");          // 100 + 10 + 1
    putFile(mini(), tmp / "sel/b.ipa");                // 100 + 1
    putFile(mini(), tmp / "sel/a/z.ipa");              // 100 + 1, found before b.ipa
    ovtest::makeAppFolder(tmp / "sel/c/Game.app", "com.quillfen.orvanta");  // 100
    putFile(miniOther(), tmp / "sel/orvanta-other.ipa");                         // 10 + 1
    putFile(miniOther(), tmp / "sel/other.ipa");                                 // 1
    ovtest::makeAppFolder(tmp / "sel/d/Other.app", "com.example.other");     // 0

    const ov::ScanResult r = ov::scanImpl(tmp / "sel");
    std::vector<std::string> paths;
    std::vector<int32_t> scores;
    for (const ov::Candidate& c : r.candidates) {
        paths.push_back(c.path);
        scores.push_back(c.score);
    }
    EXPECT_EQ(relativeTo(paths, tmp / "sel/"),
              (std::vector<std::string>{"Orvanta.ipa", "a/z.ipa", "b.ipa", "c/Game.app", "orvanta-other.ipa",
                                        "other.ipa", "d/Other.app"}));
    EXPECT_EQ(scores, (std::vector<int32_t>{111, 101, 101, 100, 11, 1, 0}));
    EXPECT_EQ(relativeTo(ov::scanForDumps(tmp / "sel"), tmp / "sel/"), relativeTo(paths, tmp / "sel/"));
}

TEST(FolderSearch, EntriesAreExaminedInCodeValueOrder) {
    ovtest::TempDir tmp;
    for (const char* n : {"b.ipa", "Z.ipa", "a.ipa", "C.ipa"}) putFile(mini(), tmp / "sel/" + n);
    ov::ScanState state;
    ov::scanDir(tmp / "sel", 0, state);
    std::vector<std::string> found;
    for (const ov::Candidate& c : state.found) found.push_back(c.path);
    EXPECT_EQ(relativeTo(found, tmp / "sel/"), (std::vector<std::string>{"C.ipa", "Z.ipa", "a.ipa", "b.ipa"}));
}

}  // namespace
