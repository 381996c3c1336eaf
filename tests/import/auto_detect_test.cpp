// The launcher's automatic search and the game program's own search, over
// temporary folders only: the current folder and the user's folders come
// from a seam, so the real home is never searched.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/scan_internal.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

std::string mini() { return ovtest::standinDir() + "search/mini.ipa"; }

void put(const std::string& archive, const std::string& to) {
    ov::makeDirs(std::filesystem::path(to).parent_path().string());
    ovtest::writeBytes(to, ovtest::readBytes(archive));
}

// Paths below `base` with '/' between their parts: the search joins the
// system's own separators ('\\' on Windows) onto the folders it is given.
std::vector<std::string> relative(const std::vector<std::string>& paths, const std::string& base) {
    auto slashes = [](std::string s) {
        for (char& c : s)
            if (c == '\\') c = '/';
        return s;
    };
    const std::string b = slashes(base);
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        const std::string p = slashes(path);
        out.push_back(p.rfind(b, 0) == 0 ? p.substr(b.size()) : p);
    }
    return out;
}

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
    put(mini(), start + "game1.ipa");
    put(ovtest::standinDir() + "search/mini-other.ipa", start + "other.ipa");  // not the game: left out
    ovtest::makeAppFolder(tmp / "p1/p2/p3/Orvanta-extracted/Payload/orvanta.app", "com.quillfen.orvanta");
    put(mini(), tmp / "p1/p2/p3/far/x/y/deep.ipa");  // too deep below every root
    put(mini(), tmp / "dl/Orvanta.ipa");
    put(mini(), tmp / "dl/sub/x.ipa");
    put(mini(), tmp / "dl/sub/a/too-deep.ipa");
    put(mini(), tmp / "remember.ipa");

    gCurrent = tmp / "p1/p2/p3/../p3/bin";  // the program folder again, spelt differently
    gUserFolders = {tmp / "dl", "", tmp / "docs-missing"};
    const std::vector<std::string> found = ov::autoDetectDumpsIn(start, tmp / "remember.ipa", testPlaces());
    EXPECT_EQ(relative(found, tmp.path()),
              (std::vector<std::string>{"remember.ipa", "p1/p2/p3/bin/game1.ipa",
                                        "p1/p2/p3/Orvanta-extracted/Payload/orvanta.app", "dl/Orvanta.ipa",
                                        "dl/sub/x.ipa"}));
}

TEST(AutoDetect, MissingRememberedAndEmptyPlacesFindNothing) {
    ovtest::TempDir tmp;
    gCurrent.clear();
    gUserFolders.clear();
    EXPECT_TRUE(ov::autoDetectDumpsIn("", tmp / "gone.ipa", testPlaces()).empty());
    // Four levels deep, so no root lies outside the temporary folder.
    ov::makeDirs(tmp / "a/b/c/empty");
    put(mini(), tmp / "a/b/c/empty/../../../../beside.ipa");  // one level above the last root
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
    EXPECT_EQ(relative(found, tmp.path()),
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
    EXPECT_EQ(relative(ov::findDumpsIn(tmp / "hint", "", testPlaces()), tmp.path()),
              std::vector<std::string>{"hint/Payload/orvanta.app"});
    EXPECT_EQ(relative(ov::findDumpsIn(tmp / "My.app", "", testPlaces()), tmp.path()),
              std::vector<std::string>{"My.app"});
    EXPECT_TRUE(ov::findDumpsIn(tmp / "nothing.ipa", "", testPlaces()).empty());
}

}  // namespace
