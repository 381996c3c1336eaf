/*
 * Tests for the runtime's folder, file, log, URL and view functions. The folder tests set
 * process-wide state (the documents folder, ios::g_override and ios::g_assets) and put it back to
 * empty at the end, so later tests in the same process start from nothing. The file tests use a
 * TempDir and a replaceable rename hook to show that a save either lands whole or leaves the old
 * file as it was. The log and URL tests read back what was logged through LogCapture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ios/foundation.h"
#include "log_capture.h"
#include "support/atomic_file.h"
#include "support/fileio.h"
#include "testkit.h"

using ovtest::TempDir;

namespace {

// One row of the root table: what goes into the setter, and the exact string it must then hold.
struct RootCase {
    const char* in;
    const char* stored;
};

TEST(FoundationFolders, RootsGetOneSlashUnlessTheyEndInASeparatorOrAreEmpty) {
    // "C:/data/Documents" and "docs" each gain one '/'. Roots already ending in '/' or '\\' are
    // kept as given. The empty root stays empty rather than becoming "/".
    const RootCase cases[] = {
        {"C:/data/Documents", "C:/data/Documents/"},
        {"/home/u/docs/", "/home/u/docs/"},
        {"C:\\data\\Documents\\", "C:\\data\\Documents\\"},
        {"docs", "docs/"},
        {"", ""},
    };
    // Each row goes through both setters. The override is read straight from ios::g_override,
    // which shows both setters share the same normalisation.
    for (const auto& c : cases) {
        ios::setDocumentsDir(c.in);
        EXPECT_EQ(ios::documentsDir(), c.stored) << c.in;
        ios::setOverrideDir(c.in);
        EXPECT_EQ(ios::g_override, c.stored) << c.in;
    }
    // Leaves the override empty whatever order the table is in, since the global outlives this
    // test.
    ios::setOverrideDir("");
}

TEST(FoundationFolders, OverrideFolderWinsOnlyForFilesItHolds) {
    TempDir dir;
    ov::makeDirs(dir / "assets");
    ov::makeDirs(dir / "override");
    ovtest::writeText(dir / "override/title.png", "mine");
    ovtest::writeText(dir / "override/oa_SE_OKhit.caf", "mine");
    // g_assets is assigned directly rather than through a setter, so it carries its own trailing
    // slash.
    ios::g_assets = dir / "assets/";
    ios::setOverrideDir(dir / "override");

    EXPECT_EQ(ios::assetPath("title.png"), dir / "override/title.png");
    // No file exists under assets, yet its path is still returned, so only the override side is
    // checked for existence.
    EXPECT_EQ(ios::assetPath("font.png"), dir / "assets/font.png");
    // NSBundle_pathForResource joins name and type with a dot and resolves them the same way as
    // assetPath.
    EXPECT_EQ(NSBundle_pathForResource("oa_SE_OKhit", "caf"), dir / "override/oa_SE_OKhit.caf");
    EXPECT_EQ(NSBundle_pathForResource("oa_SE_NGhit", "caf"), dir / "assets/oa_SE_NGhit.caf");

    // A folder of that name in the override folder is not a file to use.
    ov::makeDirs(dir / "override/panel.png");
    EXPECT_EQ(ios::assetPath("panel.png"), dir / "assets/panel.png");

    ios::setOverrideDir("");
    // With the override cleared, even a file the override folder holds resolves to assets.
    EXPECT_EQ(ios::assetPath("title.png"), dir / "assets/title.png");
    ios::g_assets.clear();
}

TEST(FoundationFolders, DocumentsPathAppendsTheName) {
    // Given without a trailing slash, the setter adds one, so the joined path has exactly one
    // separator.
    ios::setDocumentsDir("/data/Documents");
    EXPECT_EQ(NSDocuments_path("orvanta102.dat"), "/data/Documents/orvanta102.dat");
    ios::setDocumentsDir("");
}

TEST(FoundationFiles, WriteCreatesAndReplaces) {
    TempDir dir;
    const std::string path = dir / "orvanta102.dat";
    const std::string first(676, 'a'), second(676, 'b');
    ASSERT_TRUE(NSData_writeToFile(path, first.data(), first.size()));
    EXPECT_EQ(ovtest::readText(path), first);
    ASSERT_TRUE(NSData_writeToFile(path, second.data(), second.size()));
    EXPECT_EQ(ovtest::readText(path), second);
    // The write goes through "<path>.tmp", and no such file may be left behind after a successful
    // replace.
    EXPECT_FALSE(ov::fileExists(path + ".tmp"));
}

// Has the replace hook's signature. Returning false makes the final replace step fail.
bool failingReplace(const std::string&, const std::string&) { return false; }

TEST(FoundationFiles, FailedReplaceKeepsTheOldFile) {
    // The old save must survive a replace that fails (a virus scanner holding
    // the file, Windows refusing to rename over it): it is never deleted first.
    TempDir dir;
    const std::string path = dir / "orvanta102.dat";
    ovtest::writeText(path, "old save");
    ov::setReplaceFnForTests(&failingReplace);
    const std::string fresh = "new save";
    EXPECT_FALSE(NSData_writeToFile(path, fresh.data(), fresh.size()));
    // Restored before the old file is read, so later tests get the default replace again.
    ov::setReplaceFnForTests(nullptr);
    EXPECT_EQ(ovtest::readText(path), "old save");
}

TEST(FoundationFiles, UnwritableTemporaryFileKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir / "orvanta102.dat";
    ovtest::writeText(path, "old save");
    ov::makeDirs(path + ".tmp");  // a folder where the temporary file would go
    const std::string fresh = "new save";
    // The temporary file cannot be created, so the write fails before any replace is attempted.
    EXPECT_FALSE(NSData_writeToFile(path, fresh.data(), fresh.size()));
    EXPECT_EQ(ovtest::readText(path), "old save");
}

TEST(FoundationFiles, ReadCopiesWhatTheFileHolds) {
    TempDir dir;
    std::vector<uint8_t> hundred(100);
    // Byte i holds i + 1, giving values 1 to 100 that are easy to locate in the buffer.
    for (size_t i = 0; i < hundred.size(); ++i) hundred[i] = uint8_t(i + 1);
    ovtest::writeBytes(dir / "short.dat", hundred);

    std::vector<uint8_t> buffer(676, 0xEE);
    ASSERT_TRUE(NSData_readFile(dir / "short.dat", buffer.data(), buffer.size()));
    EXPECT_TRUE(std::equal(hundred.begin(), hundred.end(), buffer.begin()));
    // The remaining 576 bytes still hold 0xEE, so a short file neither zero-fills the buffer nor
    // counts as a failure.
    for (size_t i = 100; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;

    // A smaller buffer gets only what fits.
    std::vector<uint8_t> small(10, 0);
    ASSERT_TRUE(NSData_readFile(dir / "short.dat", small.data(), small.size()));
    // small[9] == 10 shows that the first 10 bytes of the file were copied.
    EXPECT_EQ(small[9], 10);

    std::vector<uint8_t> untouched(676, 0x55);
    EXPECT_FALSE(NSData_readFile(dir / "missing.dat", untouched.data(), untouched.size()));
    // A missing file returns false and writes none of the 676 bytes.
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x55), 676);
}

TEST(FoundationLog, LongMessagesAreCutTo1023Characters) {
    ovtest::LogCapture log;
    const std::string text(2000, 'x');
    NSLog("%s", text.c_str());
    NSLog("pause %d", 3);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // 2000 characters are cut to 1023 after the prefix is added. The next message is logged whole,
    // so nothing from the cut carries over.
    EXPECT_EQ(lines[0], "orvanta: " + std::string(1023, 'x'));
    EXPECT_EQ(lines[1], "orvanta: pause 3");
}

std::string g_seenUrl;
// Records the URL it is handed. Returning true reports the URL as handled.
bool acceptingHook(const char* url) {
    g_seenUrl = url;
    return true;
}

TEST(FoundationUrl, HookThatAcceptsTheUrlOpensNothing) {
    ovtest::LogCapture log;
    ios_setOpenURLHook(&acceptingHook);
    EXPECT_TRUE(UIApplication_openURL("http://example.invalid/orvanta"));
    ios_setOpenURLHook(nullptr);
    EXPECT_EQ(g_seenUrl, "http://example.invalid/orvanta");
    // The openURL log line is written even when the hook handles the URL.
    EXPECT_TRUE(log.contains("orvanta: openURL http://example.invalid/orvanta"));
}

TEST(FoundationView, LayerBoundsAreThePortraitScreen) {
    // With a null view the bounds are still the 320 x 480 portrait screen at origin 0,0.
    CGRect r = EAGLView_layerBounds(nullptr);
    EXPECT_EQ(r.origin.x, 0.0f);
    EXPECT_EQ(r.origin.y, 0.0f);
    EXPECT_EQ(r.size.width, 320.0f);
    EXPECT_EQ(r.size.height, 480.0f);
}

}  // namespace
