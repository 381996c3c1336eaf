// Finding saves in touchHLE sandbox trees and in iPhone backups, on real
// folders with chosen depths, modification times and manifests.
#include "saves_testing.h"

#include <filesystem>

#include "support/sha1.h"

#ifdef _WIN32
#include <windows.h>

#include "support/windows/wide.h"
#endif

namespace ovtest {
namespace {

namespace fs = std::filesystem;

// Creates any missing parent folders, writes the text, then sets the file's modification time
// ageSeconds before now, so tests can rank saves by age: 10 is newer than 100, and 0 is the
// newest.
void putFile(const std::string& path, int ageSeconds = 0, const std::string& text = "save") {
    ov::makeDirs(ov::fromFsPath(ov::fsPath(path).parent_path()));
    writeText(path, text);
    fs::last_write_time(ov::fsPath(path), fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
}

// Ages a folder rather than a file; the backup tests set their backup folders' ages with it and
// expect the chosen backup to follow them when the ages are swapped.
void setAge(const std::string& path, int ageSeconds) {
#ifdef _WIN32
    // The runtime cannot set a folder's time; the system call can, given backup semantics.
    std::wstring w;
    // An ASSERT in a void function returns at once, so a path that cannot be widened never reaches
    // the system calls.
    ASSERT_TRUE(ov::win::widen(path, w));
    HANDLE h = CreateFileW(w.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; the check keeps a failed open from
    // being passed on to it.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // A FILETIME holds a count of 100-nanosecond ticks in two 32-bit halves; joined into one
    // 64-bit number the age comes off in one step, ten million ticks per second, so an age of 1000
    // removes 10,000,000,000 ticks.
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= static_cast<ULONGLONG>(ageSeconds) * 10000000ULL;
    FILETIME ft{t.LowPart, t.HighPart};
    // Only the last-write time is given; the null creation and access times are left as they are.
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    // Reached even when SetFileTime fails, since EXPECT records the failure without returning, so
    // the handle is always closed.
    CloseHandle(h);
#else
    fs::last_write_time(ov::fsPath(path), fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
#endif
}

// Found paths join the root and the found names with the system's separator.
std::string native(std::string p) {
#ifdef _WIN32
    // Applied to both sides of each comparison, so a root written with '/' and a found path joined
    // with '\' compare equal; an empty result stays empty.
    for (char& c : p)
        if (c == '\\') c = '/';
#endif
    return p;
}

// A minimal Manifest.plist whose only key, IsEncrypted, is true or false.
std::string plist(bool encrypted) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>IsEncrypted</key>") + (encrypted ? "<true/>" : "<false/>") + "</dict></plist>\n";
}

using TouchHLEFinder = SavesTest;

TEST_F(TouchHLEFinder, SandboxFolderGivenDirectly) {
    const std::string sandbox = tmp / "touchHLE_sandbox";
    putFile(sandbox + "/com.quillfen.orvanta/Documents/orvanta102.dat");
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave(sandbox)),
              native(sandbox + "/com.quillfen.orvanta/Documents/orvanta102.dat"));
}

// Counting folders below the root, a b c d e Documents puts Documents six levels down and its save
// is found; the extra f puts it seven down, past the search.
TEST_F(TouchHLEFinder, DepthSixIsFoundSevenIsNot) {
    putFile(tmp / "six/a/b/c/d/e/Documents/orvanta102.dat");
    putFile(tmp / "seven/a/b/c/d/e/f/Documents/orvanta102.dat");
    EXPECT_NE(ov::SaveStore::findTouchHLESave(tmp / "six"), "");
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave(tmp / "seven")), "");
}

// Three near misses, none of which counts: a save in no Documents folder, one in a lower-case
// documents folder, and a folder that only has the save's name.
TEST_F(TouchHLEFinder, OnlyAFileInAFolderNamedDocuments) {
    putFile(tmp / "x/app/orvanta102.dat");
    putFile(tmp / "x/app/documents/orvanta102.dat");
    ov::makeDirs(tmp / "x/app2/Documents/orvanta102.dat");  // a folder, not a file
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave(tmp / "x")), "");
}

// other.app holds the newest save (10 s), yet the game's own folders win; between those two, which
// differ in letter case and a suffix, the newer (100 s against 500 s) is chosen.
TEST_F(TouchHLEFinder, TheGamesFolderFirstThenTheNewest) {
    putFile(tmp / "h/touchHLE_sandbox/other.app/Documents/orvanta102.dat", 10);
    putFile(tmp / "h/touchHLE_sandbox/com.quillfen.orvanta/Documents/orvanta102.dat", 500);
    putFile(tmp / "h/touchHLE_sandbox/com.quillfen.ORVANTA.b/Documents/orvanta102.dat", 100);
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave(tmp / "h")),
              native(tmp / "h/touchHLE_sandbox/com.quillfen.ORVANTA.b/Documents/orvanta102.dat"));

    // With no folder of the game's, the newest save anywhere wins: two at 20 s over one at 300 s.
    putFile(tmp / "n/one/Documents/orvanta102.dat", 300);
    putFile(tmp / "n/two/Documents/orvanta102.dat", 20);
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave(tmp / "n")), native(tmp / "n/two/Documents/orvanta102.dat"));
}

// The save under the root's touchHLE_sandbox is returned though another under the same root is
// newer (0 s against 1000 s), so that folder is decided before the rest.
TEST_F(TouchHLEFinder, FirstRootWinsOverANewerSaveInTheSecond) {
    putFile(tmp / "r/touchHLE_sandbox/app/Documents/orvanta102.dat", 1000);
    putFile(tmp / "r/elsewhere/Documents/orvanta102.dat", 0);
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave(tmp / "r")), native(tmp / "r/touchHLE_sandbox/app/Documents/orvanta102.dat"));
}

