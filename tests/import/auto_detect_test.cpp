// The launcher's automatic search and the game program's own search, over
// temporary folders only: the current folder and the user's folders come
// from a seam, so the real home is never searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "import/scan_internal.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

std::string mini() { return ovtest::standinDir() + "search/mini.ipa"; }

using ovtest::putFile;
using ovtest::relativeTo;

// What the seam answers; set by each test before it searches.
std::string gCurrent;
std::vector<std::string> gUserFolders;
ov::SearchPlaces testPlaces() {
    ov::SearchPlaces p;
    p.currentFolder = [] { return gCurrent; };
    p.userFolders = [] { return gUserFolders; };
    return p;
}

TEST(AutoDetect, RememberedFirstThenEachRootRankedWithoutDuplicates) {
    ovtest::TempDir tmp;
    const std::string start = tmp / "p1/p2/p3/bin/";
    putFile(mini(), start + "game1.ipa");
    putFile(ovtest::standinDir() + "search/mini-other.ipa", start + "other.ipa");  // not the game: left out
    ovtest::makeAppFolder(tmp / "p1/p2/p3/Orvanta-extracted/Payload/orvanta.app", "com.quillfen.orvanta");
    putFile(mini(), tmp / "p1/p2/p3/far/x/y/deep.ipa");  // too deep below every root
    putFile(mini(), tmp / "dl/Orvanta.ipa");
    putFile(mini(), tmp / "dl/sub/x.ipa");
    putFile(mini(), tmp / "dl/sub/a/too-deep.ipa");
    putFile(mini(), tmp / "remember.ipa");

    gCurrent = tmp / "p1/p2/p3/../p3/bin";  // the program folder again, spelt differently
    gUserFolders = {tmp / "dl", "", tmp / "docs-missing"};
    const std::vector<std::string> found = ov::autoDetectDumpsIn(start, tmp / "remember.ipa", testPlaces());
    EXPECT_EQ(relativeTo(found, tmp.path()),
              (std::vector<std::string>{"remember.ipa", "p1/p2/p3/bin/game1.ipa",
                                        "p1/p2/p3/Orvanta-extracted/Payload/orvanta.app", "dl/Orvanta.ipa",
                                        "dl/sub/x.ipa"}));
}

// The roots overlap (the program folder, its parents, the current folder and
// the user's folders reach the same copies): each copy's Info.plist is read
// once in a search, however many roots reach it.
TEST(AutoDetect, EachInfoPlistIsReadOncePerSearch) {
    ovtest::TempDir tmp;
    const std::string start = tmp / "p1/p2/a/b/";  // four levels up stay inside
    putFile(mini(), start + "game1.ipa");
    putFile(mini(), tmp / "p1/p2/a/game2.ipa");
    putFile(ovtest::standinDir() + "search/mini-other.ipa", tmp / "p1/p2/a/other.ipa");
    static std::vector<std::string> reads;
    reads.clear();
    ov::scan_seam::setInfoReadObserver([](const std::string& path) { reads.push_back(path); });
    gCurrent = start;
    gUserFolders = {tmp / "p1/p2/a", start, tmp / "p1/p2/a/b/../b"};
    const std::vector<std::string> found = ov::autoDetectDumpsIn(start, start + "game1.ipa", testPlaces());
    ov::scan_seam::setInfoReadObserver(nullptr);
    EXPECT_EQ(relativeTo(found, tmp.path()), (std::vector<std::string>{"p1/p2/a/b/game1.ipa", "p1/p2/a/game2.ipa"}));
    std::vector<std::string> keys;
    for (const std::string& r : reads) keys.push_back(ov::candidateKey(r));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "an Info.plist was read twice";
    EXPECT_EQ(keys.size(), 3u);  // the two copies of the game and the other app
}

