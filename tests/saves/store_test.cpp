// The save store against real files: reading, checked atomic writes, backups
// with their pruning and time stamps, restore, and the two edits.
#include "saves_testing.h"

#include "log_capture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

namespace ovtest {
namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes, to show that nothing changed.
std::map<std::string, std::vector<uint8_t>> snapshot(const std::string& dir) {
    // Maps each regular file's path to its bytes, so two snapshots compare equal only if no file
    // was added, removed or changed. Empty folders are not counted. A walk error just ends the
    // listing.
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ov::fsPath(dir), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files[ov::fromFsPath(it->path())] = readBytes(ov::fromFsPath(it->path()));
    return files;
}

std::chrono::system_clock::time_point fixedNow() {
    // A fixed instant whose millisecond part is 123. SameMillisecondGetsSequenceNumbers expects
    // that value in the backup names.
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123LL));
}

using SaveStoreTest = SavesTest;

// The first call creates Documents. After the folder is deleted, a second call returns the same
// path without creating it again.
TEST_F(SaveStoreTest, PathIsDocumentsInTheDataFolderAndMadeOnce) {
    const std::string path = ov::SaveStore::path();
    EXPECT_EQ(path, dataDir() + "Documents/orvanta102.dat");
    EXPECT_TRUE(ov::dirExists(dataDir() + "Documents"));
    // Asked for every frame: it must not create the folder again each time.
    fs::remove(ov::fsPath(dataDir() + "Documents"));
    EXPECT_EQ(ov::SaveStore::path(), path);
    EXPECT_FALSE(ov::dirExists(dataDir() + "Documents"));
}

TEST_F(SaveStoreTest, ReadReportsEachProblem) {
    // bytes starts non-empty so that the first check shows a failed read clears the output.
    std::vector<uint8_t> bytes{1, 2, 3};
    std::string error;
    const std::string missing = tmp / "none.dat";
    EXPECT_FALSE(ov::SaveStore::read(missing, bytes, &error));
    EXPECT_EQ(error, "There is no save file yet (" + missing + ").");
    EXPECT_TRUE(bytes.empty());

    ASSERT_TRUE(ov::makeDirs(tmp / "folder.dat"));
    EXPECT_FALSE(ov::SaveStore::read(tmp / "folder.dat", bytes, &error));
    EXPECT_EQ(error, "There is no save file yet (" + (tmp / "folder.dat") + ").");

    // Sizes 0, 675, 677 and 3 MiB each give the size sentence with their own count. Only the 676
    // bytes of scoresImage pass, and a null error pointer is accepted.
    for (size_t size : {0u, 675u, 677u, 3u << 20}) {
        writeBytes(tmp / "odd.dat", std::vector<uint8_t>(size, 7));
        EXPECT_FALSE(ov::SaveStore::read(tmp / "odd.dat", bytes, &error));
        EXPECT_EQ(error, "This file has " + std::to_string(size) +
                             " bytes; a Orvanta save (orvanta102.dat) has exactly 676.");
    }
    writeBytes(tmp / "ok.dat", scoresImage(5));
    EXPECT_TRUE(ov::SaveStore::read(tmp / "ok.dat", bytes, nullptr));
    EXPECT_EQ(bytes, scoresImage(5));
}

TEST_F(SaveStoreTest, CurrentWithoutSaveIsInvalidWithTheReadSentence) {
    // Without a save, current() is invalid and carries the same sentence read() gives. A
    // wrong-sized save gives the size sentence and leaves lastScore at 0.
    const ov::SaveInfo info = ov::SaveStore::current();
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.error, "There is no save file yet (" + ov::SaveStore::path() + ").");
    writeBytes(ov::SaveStore::path(), std::vector<uint8_t>(677, 0));
    EXPECT_EQ(ov::SaveStore::current().error,
              "This file has 677 bytes; a Orvanta save (orvanta102.dat) has exactly 676.");
    EXPECT_EQ(ov::SaveStore::current().lastScore, 0);
}