// With an empty hint the base path is asked; answered with bin/Release/, the save is expected
// under bin/_ext/touchHLE, beside the Release folder.
TEST_F(TouchHLEFinder, EmptyHintSearchesBesideTheLauncher) {
    // Static so the capture-free lambda can read it, and it still holds the path whenever the
    // query runs.
    static std::string base;
    base = tmp / "bin/Release/";
    ov::paths_seam::setBasePathQuery([] { return ov::paths_seam::Answer{true, base}; });
    ov::paths_seam::resetForTests();
    putFile(tmp / "bin/_ext/touchHLE/touchHLE_sandbox/app/Documents/orvanta102.dat");
    EXPECT_EQ(native(ov::SaveStore::findTouchHLESave("")),
              native(tmp / "bin/_ext/touchHLE/touchHLE_sandbox/app/Documents/orvanta102.dat"));
}

using IPhoneBackupFinder = SavesTest;

// The name is 40 hex digits, the SHA-1 of the domain-and-path string; 55 is that string's length
// in bytes.
TEST_F(IPhoneBackupFinder, HashedNameOfTheSave) {
    EXPECT_EQ(ov::SaveStore::backupFileName().size(), 40u);
    EXPECT_EQ(ov::SaveStore::backupFileName(),
              ov::Sha1::hexOf("AppDomain-com.quillfen.orvanta-Documents/orvanta102.dat", 55));
}

// Two hashed layouts: the save flat in the backup folder (old, with Manifest.db) and in a
// subfolder named by the hash's first two digits (new, with Manifest.plist); new holds both, and
// its subfolder copy is the one expected.
TEST_F(IPhoneBackupFinder, BothHashedLayoutsNewestBackupFirst) {
    const std::string h = ov::SaveStore::backupFileName();
    const std::string root = tmp / "Backup";
    putFile(root + "/old/Manifest.db");
    putFile(root + "/old/" + h);
    putFile(root + "/new/Manifest.plist", 0, plist(false));
    putFile(root + "/new/" + h.substr(0, 2) + "/" + h);
    putFile(root + "/new/" + h);
    setAge(root + "/old", 1000);
    setAge(root + "/new", 10);
    // Preset so the test can see that a successful search leaves the error as it was.
    std::string error = "untouched";
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(root, &error)), native(root + "/new/" + h.substr(0, 2) + "/" + h));
    EXPECT_EQ(error, "untouched");
    // With the ages swapped, old is now the newest backup and its flat save is returned.
    setAge(root + "/old", 0);
    setAge(root + "/new", 1000);
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(root, &error)), native(root + "/old/" + h));
    // A folder marked by Status.plist, holding the hashed name with .mddata added, is found as
    // well.
    putFile(tmp / "md/Status.plist");
    putFile(tmp / "md/" + h + ".mddata");
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(tmp / "md", &error)), native(tmp / "md/" + h + ".mddata"));
}

// The backup holds the save, but its manifest says IsEncrypted is true, so nothing is returned and
// the error names the encryption.
TEST_F(IPhoneBackupFinder, EncryptedBackupsAreSkippedAndNamed) {
    const std::string h = ov::SaveStore::backupFileName();
    const std::string root = tmp / "Backup";
    putFile(root + "/enc/Manifest.plist", 0, plist(true));
    putFile(root + "/enc/" + h);
    std::string error;
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(root, &error)), "");
    EXPECT_EQ(error, "This iPhone backup is encrypted, so the save can't be read. In iTunes/Finder, turn off "
                     "\"Encrypt local backup\", back up again, then try again.");
    // An encrypted one among examined ones still gives the encryption sentence.
    putFile(root + "/plain/Manifest.plist", 0, plist(false));
    // plain is examined and has no save, yet the encryption sentence is the one kept.
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(root, &error)), "");
    EXPECT_NE(error.find("encrypted"), std::string::npos);
    // A damaged manifest counts as not encrypted.
    putFile(root + "/broken/Manifest.plist", 0, "<plist");
    putFile(root + "/broken/" + h);
    // Its unreadable manifest is not taken as encrypted, so the save in broken is returned.
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(root, &error)), native(root + "/broken/" + h));
}

TEST_F(IPhoneBackupFinder, SentencesForFoldersWithoutTheSave) {
    std::string error;
    // Info.plist makes b itself the backup.
    putFile(tmp / "b/Info.plist");
    putFile(tmp / "b/sub/Manifest.db");
    putFile(tmp / "b/sub/" + ov::SaveStore::backupFileName());
    // The picked folder is itself a backup: searched alone, not its subfolders.
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(tmp / "b", &error)), "");
    EXPECT_EQ(error, "Orvanta's save is not in this backup. Orvanta must be installed on the device when the "
                     "backup is made (and it must have been played once).");
    // A folder holding only a subfolder, with no manifest anywhere, is not a backup.
    ov::makeDirs(tmp / "plain/folder");
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(tmp / "plain", &error)), "");
    EXPECT_EQ(error, "This folder is not an iPhone backup (no Manifest.plist / Manifest.db). Select a folder "
                     "inside MobileSync\\Backup.");
    EXPECT_EQ(native(ov::SaveStore::findInIPhoneBackup(tmp / "missing", &error)), "");
    EXPECT_NE(error.find("not an iPhone backup"), std::string::npos);
}

}  // namespace
}  // namespace ovtest
