/*
 * Tests the process-wide window that OVDATA maps game addresses into. The window holds a constant
 * table from 0x17BE0, then a segment area from 0x18000 that loadExecutableData fills from an
 * executable's data segment, and lookups outside the window return null and log. All tests in the
 * process share this one window, so a test sees any load an earlier test made, and loads copy into
 * the same storage. setKnownDigestForTests replaces the digest that a load is compared with, and
 * passing nullptr restores the product's own digest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "ios/data_window.h"
#include "import/manifest.h"
#include "ios/foundation.h"
#include "log_capture.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

std::string standin(const std::string& kind) { return ovtest::fixtureDir() + "ios_standin/" + kind + "/"; }
std::string appOf(const std::string& kind) { return standin(kind) + "orvanta.app/"; }

// memcpy reads the word in native order without needing the address to be aligned.
uint32_t wordAt(unsigned address) {
    uint32_t v;
    std::memcpy(&v, OVDATA(address), 4);
    return v;
}

float floatAt(unsigned address) {
    float f;
    std::memcpy(&f, OVDATA(address), 4);
    return f;
}

// The digest of the executable's data segment from the generator's manifest.
std::string manifestDigest(const std::string& kind) {
    // Each manifest line is a 64-character hex digest, two spaces, then the name. The digest is
    // the 64 characters before "  orvanta\n", and the result is empty when the line is not found
    // or too few characters come before it.
    std::string text = ovtest::readText(standin(kind) + "manifest.txt");
    size_t at = text.find("  orvanta\n");
    return at >= 64 ? text.substr(at - 64, 64) : std::string();
}

TEST(DataWindow, ConstantTableSitsAtTheStart) {
    EXPECT_EQ(floatAt(0x17BE0), 0.0f);
    EXPECT_EQ(floatAt(0x17BEC), 1.0f);
    EXPECT_EQ(floatAt(0x17C9C), 10.0f);  // the material's shininess
    EXPECT_EQ(floatAt(0x17CB0), 0.2f);
    EXPECT_EQ(wordAt(0x17CB0), 0x3E4CCCCDu);
    EXPECT_EQ(wordAt(0x17CC8), 0x3F4CCCCDu);
    EXPECT_EQ(floatAt(0x17D18), -160.0f);
    EXPECT_EQ(floatAt(0x17D40), 240.0f);
    // Quiet NaN is compared by its bits, since NaN never compares equal as a float.
    EXPECT_EQ(wordAt(0x17D54), 0x7FC00000u);
    EXPECT_EQ(wordAt(0x17D5C), 0x7FC00000u);
    EXPECT_EQ(floatAt(0x17D68), 0.0f);
    EXPECT_EQ(0, std::memcmp(OVDATA(0x17BE0), ios::kOvConst, ios::kOvConstSize));
    // The gap up to the data segment is zero.
    for (unsigned a = 0x17D6C; a < 0x18000; ++a) ASSERT_EQ(*static_cast<uint8_t*>(OVDATA(a)), 0) << a;
}

TEST(DataWindow, AddressesAtBothEnds) {
    ovtest::LogCapture log;
    uint8_t* base = ios::dataWindow();
    EXPECT_EQ(OVDATA(0x17BE0), base);
    // The window runs from 0x17BE0 to 0x2196F inclusive: 137583 - 97248 = 40335, so it is 40336
    // bytes.
    EXPECT_EQ(OVDATA(0x2196F), base + 40335);
    EXPECT_EQ(OVDATA(0x17BDF), nullptr);
    EXPECT_EQ(OVDATA(0x21970), nullptr);
    EXPECT_EQ(OVDATA(0), nullptr);
    EXPECT_EQ(OVDATA(0xFFFFFFFFu), nullptr);
    EXPECT_TRUE(log.contains("orvanta: OVDATA: address 0x17bdf out of range"));
    EXPECT_TRUE(log.contains("orvanta: OVDATA: address 0x21970 out of range"));
    // Each of the four lookups outside the range logs exactly once.
    EXPECT_EQ(log.count("out of range"), 4);
}

TEST(DataWindow, SegmentAreaIsZeroBeforeAnyLoad) {
    // The window is shared by the whole process, so any earlier load would make this zero check
    // meaningless.
    if (ios::executableDataLoaded()) GTEST_SKIP() << "another test in this process loaded data";
    for (unsigned a = 0x18000; a < 0x21970; a += 4) ASSERT_EQ(wordAt(a), 0u) << a;
}

TEST(DataWindow, ThinExecutableFillsTheSegmentAndPointersStay) {
    ovtest::LogCapture log;
    void* first = OVDATA(0x18000);
    void* last = OVDATA(0x2196F);
    ios::setAssetsDir(appOf("thin"));
    EXPECT_EQ(ios::g_assets, appOf("thin"));
    EXPECT_TRUE(ios::executableDataLoaded());
    // The pointers stay the same after a load, because loading copies into the storage that
    // already exists instead of moving it.
    EXPECT_EQ(OVDATA(0x18000), first);
    EXPECT_EQ(OVDATA(0x2196F), last);
    // The stand-in segment holds each word's own address.
    EXPECT_EQ(wordAt(0x18000), 0x18000u);
    EXPECT_EQ(wordAt(0x1C0A4), 0x1C0A4u);
    EXPECT_EQ(wordAt(0x2191C), 0x2191Cu);
    // The 80 bytes after the segment stay zero storage.
    for (unsigned a = 0x21920; a < 0x21970; a += 4) ASSERT_EQ(wordAt(a), 0u) << a;
    // The constant table is untouched.
    EXPECT_EQ(0, std::memcmp(OVDATA(0x17BE0), ios::kOvConst, ios::kOvConstSize));
    // g_assets is cleared so that later tests do not start with this folder set.
    ios::g_assets.clear();
}

TEST(DataWindow, FatExecutableUsesTheArmv6SliceAndReloadsInPlace) {
    void* p = OVDATA(0x18000);
    ASSERT_TRUE(ios::loadExecutableData(appOf("thin") + "orvanta"));
    // Loading the thin copy and then the fat one gives the same words. This shows the fat file's
    // ARMv6 slice was chosen and written over the thin copy's data.
    ASSERT_TRUE(ios::loadExecutableData(appOf("fat") + "orvanta"));
    // The ARMv7 slice, listed first, carries words with the top bit set.
    EXPECT_EQ(wordAt(0x18000), 0x18000u);
    EXPECT_EQ(wordAt(0x20000), 0x20000u);
    EXPECT_EQ(OVDATA(0x18000), p);
}

TEST(DataWindow, UnknownVersionIsLoggedAndUsed) {
    ovtest::LogCapture log;
    const std::string zeros(64, '0');
    // The override digest does not match the thin copy, so the load logs "unknown version" exactly
    // once and still fills the window.
    ios::detail::setKnownDigestForTests(zeros.c_str());
    EXPECT_TRUE(ios::loadExecutableData(appOf("thin") + "orvanta"));
    EXPECT_EQ(log.count("orvanta: game data: unknown version of the executable (data hash differs)"), 1);
    EXPECT_EQ(wordAt(0x18004), 0x18004u);

    log.clear();
    const std::string known = manifestDigest("fat");
    ASSERT_EQ(known.size(), 64u);
    ios::detail::setKnownDigestForTests(known.c_str());
    EXPECT_TRUE(ios::loadExecutableData(appOf("fat") + "orvanta"));
    EXPECT_FALSE(log.contains("unknown version"));
    // Passing nullptr drops the override, so later tests compare with the product's own digest
    // again.
    ios::detail::setKnownDigestForTests(nullptr);
}

TEST(DataWindow, WithoutAKnownDigestNoCopyIsCalledUnknown) {
    // The digest comes from the executable's row of the import's manifest; while
    // that row is empty there is nothing to compare with.
    ovtest::LogCapture log;
    // An empty override means there is no digest, which gives the "cannot verify" line instead of
    // "unknown version".
    ios::detail::setKnownDigestForTests("");
    EXPECT_TRUE(ios::loadExecutableData(appOf("thin") + "orvanta"));
    EXPECT_FALSE(log.contains("unknown version"));
    // It says what is true instead: this build cannot verify the copy.
    EXPECT_EQ(log.count("orvanta: game data: this build has no digest of the known version, so it cannot verify the "
                        "executable; using it as it is"),
              1);
    EXPECT_EQ(wordAt(0x18008), 0x18008u);

    // The product's own digest decides the same way.
    log.clear();
    ios::detail::setKnownDigestForTests(nullptr);
    const std::string product(ov::executableManifestEntry().sha256);
    EXPECT_EQ(ios::knownDataSegmentDigest(), product);
    EXPECT_TRUE(ios::loadExecutableData(appOf("thin") + "orvanta"));
    // "unknown version" is expected only when the product carries a digest and it differs from the
    // thin copy's digest.
    const bool differs = !product.empty() && product != manifestDigest("thin");
    EXPECT_EQ(log.contains("unknown version"), differs);
}

TEST(DataWindow, UnreadableOrForeignFilesLeaveTheWindowAlone) {
    // The window is loaded first so that it holds known words, which shows the failing loads below
    // leave it untouched.
    ASSERT_TRUE(ios::loadExecutableData(appOf("thin") + "orvanta"));
    ovtest::TempDir dir;
    ovtest::writeText(dir / "orvanta", "not an executable");
    ovtest::LogCapture log;
    EXPECT_FALSE(ios::loadExecutableData(dir / "missing"));
    EXPECT_FALSE(ios::loadExecutableData(dir / "orvanta"));
    EXPECT_FALSE(ios::loadExecutableData(appOf("thin") + "title.png"));
    EXPECT_TRUE(log.contains("orvanta: game data: cannot read the original executable (" + dir / "missing" + ")"));
    // Each of the three failed loads logs its own line: the missing file, the text file and the
    // picture.
    EXPECT_EQ(log.count("cannot read the original executable"), 3);
    // The window keeps what the thin copy put there.
    EXPECT_EQ(wordAt(0x18000), 0x18000u);
}

TEST(DataWindow, EmptyAssetsFolderMeansNoCopyAndReadsNothing) {
    // Before any import the launcher sets an empty folder; a file named "orvanta"
    // in the working folder (the game program beside the launcher) is no copy.
    ovtest::TempDir dir;
    ovtest::writeText(dir / "orvanta", "the game program, not the iPhone executable");
    std::error_code ec;
    const std::filesystem::path was = std::filesystem::current_path(ec);
    // The working folder is changed so that a bare relative "orvanta" would resolve to the decoy
    // file.
    std::filesystem::current_path(ov::fsPath(dir.path()), ec);
    ASSERT_FALSE(ec) << ec.message();
    ovtest::LogCapture log;
    ios::setAssetsDir("");
    // The working folder is restored before any check, so a failing expectation cannot leave later
    // tests in the temporary folder.
    std::filesystem::current_path(was, ec);
    EXPECT_EQ(ios::g_assets, "");
    EXPECT_FALSE(log.contains("cannot read the original executable")) << "no copy is imported, nothing was read";
}

}  // namespace