TEST_F(SaveStoreTest, InvalidWriteLeavesTheFolderUnchanged) {
    putSave(scoresImage(1));
    // A backup is made first, so the snapshot includes the backups folder. The rejected write
    // (high score 5 is -1) must then change no file anywhere under the data folder.
    ASSERT_FALSE(ov::SaveStore::backup().empty());
    const auto before = snapshot(dataDir());
    std::string error;
    EXPECT_FALSE(ov::SaveStore::write(scoresImage(1, {500, 400, 0, 0, -1}), &error));
    EXPECT_EQ(error, "Not a valid Orvanta save: High score 5 (-1) is not between 0 and 99999.");
    EXPECT_EQ(snapshot(dataDir()), before);
}

TEST_F(SaveStoreTest, WriteBacksUpTheOldSaveAndLogs) {
    LogCapture log;
    putSave(scoresImage(1));
    std::string error;
    // Writing over an existing save copies the old bytes to exactly one backup. It logs the backup
    // and the write, and leaves no .launcher.tmp behind.
    ASSERT_TRUE(ov::SaveStore::write(suspendedImage(), &error)) << error;
    EXPECT_EQ(readBytes(ov::SaveStore::path()), suspendedImage());
    const auto backups = ov::SaveStore::backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(readBytes(backups[0]), scoresImage(1));
    EXPECT_TRUE(log.contains("save: backup " + backups[0]));
    EXPECT_TRUE(log.contains("save: wrote " + ov::SaveStore::path() + " (hiscore 500, suspended 1)"));
    EXPECT_FALSE(ov::fileExists(ov::SaveStore::path() + ".launcher.tmp"));
}

TEST_F(SaveStoreTest, WriteLeavesTheGamesTemporaryFileAlone) {
    // The game writes the same save through save + ".tmp": a launcher write at
    // that moment must not truncate it under the game.
    putSave(scoresImage(1));
    const std::string gameTmp = ov::SaveStore::path() + ".tmp";
    writeBytes(gameTmp, std::vector<uint8_t>(300, 0xAB));
    ASSERT_TRUE(ov::SaveStore::write(scoresImage(2), nullptr));
    EXPECT_EQ(readBytes(gameTmp), std::vector<uint8_t>(300, 0xAB));
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(2));
}

TEST_F(SaveStoreTest, FailedReplaceKeepsTheOldSaveAndNoTemporary) {
    putSave(scoresImage(1));
    // Each of the five writes backs up the save it replaces, giving five backups.
    for (int i = 2; i <= 6; ++i) ASSERT_TRUE(ov::SaveStore::write(scoresImage(i), nullptr));
    const auto backupsBefore = ov::SaveStore::backups();
    ASSERT_EQ(backupsBefore.size(), 5u);
    // Only the save's own replacement fails: the backup before it goes through.
    ov::setReplaceFnForTests([](const std::string&, const std::string& to) {
        return ov::fromFsPath(ov::fsPath(to).filename()) != "orvanta102.dat";
    });
    std::string error;
    EXPECT_FALSE(ov::SaveStore::write(scoresImage(7), &error));
    ov::setReplaceFnForTests(nullptr);
    EXPECT_EQ(error, "Can't replace " + ov::SaveStore::path() + " (is the game running?).");
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(6));
    EXPECT_FALSE(ov::fileExists(ov::SaveStore::path() + ".launcher.tmp"));
    // Only a write that succeeded prunes: every old backup is still there.
    for (const std::string& b : backupsBefore) EXPECT_TRUE(ov::fileExists(b)) << b;
}

TEST_F(SaveStoreTest, UnwritableTemporaryNamesIt) {
    putSave(scoresImage(1));
    // A folder at the temporary's path makes the temporary write fail. The error names that path,
    // and the save keeps its old bytes.
    ASSERT_TRUE(ov::makeDirs(ov::SaveStore::path() + ".launcher.tmp"));  // a folder in the way
    std::string error;
    EXPECT_FALSE(ov::SaveStore::write(scoresImage(2), &error));
    EXPECT_EQ(error, "Can't write " + ov::SaveStore::path() + ".launcher.tmp (no permission or the disk is full).");
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(1));
}

