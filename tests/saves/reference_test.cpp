// Reference mode: finding touchHLE, unpacking the app once, and starting the
// stand-in touchHLE as a real process that records how it was started.
#include "saves_testing.h"

#include "log_capture.h"
#include "saves/reference.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace ovtest {
namespace {

namespace fs = std::filesystem;

// Adds to SavesTest a way to choose the folder findTouchHLE treats as the launcher's own, and a
// path normalizer for comparing the paths it returns.
class ReferenceTest : public SavesTest {
protected:
    // The launcher's folder for findTouchHLE.
    void launcherIn(const std::string& dir) {
        // Kept in a function-local static because the lambda given to setBasePathQuery captures
        // nothing and reads base() on each call, so a later launcherIn changes its answer.
        base() = dir;
        ov::paths_seam::setBasePathQuery([] { return ov::paths_seam::Answer{true, base()}; });
        ov::paths_seam::resetForTests();
    }
    static std::string& base() {
        static std::string b;
        return b;
    }
    // weakly_canonical also works on paths whose tail does not exist, and the fallback answers
    // below are compared in this form; a configured file that exists comes back as given (see the
    // first expectation).
    std::string canonical(const std::string& p) { return ov::fromFsPath(fs::weakly_canonical(ov::fsPath(p))); }
};

// Each fallback added later wins over the ones before it, so the search order is a/_ext/touchHLE,
// then a/b/_ext/touchHLE, then launcher/touchHLE, with the launcher folder at a/b/launcher.
TEST_F(ReferenceTest, FindsTheConfiguredFileAsGivenElseTheFallbacksInOrder) {
    launcherIn(tmp / "a/b/launcher/");
    const std::string name = ov::Reference::touchHLEName();
    writeText(tmp / "mine.exe", "x");
    EXPECT_EQ(ov::Reference::findTouchHLE(tmp / "mine.exe"), tmp / "mine.exe");
    // No fallback exists yet, so a configured file that is missing gives an empty result.
    EXPECT_EQ(ov::Reference::findTouchHLE(tmp / "missing.exe"), "");

    ov::makeDirs(tmp / "a/b/launcher/touchHLE");
    writeText(tmp / "a/b/launcher/touchHLE/" + name, "3");
    EXPECT_EQ(ov::Reference::findTouchHLE(""), canonical(tmp / "a/b/launcher/touchHLE/" + name));
    ov::makeDirs(tmp / "a/b/_ext/touchHLE");
    writeText(tmp / "a/b/_ext/touchHLE/" + name, "2");
    // A configured file that is missing does not stop the search: with a/b/_ext present it is the
    // answer, and it outranks launcher/touchHLE.
    EXPECT_EQ(ov::Reference::findTouchHLE(tmp / "missing.exe"), canonical(tmp / "a/b/_ext/touchHLE/" + name));
    ov::makeDirs(tmp / "a/_ext/touchHLE");
    writeText(tmp / "a/_ext/touchHLE/" + name, "1");
    EXPECT_EQ(ov::Reference::findTouchHLE(""), canonical(tmp / "a/_ext/touchHLE/" + name));
}

// An empty setting is an error; a folder holding Info.plist is the app itself; a folder holding
// Payload/orvanta.app resolves to that; any other folder is an error.
TEST_F(ReferenceTest, FoldersAreUsedAsTheyAre) {
    std::string error;
    EXPECT_EQ(ov::Reference::appFolder("", error), "");
    EXPECT_EQ(error, "no dump configured");
    writeText(tmp / "app/Info.plist", "p");
    EXPECT_EQ(ov::Reference::appFolder(tmp / "app", error), tmp / "app");
    writeText(tmp / "ext/Payload/orvanta.app/Info.plist", "p");
    EXPECT_EQ(ov::Reference::appFolder(tmp / "ext", error), tmp / "ext/Payload/orvanta.app");
    ov::makeDirs(tmp / "empty");
    EXPECT_EQ(ov::Reference::appFolder(tmp / "empty", error), "");
    EXPECT_EQ(error, "folder does not contain orvanta.app");
}

// Only plain names under Payload/orvanta.app are written; backslashes count as separators, and
// unsafe names and other apps are skipped rather than failing the unpack.
TEST_F(ReferenceTest, AnIpaIsUnpackedOnceWithHostileNamesSkipped) {
    LogCapture log;
    writeBytes(tmp / "copy.ipa", storedZip({
        {"Payload/orvanta.app/Info.plist", "plist"},
        {"Payload/orvanta.app/", ""},
        {"Payload/orvanta.app/sub/", ""},
        {"Payload/orvanta.app/sub/pic.png", "png"},
        {"Payload/orvanta.app/win\\style.caf", "caf"},
        {"Payload/orvanta.app/../../escape.txt", "no"},
        {"Payload/orvanta.app/sub/..hidden", "no"},
        {"Payload/orvanta.app//abs.txt", "no"},
        {"Payload/orvanta.app/C:/drive.txt", "no"},
        {"Payload/orvanta.app/file.txt:stream", "no"},
        {"Payload/orvanta.app/folder\\", "no"},
        {"Payload/orvanta.app/sub/nul.png", "no"},
        {"Payload/orvanta.app/COM3", "no"},
        {"Payload/other.app/x", "no"},
    }));
    std::string error;
    // An IPA is unpacked into the data folder, not next to the copy.
    const std::string target = dataDir() + "reference/orvanta.app";
    ASSERT_EQ(ov::Reference::appFolder(tmp / "copy.ipa", error), target) << error;
    EXPECT_EQ(readText(target + "/Info.plist"), "plist");
    EXPECT_EQ(readText(target + "/sub/pic.png"), "png");
    EXPECT_EQ(readText(target + "/win/style.caf"), "caf");
    // "../../escape.txt" from the target would land in the data folder, and a one-level escape
    // would land in reference/, so both places are checked.
    EXPECT_FALSE(ov::fileExists(dataDir() + "escape.txt"));
    EXPECT_FALSE(ov::fileExists(dataDir() + "reference/escape.txt"));
    EXPECT_FALSE(ov::dirExists(target + ".partial"));
    // Three counts only Info.plist, sub/pic.png and win/style.caf: directory entries and skipped
    // names are not counted.
    EXPECT_TRUE(log.contains("reference: extracted 3 files to " + target));
    // Later calls reuse it, whatever the copy now is.
    EXPECT_EQ(ov::Reference::appFolder(tmp / "gone.ipa", error), target);
}

TEST_F(ReferenceTest, AFailedUnpackLeavesNothingThatPassesForAnApp) {
    std::vector<uint8_t> zip = storedZip({{"Payload/orvanta.app/Info.plist", "plist"}, {"Payload/orvanta.app/b.bin", "data"}});
    // Damage the second entry's data so its CRC no longer matches.
    const std::string marker = "data";
    // Stored entries keep their bytes unchanged and no entry name contains "data", so the first
    // match is b.bin's content.
    auto at = std::search(zip.begin(), zip.end(), marker.begin(), marker.end());
    ASSERT_NE(at, zip.end());
    *at = 'X';
    writeBytes(tmp / "bad.ipa", zip);
    std::string error;
    EXPECT_EQ(ov::Reference::appFolder(tmp / "bad.ipa", error), "");
    EXPECT_EQ(error, "CRC mismatch in Payload/orvanta.app/b.bin");
    // Info.plist was valid and came first, yet it must not be left in the target once a later
    // entry fails.
    EXPECT_FALSE(ov::fileExists(dataDir() + "reference/orvanta.app/Info.plist"));
    EXPECT_FALSE(ov::dirExists(dataDir() + "reference/orvanta.app.partial"));

    writeBytes(tmp / "none.ipa", storedZip({{"Payload/else.app/Info.plist", "p"}}));
    EXPECT_EQ(ov::Reference::appFolder(tmp / "none.ipa", error), "");
    EXPECT_EQ(error, "Payload/orvanta.app not found in the IPA");
    EXPECT_FALSE(ov::dirExists(dataDir() + "reference/orvanta.app"));

    // Input that is not a zip at all fails before any entry is looked at.
    writeText(tmp / "text.ipa", "not a zip at all, just text");
    EXPECT_EQ(ov::Reference::appFolder(tmp / "text.ipa", error), "");
    EXPECT_EQ(error, "no zip end-of-directory record (damaged or not a zip)");
}

// A file that cannot be written is named where the user will look for it,
// under the target, never under the unpacking's own temporary folder.
TEST_F(ReferenceTest, AFailedWriteNamesTheTargetNotTheUnpackFolder) {
    // Each case makes the unpack fail at a different point, and each expects the same kind of
    // sentence.
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> entries;
        bool referenceIsAFile;  // the data folder's "reference" is a plain file: nothing can go there
        const char* named;      // the file the sentence names, under the target
    };
    const Case cases[] = {
        {"folder unusable", {{"Payload/orvanta.app/Info.plist", "p"}}, true, "Info.plist"},
        {"an entry's folder is a file",
         {{"Payload/orvanta.app/Info.plist", "p"}, {"Payload/orvanta.app/sub", "f"}, {"Payload/orvanta.app/sub/x.png", "x"}},
         false, "sub/x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ec;
        // The error code is ignored so a missing folder is not a failure; this clears what the
        // previous case left.
        fs::remove_all(ov::fsPath(dataDir() + "reference"), ec);
        // A plain file named "reference" means no folder can be made beneath it.
        if (c.referenceIsAFile) writeText(dataDir() + "reference", "in the way");
        writeBytes(tmp / "copy.ipa", storedZip(c.entries));
        std::string error;
        const std::string target = dataDir() + "reference/orvanta.app";
        EXPECT_EQ(ov::Reference::appFolder(tmp / "copy.ipa", error), "");
        // The named path is under the target, even though the unpack writes somewhere else until
        // it has finished.
        EXPECT_EQ(error, "cannot write " + target + "/" + c.named);
        EXPECT_EQ(error.find(".partial"), std::string::npos);
        EXPECT_FALSE(ov::fileExists(target + "/Info.plist"));
    }
}

// Both the stored and the central directory copy of the size are raised, so whichever one the
// reader checks, it refuses the entry before reading its data.
TEST_F(ReferenceTest, AnEntryClaimingMoreThanAnyGameFileIsRefusedUnread) {
    // The entry's recorded size claims far more than any file of the app: for
    // a deflated entry that much memory would be set aside before inflating.
    const std::string name = "Payload/orvanta.app/big.bin";
    std::vector<uint8_t> zip = storedZip({{"Payload/orvanta.app/Info.plist", "plist"}, {name, "tiny"}});
    // One byte over the limit is the smallest claim that must be refused.
    const uint32_t claimed = uint32_t(ov::kMaxGameFileBytes) + 1;
    // Zip fields are little-endian, so the lowest byte is written first.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) zip[at + k] = uint8_t(v >> (8 * k));
    };
    auto local = std::search(zip.begin(), zip.end(), name.begin(), name.end());
    ASSERT_NE(local, zip.end());
    // The name appears once in the local header and again in the central directory; searching
    // after the first match finds the second copy.
    auto central = std::search(local + 1, zip.end(), name.begin(), name.end());
    ASSERT_NE(central, zip.end());
    // Local headers have 30 fixed bytes before the name and central directory headers have 46,
    // with the uncompressed size at offsets 22 and 24 respectively.
    const size_t l = size_t(local - zip.begin()) - 30, c = size_t(central - zip.begin()) - 46;
    put32(l + 22, claimed), put32(c + 24, claimed);
    writeBytes(tmp / "big.ipa", zip);
    std::string error;
    EXPECT_EQ(ov::Reference::appFolder(tmp / "big.ipa", error), "");
    EXPECT_EQ(error, "too large: " + name);
    EXPECT_FALSE(ov::dirExists(dataDir() + "reference/orvanta.app"));
    EXPECT_FALSE(ov::dirExists(dataDir() + "reference/orvanta.app.partial"));
}