TEST(AutoDetect, DepthBelowARootAndBelowItsMatchingChildren) {
    struct Case { const char* where; bool found; };
    const Case cases[] = {
        {"a.ipa", true},                                // the root itself
        {"sub/b.ipa", true},                            // one level down
        {"sub/deeper/c.ipa", false},                    // two levels down an ordinary child
        {"orvanta stuff/x/y/d.ipa", true},              // two levels below a child named like the game
        {"orvanta stuff/x/y/z/e.ipa", false},           // three levels below it
        {"Payload/x/y/f.ipa", true},                    // "payload", any letter case
        {"EXTRACTED/x/y/g.ipa", true},                  // "extracted", any letter case
        {"payloads/x/h.ipa", false},                    // only equal names count for these two
        {"my-extracted-files/x/i.ipa", false},
    };
    ovtest::TempDir tmp;
    const std::string root = tmp / "root/";
    std::vector<std::string> want;
    for (const Case& c : cases) {
        putFile(mini(), root + c.where);
        if (c.found) want.push_back(c.where);
    }
    // A link to a folder named like the game is never followed (where the
    // system makes links at all).
    putFile(mini(), tmp / "elsewhere/x/k.ipa");
    ovtest::makeSymlink(tmp / "elsewhere", root + "orvanta-link");

    gCurrent.clear();
    gUserFolders = {tmp / "root"};
    std::vector<std::string> found = relativeTo(ov::autoDetectDumpsIn("", "", testPlaces()), root);
    // Equal scores keep the order found, and children named like the game come
    // in the file system's own listing order: compare as sets.
    std::sort(found.begin(), found.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(found, want);
}

TEST(AutoDetect, MissingRememberedAndEmptyPlacesFindNothing) {
    ovtest::TempDir tmp;
    gCurrent.clear();
    gUserFolders.clear();
    EXPECT_TRUE(ov::autoDetectDumpsIn("", tmp / "gone.ipa", testPlaces()).empty());
    // Four levels deep, so no root lies outside the temporary folder.
    ov::makeDirs(tmp / "a/b/c/empty");
    putFile(mini(), tmp / "a/b/c/empty/../../../../beside.ipa");  // one level above the last root
    EXPECT_TRUE(ov::autoDetectDumpsIn(tmp / "a/b/c/empty", "", testPlaces()).empty());
}

TEST(AutoDetect, FolderAndParentsStopAtFourOrAtTheTop) {
    EXPECT_EQ(ov::folderAndParents("/a/b/c/d/e/"), (std::vector<std::string>{"/a/b/c/d/e", "/a/b/c/d", "/a/b/c", "/a/b"}));
    EXPECT_EQ(ov::folderAndParents("/a"), (std::vector<std::string>{"/a", "/"}));
    EXPECT_EQ(ov::folderAndParents("rel/x"), (std::vector<std::string>{"rel/x", "rel"}));
    EXPECT_TRUE(ov::folderAndParents("").empty());
}

TEST(AutoDetect, KeysIgnoreCaseDotsAndTrailingSeparators) {
    ovtest::TempDir tmp;
    ov::makeDirs(tmp / "Folder/sub");
    EXPECT_EQ(ov::candidateKey(tmp / "Folder/sub/"), ov::candidateKey(tmp / "folder/../Folder/SUB"));
    EXPECT_EQ(ov::candidateKey(tmp / "Folder/not-there/x.ipa"), ov::candidateKey(tmp / "FOLDER/not-there/X.IPA"));
}

TEST(FindDumps, HintThenProgramFolderAndParentsThenCurrentFolder) {
    ovtest::TempDir tmp;
    ovtest::writeText(tmp / "broken.ipa", "damaged, but an .ipa by name");
    const std::string prog = tmp / "a/b/prog";
    ov::makeDirs(prog + "/extracted/Payload/orvanta.app");
    ovtest::writeText(prog + "/extracted/Payload/orvanta.app/title.png", "t");
    ov::makeDirs(prog + "/Payload/orvanta.app");  // no title.png: passed over
    ovtest::writeText(prog + "/Orvanta.IPA", "x");
    ovtest::writeText(prog + "/orvanta-notes.txt", "x");
    ovtest::writeText(tmp / "a/b/orvanta.ipa", "x");

    gCurrent = prog;
    const std::vector<std::string> found = ov::findDumpsIn(tmp / "broken.ipa", prog + "/", testPlaces());
    EXPECT_EQ(relativeTo(found, tmp.path()),
              (std::vector<std::string>{"broken.ipa", "a/b/prog/extracted/Payload/orvanta.app", "a/b/prog/Orvanta.IPA",
                                        "a/b/orvanta.ipa"}));
}

TEST(FindDumps, HintFolderIsProbedAndAppFolderTakenAsIs) {
    ovtest::TempDir tmp;
    ov::makeDirs(tmp / "hint/Payload/orvanta.app");
    ovtest::writeText(tmp / "hint/Payload/orvanta.app/title.png", "t");
    ov::makeDirs(tmp / "My.app");
    ovtest::writeText(tmp / "My.app/title.png", "t");
    gCurrent.clear();
    EXPECT_EQ(relativeTo(ov::findDumpsIn(tmp / "hint", "", testPlaces()), tmp.path()),
              std::vector<std::string>{"hint/Payload/orvanta.app"});
    EXPECT_EQ(relativeTo(ov::findDumpsIn(tmp / "My.app", "", testPlaces()), tmp.path()),
              std::vector<std::string>{"My.app"});
    EXPECT_TRUE(ov::findDumpsIn(tmp / "nothing.ipa", "", testPlaces()).empty());
}

}  // namespace