TEST_F(SaveStoreTest, BackupIsDeduplicatedAgainstTheNewest) {
    // backup() returns "" for both a missing and an empty save. A second backup of unchanged bytes
    // returns the newest backup's path, not a new file.
    EXPECT_EQ(ov::SaveStore::backup(), "");  // no save
    putSave({});
    EXPECT_EQ(ov::SaveStore::backup(), "");  // empty save
    putSave(scoresImage(1));
    const std::string first = ov::SaveStore::backup();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(ov::SaveStore::backup(), first);
    EXPECT_EQ(ov::SaveStore::backups().size(), 1u);
    EXPECT_EQ(fs::path(ov::fsPath(first)).filename().string().substr(0, 11), "orvanta102-");
}

TEST_F(SaveStoreTest, AnOversizedFileInTheSavesPlaceIsNotPulledIntoMemory) {
    // Not a save, yet a backup would read all of it at once; a sparse file
    // costs the test nothing on disk.
    putSave({});
    // resize_file makes a sparse file one byte over kMaxGameFileBytes. backup() refuses it, yet
    // write still succeeds and moves the file to orvanta102-unread-1.dat with its full size.
    fs::resize_file(ov::fsPath(ov::SaveStore::path()), ov::kMaxGameFileBytes + 1);
    EXPECT_EQ(ov::SaveStore::backup(), "");
    EXPECT_TRUE(ov::SaveStore::backups().empty());
    std::string error;
    ASSERT_TRUE(ov::SaveStore::write(scoresImage(4), &error)) << error;  // a failed backup stops nothing
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(4));
    // ...and what could not be copied is moved aside, as the game does.
    EXPECT_EQ(fs::file_size(ov::fsPath(dataDir() + "Documents/orvanta102-unread-1.dat")), ov::kMaxGameFileBytes + 1);
}

TEST_F(SaveStoreTest, SixBackupsKeepTheFiveNewest) {
    std::vector<std::string> made;
    // Six different images give six backups. Pruning keeps five, listed newest first, and the
    // first one made is deleted.
    for (int i = 0; i < 6; ++i) {
        putSave(scoresImage(i));
        made.push_back(ov::SaveStore::backup());
        ASSERT_FALSE(made.back().empty());
    }
    const auto kept = ov::SaveStore::backups();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front(), made.back());
    EXPECT_FALSE(ov::fileExists(made.front()));
}

TEST_F(SaveStoreTest, TemporariesOfInterruptedBackupsAreSweptAway) {
    putSave(scoresImage(1));
    ASSERT_FALSE(ov::SaveStore::backup().empty());
    // A leftover .dat.tmp from an interrupted backup is removed by the next backup and is not
    // counted among the backups.
    const std::string stale = dataDir() + "backups/orvanta102-20200101-000000-000-00.dat.tmp";
    writeBytes(stale, std::vector<uint8_t>(10, 1));
    putSave(scoresImage(2));
    ASSERT_FALSE(ov::SaveStore::backup().empty());
    EXPECT_FALSE(ov::fileExists(stale));
    EXPECT_EQ(ov::SaveStore::backups().size(), 2u);
}

TEST_F(SaveStoreTest, SameMillisecondGetsSequenceNumbers) {
    // With the clock fixed, both backups fall in millisecond 123. The second gets sequence 01 and
    // sorts first in backups().
    ov::store_detail::setClockForTests(fixedNow);
    putSave(scoresImage(1));
    const std::string a = ov::SaveStore::backup();
    putSave(scoresImage(2));
    const std::string b = ov::SaveStore::backup();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.substr(a.size() - 11), "-123-00.dat");
    EXPECT_EQ(b.substr(b.size() - 11), "-123-01.dat");
    EXPECT_EQ(ov::SaveStore::backups().front(), b);
}