// The table shows the rules: backslashes become slashes; ".." anywhere, a leading separator, a
// drive, a colon, a trailing separator and an empty name are refused; reserved device names are
// refused with or without an extension and in any component ("CON", "x/aux.txt", "lpt1.log",
// "con.d/x"), while "console" and "COM10" pass.
TEST(ReferenceEntryNames, OnlyPlainRelativeNamesAreWritten) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"Info.plist", "Info.plist"}, {"a\\b.png", "a/b.png"}, {"console/x", "console/x"}, {"con.d/x", ""}, {"COM10", "COM10"},
        {"../x", ""}, {"a/../../x", ""}, {"a..b", ""}, {"/etc/x", ""}, {"\\x", ""}, {"C:/x", ""}, {"f:s", ""},
        {"d/", ""}, {"d\\", ""}, {"", ""}, {"CON", ""}, {"x/aux.txt", ""}, {"lpt1.log", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ov::reference_detail::safeEntryPath(c.in), c.out) << c.in;
    // The length is given so the string keeps its embedded NUL, which a C string would cut off.
    EXPECT_EQ(ov::reference_detail::safeEntryPath(std::string("a\0b", 3)), "");
}

// Backslashes are doubled only before a quote or before the closing quote; "C:\apps\orvanta.app\"
// becomes the quoted path ending in two backslashes, so the closing quote still ends the argument.
TEST(ReferenceCommandLine, QuotesSoTheRuntimeReadsTheArgumentsBack) {
    struct Case { const char* arg; const char* quoted; };
    const Case cases[] = {
        {"C:\\touchHLE\\touchHLE_ov.exe", "\"C:\\touchHLE\\touchHLE_ov.exe\""},
        {"C:\\apps\\orvanta.app\\", "\"C:\\apps\\orvanta.app\\\\\""},
        {"C:\\two\\\\", "\"C:\\two\\\\\\\\\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ov::reference_detail::quoteWindowsArg(c.arg), c.quoted) << c.arg;
    // Both paths are quoted, a space included, and the runtime flag follows them.
    EXPECT_EQ(ov::reference_detail::windowsCommandLine("C:\\t\\touchHLE_ov.exe", "D:\\My Apps\\orvanta.app"),
              "\"C:\\t\\touchHLE_ov.exe\" \"D:\\My Apps\\orvanta.app\" --landscape-left");
}

// Maps both separator styles to "/" and drops trailing ones, so a recorded path and a canonical
// path to the same folder compare equal.
std::string slashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// The stand-in's record, once it has written it (it ends right after); the limit only tells a
// stand-in that never wrote it from one slow to start.
std::string waitForRecord(const std::string& file) {
    // Whole when it appears (it is renamed into place), but under wine on a busy
    // machine it can be there a moment before it can be opened: read until it can.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<uint8_t> bytes;
    // Retries until a read succeeds with some bytes or 60 seconds pass; an empty result means the
    // record never became readable.
    while (!(ov::readFile(file, bytes) && !bytes.empty()) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(ReferenceTest, StartsTouchHLEInItsOwnFolderWithTheAppFolder) {
    // The stand-in is copied where the launcher would find touchHLE.
    const std::string folder = tmp / "tools/touchHLE \xC3\xA9t\xC3\xA9";
    ov::makeDirs(folder);
    const std::string exe = folder + "/" + ov::Reference::touchHLEName();
    fs::copy_file(ov::fsPath(OV_TOUCHHLE_STANDIN), ov::fsPath(exe));
    // Grants the owner execute permission so the copy can be started.
    fs::permissions(ov::fsPath(exe), fs::perms::owner_all);
    // Ends in a separator: on Windows a backslash, which must not swallow the closing quote.
#ifdef _WIN32
    const std::string app = (tmp / "apps/orvanta \xE2\x98\x85.app") + "\\";
#else
    const std::string app = tmp / "apps/orvanta \xE2\x98\x85.app/";
#endif
    ov::makeDirs(app);
    LogCapture log;
    std::string error;
    ASSERT_TRUE(ov::Reference::launch(exe, app, error)) << error;
    EXPECT_TRUE(log.contains("reference: started " + exe));
    const std::string record = waitForRecord(folder + "/touchhle-record.txt");
    ASSERT_FALSE(record.empty());
    // Three arguments: the program, the app folder and the orientation flag.
    EXPECT_NE(record.find("argc=3\n"), std::string::npos) << record;
    EXPECT_NE(record.find("arg1=" + app + "\n"), std::string::npos) << record;
    EXPECT_NE(record.find("arg2=--landscape-left\n"), std::string::npos) << record;
    const size_t at = record.find("cwd=");
    ASSERT_NE(at, std::string::npos);
    // Takes the text from just after "cwd=" up to the end of that line.
    const std::string cwd = record.substr(at + 4, record.find('\n', at) - at - 4);
    EXPECT_EQ(slashes(cwd), slashes(ov::fromFsPath(fs::canonical(ov::fsPath(folder))))) << record;
}

TEST_F(ReferenceTest, RelativePathsAreMeantFromTheLaunchersFolder) {
    // touchHLE starts in its own folder: a relative program or app folder,
    // given from the launcher's current folder, must still name the same files.
    ov::makeDirs(tmp / "rel/tools");
    ov::makeDirs(tmp / "rel/apps/orvanta.app");
    const std::string exe = std::string("tools/") + ov::Reference::touchHLEName();
    fs::copy_file(ov::fsPath(OV_TOUCHHLE_STANDIN), ov::fsPath(tmp / ("rel/" + exe)));
    fs::permissions(ov::fsPath(tmp / ("rel/" + exe)), fs::perms::owner_all);
    const fs::path before = fs::current_path();
    // launch is given paths relative to tmp/rel, as a user in that folder would give them.
    fs::current_path(ov::fsPath(tmp / "rel"));
    std::string error;
    const bool started = ov::Reference::launch(exe, "apps/orvanta.app", error);
    // Restored before the assertion, because a failing ASSERT returns at once and would leave
    // later tests in tmp/rel.
    fs::current_path(before);
    ASSERT_TRUE(started) << error;
    const std::string record = waitForRecord(tmp / "rel/tools/touchhle-record.txt");
    ASSERT_FALSE(record.empty());
    const size_t at = record.find("arg1=");
    ASSERT_NE(at, std::string::npos) << record;
    const std::string app = record.substr(at + 5, record.find('\n', at) - at - 5);
    // The test's current folder is back to what it was, so a relative arg1 would resolve somewhere
    // else and fail; only an absolute path to tmp/rel/apps/orvanta.app matches.
    EXPECT_EQ(slashes(ov::fromFsPath(fs::weakly_canonical(ov::fsPath(app)))),
              slashes(ov::fromFsPath(fs::canonical(ov::fsPath(tmp / "rel/apps/orvanta.app")))))
        << record;
}

TEST_F(ReferenceTest, AProgramThatCannotStartIsReported) {
    std::string error;
    EXPECT_FALSE(ov::Reference::launch(tmp / "no/touchHLE_ov.exe", tmp / "app", error));
#ifdef _WIN32
    // rfind from position 0 checks that the message starts with this prefix.
    EXPECT_EQ(error.rfind("CreateProcess failed (", 0), 0u) << error;
#else
    EXPECT_EQ(error.rfind("could not start " + (tmp / "no/touchHLE_ov.exe") + " (", 0), 0u) << error;
#endif
}

}  // namespace
}  // namespace ovtest