TEST(SaveBackupName, FormatsEveryFieldZeroPadded) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    // The name is orvanta102-YYYYMMDD-HHMMSS-mmm-ss.dat. tm_mon 0 becomes month 01, 7 ms becomes
    // 007, and sequence 3 becomes 03.
    EXPECT_EQ(ov::store_detail::backupName(t, 7, 3), "orvanta102-20260105-070809-007-03.dat");
}

TEST_F(SaveStoreTest, RestoreBacksUpFirstAndNeverDeletesItsSource) {
    for (int i = 0; i < 5; ++i) {
        putSave(scoresImage(i));
        ASSERT_FALSE(ov::SaveStore::backup().empty());
    }
    putSave(scoresImage(9));
    // The five backups hold images 0 to 4, and backups().back() is the oldest, holding image 0.
    // Restoring first backs up image 9, which makes six and triggers pruning, yet the source being
    // restored is spared.
    const std::string oldest = ov::SaveStore::backups().back();
    std::string error;
    ASSERT_TRUE(ov::SaveStore::restore(oldest, &error)) << error;
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(0));
    EXPECT_TRUE(ov::fileExists(oldest));  // pruning passed over the file restored from
    EXPECT_EQ(readBytes(ov::SaveStore::backups().front()), scoresImage(9));
}

TEST_F(SaveStoreTest, RestoreRefusesBadFilesAndWritesNothing) {
    putSave(scoresImage(1));
    std::string error;
    // A missing source gives the no-save sentence. A source with last score -1 is refused as
    // invalid. Neither case makes a backup.
    EXPECT_FALSE(ov::SaveStore::restore(tmp / "missing.dat", &error));
    EXPECT_EQ(error, "There is no save file yet (" + (tmp / "missing.dat") + ").");
    writeBytes(tmp / "bad.dat", scoresImage(-1));
    EXPECT_FALSE(ov::SaveStore::restore(tmp / "bad.dat", &error));
    EXPECT_EQ(error, "Not a valid Orvanta save: The last score (-1) is not between 0 and 99999.");
    EXPECT_TRUE(ov::SaveStore::backups().empty());
}

TEST_F(SaveStoreTest, EditsWithoutASaveCreateNothing) {
    std::string error;
    // With no save, both edits report success and create neither a save nor a backup.
    EXPECT_TRUE(ov::SaveStore::clearHighScores(&error));
    EXPECT_TRUE(ov::SaveStore::discardSuspended(&error));
    EXPECT_FALSE(ov::fileExists(ov::SaveStore::path()));
    EXPECT_TRUE(ov::SaveStore::backups().empty());
}

TEST_F(SaveStoreTest, ClearHighScoresZeroesWordsZeroToFive) {
    // Words 0 to 5 are zeroed while the suspended run's words stay. The replaced save leaves
    // exactly one backup.
    putSave(suspendedImage());
    ASSERT_TRUE(ov::SaveStore::clearHighScores(nullptr));
    std::vector<uint8_t> expect = suspendedImage();
    for (size_t w = 0; w < 6; ++w) sw::setI32(expect, w, 0);
    EXPECT_EQ(readBytes(ov::SaveStore::path()), expect);
    EXPECT_EQ(ov::SaveStore::backups().size(), 1u);
}

TEST_F(SaveStoreTest, ClearHighScoresOfARunThatCannotBeContinued) {
    // The game drops such a run and plays on with the scores, so they can be
    // cleared; the run's words stay as they were.
    std::vector<uint8_t> b = suspendedImage();
    // Level 0 makes the run one the game cannot continue. The save is still valid, and current()
    // reports it as not suspended, along with the level sentence.
    sw::setI32(b, sw::kCoreLevel, 0);
    putSave(b);
    std::string error;
    ASSERT_TRUE(ov::SaveStore::clearHighScores(&error)) << error;
    for (size_t w = 0; w < 6; ++w) sw::setI32(b, w, 0);
    EXPECT_EQ(readBytes(ov::SaveStore::path()), b);
    const ov::SaveInfo now = ov::SaveStore::current();
    EXPECT_TRUE(now.valid);
    EXPECT_FALSE(now.suspended);
    EXPECT_EQ(now.suspendedProblem, "The suspended game's level (0) is not between 1 and 99.");
}

TEST_F(SaveStoreTest, DiscardSuspendedClearsOnlyTheFlag) {
    putSave(scoresImage(3));
    // The continue flag is already 0, so nothing is written and no backup is made.
    EXPECT_TRUE(ov::SaveStore::discardSuspended(nullptr));
    EXPECT_TRUE(ov::SaveStore::backups().empty());  // flag already 0: nothing written

    std::vector<uint8_t> b = suspendedImage();
    // Even with a NaN camera value, discard only sets kContinue to 0. Every other byte stays as it
    // was.
    sw::setF32(b, sw::kCamz, std::numeric_limits<float>::quiet_NaN());  // damaged run, dropped anyway
    putSave(b);
    ASSERT_TRUE(ov::SaveStore::discardSuspended(nullptr));
    sw::setI32(b, sw::kContinue, 0);
    EXPECT_EQ(readBytes(ov::SaveStore::path()), b);
}

}  // namespace
}  // namespace ovtest

namespace ovtest {
namespace {

// The four edits the launcher makes, each given a file it may need.
struct Edit {
    const char* name;
    // run gets a folder for any input file it writes, an error sink, and an out flag that tells
    // whether the replaced save was backed up.
    bool (*run)(const std::string& dir, std::string* error, bool* backedUp);
};

// import and restore first write an input image (high scores 900 and 800) into the given folder.
// clear and discard ignore that folder.
const Edit kEdits[] = {
    {"import",
     [](const std::string& dir, std::string* error, bool* backedUp) {
         writeBytes(dir + "in.dat", scoresImage(7, {900, 800, 0, 0, 0}));
         return ov::SaveStore::importFile(dir + "in.dat", error, backedUp);
     }},
    {"restore",
     [](const std::string& dir, std::string* error, bool* backedUp) {
         writeBytes(dir + "old.dat", scoresImage(7, {900, 800, 0, 0, 0}));
         return ov::SaveStore::restore(dir + "old.dat", error, backedUp);
     }},
    {"clear", [](const std::string&, std::string* error,
                 bool* backedUp) { return ov::SaveStore::clearHighScores(error, backedUp); }},
    {"discard", [](const std::string&, std::string* error,
                   bool* backedUp) { return ov::SaveStore::discardSuspended(error, backedUp); }},
};

TEST_F(SaveStoreTest, AGoodSaveWhoseBackupCannotBeWrittenIsNotReplaced) {
    const std::string blocker = dataDir() + "backups";
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        std::vector<uint8_t> save = suspendedImage();
        // A first high score of 5000 makes the save differ from the input images, so each edit has
        // something to change.
        sw::setI32(save, sw::kHiscore, 5000);
        putSave(save);
        fs::remove_all(ov::fsPath(blocker));
        // A plain file where the backups folder belongs means that folder cannot be created. Each
        // edit must then refuse and leave both the save and that file as they were.
        writeText(blocker, "a file where the backups folder goes");  // no folder can be made there
        const std::string tmpDir = tmp / "";
        std::string error;
        bool backedUp = true;
        EXPECT_FALSE(edit.run(tmpDir, &error, &backedUp));
        EXPECT_EQ(readBytes(ov::SaveStore::path()), save);
        EXPECT_EQ(readText(blocker), "a file where the backups folder goes");
        EXPECT_EQ(error.rfind("The current save was left unchanged because its backup could not be written (Can't "
                              "write ",
                              0),
                  0u)
            << error;
        EXPECT_NE(error.find("Make sure " + blocker + "/ is a folder you can write to"), std::string::npos) << error;

        // With the folder usable again the same edit goes through and says so.
        fs::remove(ov::fsPath(blocker));
        error.clear();
        backedUp = false;
        EXPECT_TRUE(edit.run(tmpDir, &error, &backedUp)) << error;
        EXPECT_TRUE(backedUp);
        ASSERT_FALSE(ov::SaveStore::backups().empty());
        EXPECT_EQ(readBytes(ov::SaveStore::backups().front()), save);
    }
}

TEST_F(SaveStoreTest, WritesTellWhetherTheReplacedSaveWasBackedUp) {
    bool backedUp = true;
    ASSERT_TRUE(ov::SaveStore::write(scoresImage(1), nullptr, &backedUp));
    // With no earlier save, the first write reports backedUp false.
    EXPECT_FALSE(backedUp);  // there was no save to copy

    // A damaged save whose copy fails does not stop a write (restoring over it
    // is what a user does), but it is moved aside, not lost; that is no backup.
    putSave(scoresImage(-1));
    fs::remove_all(ov::fsPath(dataDir() + "backups"));
    writeText(dataDir() + "backups", "a file where the backups folder goes");
    backedUp = true;
    std::string error;
    ASSERT_TRUE(ov::SaveStore::write(scoresImage(2), &error, &backedUp)) << error;
    EXPECT_FALSE(backedUp);
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(2));
    EXPECT_EQ(readBytes(dataDir() + "Documents/orvanta102-unread-1.dat"), scoresImage(-1));
}

// The save's own reads fail, as with no read permission or an I/O error;
// every other file reads as usual.
bool saveUnreadable(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool* tooLarge) {
    // Matches readFile's signature. Any path other than the save is read normally. For the save,
    // the output is emptied, tooLarge is cleared, and the call reports failure.
    if (path != ov::SaveStore::path()) return ov::readFile(path, out, maxBytes, tooLarge);
    out.clear();
    if (tooLarge) *tooLarge = false;
    return false;
}

TEST_F(SaveStoreTest, AnEditOverASaveThatCannotBeReadKeepsItOrLeavesIt) {
    struct Case {
        const char* edit;
        bool canMoveAside;
        bool done;  // else refused, the save left in its place
    };
    // import and restore succeed only when the unreadable save can be moved aside. clear and
    // discard are refused either way.
    const Case cases[] = {
        {"import", true, true},   {"import", false, false},  {"restore", true, true},
        {"restore", false, false}, {"clear", true, false},   {"clear", false, false},
        {"discard", true, false}, {"discard", false, false},
    };
    const std::string docs = dataDir() + "Documents/";
    const std::string kept = docs + "orvanta102-unread-1.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + (c.canMoveAside ? ", can move aside" : ", cannot move aside"));
        const Edit& edit = *std::find_if(std::begin(kEdits), std::end(kEdits),
                                         [&](const Edit& e) { return std::string(e.name) == c.edit; });
        // Documents is deleted before each case, so the kept copy is always numbered unread-1.
        fs::remove_all(ov::fsPath(docs));
        std::vector<uint8_t> save = suspendedImage();
        sw::setI32(save, sw::kHiscore, 5000);
        putSave(save);
        ov::store_detail::setReadForTests(saveUnreadable);
        ov::setKeepFnForTests(c.canMoveAside ? ov::KeepFn(nullptr)
                                             : [](const std::string&, const std::string&, ov::KeepBy) {
                                                   return std::string("the file is in use");
                                               });
        LogCapture log;
        std::string error;
        bool backedUp = true;
        const bool done = edit.run(tmp / "", &error, &backedUp);
        // Both hooks are reset before the checks, so the reads below see the real files.
        ov::store_detail::setReadForTests(nullptr);
        ov::setKeepFnForTests(nullptr);

        EXPECT_EQ(done, c.done) << error;
        if (done) {
            EXPECT_EQ(readBytes(kept), save);
            EXPECT_FALSE(backedUp);  // moved aside, not backed up
            EXPECT_TRUE(log.contains("could not be read; it was kept as " + kept)) << error;
        } else {
            EXPECT_EQ(readBytes(ov::SaveStore::path()), save);
            EXPECT_FALSE(ov::fileExists(kept));
            EXPECT_EQ(error.rfind("The save " + ov::SaveStore::path() + " could not be read (", 0), 0u) << error;
            EXPECT_NE(error.find("it was left as it is. Make sure"), std::string::npos) << error;
        }
        // In every case, the save's temporary is gone once the edit returns.
        EXPECT_FALSE(ov::fileExists(ov::store_detail::saveTempPath(ov::SaveStore::path())));
    }
}

TEST_F(SaveStoreTest, ASaveMovedAsideReturnsWhenItsReplacementFails) {
    putSave(scoresImage(1));
    ov::store_detail::setReadForTests(saveUnreadable);
    // The save cannot be read, and its replacement fails. The save moved aside must then return to
    // its place, leaving no unread-1 file.
    ov::setReplaceFnForTests([](const std::string&, const std::string& to) {
        return ov::fromFsPath(ov::fsPath(to).filename()) != "orvanta102.dat";
    });
    std::string error;
    EXPECT_FALSE(ov::SaveStore::write(scoresImage(2), &error));
    EXPECT_EQ(error, "Can't replace " + ov::SaveStore::path() + " (is the game running?).");
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(1));
    EXPECT_FALSE(ov::fileExists(dataDir() + "Documents/orvanta102-unread-1.dat"));
}

// What lay at the save's temporary when the unreadable save was moved aside.
std::vector<uint8_t>* gTempWhenMoved = nullptr;
std::string noteTempThenMove(const std::string& from, const std::string& to, ov::KeepBy how) {
    *gTempWhenMoved = readBytes(ov::store_detail::saveTempPath(ov::SaveStore::path()));
    // The hook records the temporary's bytes at the moment of the move, then performs the real
    // move. A result equal to the new image shows the new save was already on disk.
    return ov::systemKeepCopy(from, to, how);
}

// A kill or a power cut while the new save is written must find the old one in
// its place: it leaves only for the moment of two renames.
TEST_F(SaveStoreTest, ANewSaveIsOnTheDiskBeforeAnUnreadableOneLeavesItsPlace) {
    putSave(scoresImage(1));
    ov::store_detail::setReadForTests(saveUnreadable);
    std::vector<uint8_t> tempWhenMoved;
    gTempWhenMoved = &tempWhenMoved;
    ov::setKeepFnForTests(&noteTempThenMove);
    std::string error;
    EXPECT_TRUE(ov::SaveStore::write(scoresImage(2), &error)) << error;
    EXPECT_EQ(tempWhenMoved, scoresImage(2));
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(2));
    EXPECT_EQ(readBytes(dataDir() + "Documents/orvanta102-unread-1.dat"), scoresImage(1));
}

// The new save cannot be put in place, and another program's save has taken the
// name meanwhile: the one moved aside stays where it was moved, and both the log
// and the sentence the footer shows say where.
TEST_F(SaveStoreTest, ASaveThatCannotBePutBackIsNamedWithWhereItLies) {
    putSave(scoresImage(1));
    ov::store_detail::setReadForTests(saveUnreadable);
    // For the save's own name, the hook puts a third image there and reports failure, standing for
    // another program taking the name. The kept copy then stays at unread-1, and both the error
    // and the log name where it lies.
    ov::setReplaceFnForTests([](const std::string& from, const std::string& to) {
        if (ov::fromFsPath(ov::fsPath(to).filename()) != "orvanta102.dat") return ov::systemReplaceFile(from, to);
        writeBytes(to, scoresImage(3));
        return false;
    });
    LogCapture log;
    std::string error;
    EXPECT_FALSE(ov::SaveStore::write(scoresImage(2), &error));
    const std::string kept = dataDir() + "Documents/orvanta102-unread-1.dat";
    EXPECT_EQ(readBytes(kept), scoresImage(1));
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(3));
    EXPECT_EQ(error, "Can't replace " + ov::SaveStore::path() +
                         " (is the game running?). The save that was there before is kept as " + kept +
                         ": it could not be put back (another file is there now).");
    EXPECT_TRUE(log.contains("save: the write failed, and " + kept + " could not be put back as " +
                             ov::SaveStore::path() + " (another file is there now)"))
        << error;
}

}  // namespace
}  // namespace ovtest
