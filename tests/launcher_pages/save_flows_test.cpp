// The saves flows against a real save store in a temporary data folder:
// previews import the bytes they showed, exports name their files, backups
// tell a failed write from nothing to back up, restores keep their source,
// save edits wait while the game runs, and the finders' order is kept.
#include <gtest/gtest.h>

#include "pages/save_flows.h"
#include "saves/save_store.h"
#include "saves/store_detail.h"
#include "support/atomic_file.h"
#include "support/kept_copies.h"
#include "support/fileio.h"

#include "pages_testing.h"
#include "testkit.h"

namespace {

using pagestest::SaveSpec;

// Each test gets a fresh temporary folder with the data folder redirected to its "data/"
// subfolder. Members are built in declaration order, so dir exists before data points into it.
class SaveFlows : public ::testing::Test {
protected:
    ovtest::TempDir dir;
    pagestest::DataDirAt data{dir / "data/"};

    // Reads the store's current save file back as raw bytes.
    std::vector<uint8_t> current() { return ovtest::readBytes(ov::SaveStore::path()); }
};

// A raw save whose last score is 123 starts with the byte '{': the store's
// file import would take it for a JSON export.
std::vector<uint8_t> braceSave() {
    // hi[0] = 900 is the value the preview test reads back to confirm the raw save was parsed.
    SaveSpec s;
    s.last = 123;
    s.hi[0] = 900;
    s.hi[1] = 120;
    return pagestest::saveImage(s);
}

// The current save starts as a zero image so the import has something to back up. The toast and
// the single backup confirm that it did.
TEST_F(SaveFlows, PreviewedRawSaveStartingWithBraceIsImportedAsPreviewed) {
    pagestest::writeCurrentSave(pagestest::saveImage({}));
    const std::vector<uint8_t> bytes = braceSave();
    ASSERT_EQ(bytes[0], '{');
    const std::string file = dir / "from a friend.dat";
    ovtest::writeBytes(file, bytes);

    // The second argument is whether the game runs, so false allows the preview to offer the
    // import.
    ol::SavePreview p = ol::previewSave(file, false);
    ASSERT_EQ(p.kind, ol::PreviewKind::Offer);
    EXPECT_TRUE(p.info.valid);
    EXPECT_EQ(p.info.highScores[0], 900);
    // The file changes after the preview was shown: the shown bytes still win.
    ovtest::writeBytes(file, pagestest::saveImage({}));

    // importPreviewed writes the bytes held in p, not the file. The file was overwritten after the
    // preview, yet current() still equals bytes.
    ol::Toast t = ol::importPreviewed(p, false);
    EXPECT_EQ(t.text, "save imported (the previous one was backed up)");
    EXPECT_FALSE(t.error);
    EXPECT_EQ(current(), bytes);
    EXPECT_EQ(ov::SaveStore::backups().size(), 1u);  // the previous save was backed up
}

// The export toast names only the file name. The current save is then zeroed, so reading 4000
// afterwards proves the JSON was imported.
TEST_F(SaveFlows, JsonExportImportsAtOnceWhateverTheCaseOfItsExtension) {
    SaveSpec s;
    s.hi[0] = 4000;
    pagestest::writeCurrentSave(pagestest::saveImage(s));
    const std::string json = dir / "save.JSON";
    EXPECT_EQ(ol::runExport(ol::ExportKind::Json, json).text, "save exported: save.JSON");
    pagestest::writeCurrentSave(pagestest::saveImage({}));

    // A JSON export skips the Offer step: previewing it already imports, and the kind is
    // ImportedNow.
    ol::SavePreview p = ol::previewSave(json, false);
    EXPECT_EQ(p.kind, ol::PreviewKind::ImportedNow);
    EXPECT_EQ(p.toast.text, "save imported (the previous one was backed up)");
    EXPECT_EQ(ov::SaveStore::current().highScores[0], 4000);

    // A broken JSON is still ImportedNow but gives a 6-second error toast starting "could not
    // import: ". The current save keeps 4000.
    ovtest::writeText(dir / "broken.json", "{ not json");
    p = ol::previewSave(dir / "broken.json", false);
    EXPECT_EQ(p.kind, ol::PreviewKind::ImportedNow);
    EXPECT_TRUE(p.toast.error);
    EXPECT_EQ(p.toast.seconds, 6);
    EXPECT_EQ(p.toast.text.rfind("could not import: ", 0), 0u);
    EXPECT_EQ(ov::SaveStore::current().highScores[0], 4000);
}

// 675 bytes is one short of the 676 a save needs. The preview becomes an Info note and holds no
// bytes.
TEST_F(SaveFlows, FilesThatAreNotSavesOpenTheNoteBox) {
    ovtest::writeBytes(dir / "short.dat", std::vector<uint8_t>(675, 0));
    ol::SavePreview p = ol::previewSave(dir / "short.dat", false);
    EXPECT_EQ(p.kind, ol::PreviewKind::Info);
    EXPECT_EQ(p.infoText, "This file cannot be read: This file has 675 bytes; a Orvanta save (orvanta102.dat) has exactly 676.");
    EXPECT_TRUE(p.bytes.empty());

    // flag 2 writes a suspended-game word outside what a save allows. A file without an extension
    // is still read and rejected with the not-a-save text.
    SaveSpec bad;
    bad.flag = 2;
    ovtest::writeBytes(dir / "noext", pagestest::saveImage(bad));
    p = ol::previewSave(dir / "noext", false);
    EXPECT_EQ(p.kind, ol::PreviewKind::Info);
    EXPECT_EQ(p.infoText.rfind("This is not a Orvanta save (", 0), 0u);
    EXPECT_NE(p.infoText.find("). Saves are 676-byte orvanta102.dat files."), std::string::npos);
    // An Info preview has no bytes, so importing it returns empty text and writes nothing.
    EXPECT_EQ(ol::importPreviewed(p, false).text, "");  // nothing to import

    // A missing file gets the same "cannot be read" prefix as a short one.
    p = ol::previewSave(dir / "missing.dat", false);
    EXPECT_EQ(p.infoText.rfind("This file cannot be read: ", 0), 0u);
}

TEST_F(SaveFlows, SaveEditsWaitWhileTheGameRuns) {
    const std::vector<uint8_t> mine = pagestest::saveImage({});
    pagestest::writeCurrentSave(mine);
    ovtest::writeBytes(dir / "other.dat", braceSave());
    // With the game running, the preview is Blocked at once and shows the wait line as an error.
    ol::SavePreview p = ol::previewSave(dir / "other.dat", true);
    EXPECT_EQ(p.kind, ol::PreviewKind::Blocked);
    EXPECT_EQ(p.toast.text, ol::kSaveEditsWaitLine);
    EXPECT_TRUE(p.toast.error);

    // The preview is made while stopped and the import is attempted while running. The check is
    // repeated at import time and the save stays as it was.
    p = ol::previewSave(dir / "other.dat", false);  // previewed before the game started
    ol::Toast t = ol::importPreviewed(p, true);      // accepted while it runs
    EXPECT_EQ(t.text, ol::kSaveEditsWaitLine);
    EXPECT_EQ(current(), mine);

    // backUpNow takes no running flag and works, while restoring with running true returns the
    // wait line.
    ASSERT_FALSE(ol::backUpNow().error);
    EXPECT_EQ(ol::restoreBackup(ov::SaveStore::backups(), 0, true).text, ol::kSaveEditsWaitLine);
    EXPECT_FALSE(ol::saveEditsAllowed(true));
    EXPECT_TRUE(ol::saveEditsAllowed(false));
}

struct TargetCase {
    ol::ExportKind kind;
    const char* chosen;
    const char* target;
};

// Every chosen path lies in dir. Dat appends ".dat" unless the name already ends in it in any
// case, and Json does the same with ".json". An existing folder, with or without a trailing slash,
// gets the orvanta102 file inside it.
TEST_F(SaveFlows, ExportTargetNames) {
    ov::makeDirs(dir / "picked");
    const TargetCase cases[] = {
        {ol::ExportKind::Dat, "name", "name.dat"},
        {ol::ExportKind::Dat, "name.txt", "name.txt.dat"},
        {ol::ExportKind::Dat, "NAME.DAT", "NAME.DAT"},
        {ol::ExportKind::Json, "save.JSON", "save.JSON"},
        {ol::ExportKind::Json, "save.dat", "save.dat.json"},
        {ol::ExportKind::Dat, "picked", "picked/orvanta102.dat"},  // a folder from the built-in browser
        {ol::ExportKind::Json, "picked/", "picked/orvanta102.json"},
    };
    for (const TargetCase& c : cases) {
        // The third argument marks a path from the built-in browser. None of the targets exist, so
        // no overwrite question is raised.
        ol::ExportPlan plan = ol::planExport(c.kind, dir / c.chosen, true);
        EXPECT_EQ(plan.target, dir / c.target) << c.chosen;
        EXPECT_FALSE(plan.askOverwrite) << c.chosen;
    }
}

// askOverwrite is true when the final target exists and either the name was built here or the
// built-in browser picked it. It is false when a system dialog already chose that exact name.
TEST_F(SaveFlows, ExistingExportTargetsAreAskedAbout) {
    ov::makeDirs(dir / "picked");
    ovtest::writeText(dir / "picked/orvanta102.dat", "old");
    ovtest::writeText(dir / "old.dat", "old");
    ovtest::writeText(dir / "old.txt.dat", "old");
    EXPECT_TRUE(ol::planExport(ol::ExportKind::Dat, dir / "picked", false).askOverwrite);
    EXPECT_TRUE(ol::planExport(ol::ExportKind::Dat, dir / "old.dat", true).askOverwrite);    // browser
    EXPECT_FALSE(ol::planExport(ol::ExportKind::Dat, dir / "old.dat", false).askOverwrite);  // the system asked
    EXPECT_TRUE(ol::planExport(ol::ExportKind::Dat, dir / "old.txt", false).askOverwrite);   // renamed here
    // The question names only the file, not its folder.
    EXPECT_EQ(ol::overwriteQuestion(dir / "picked/orvanta102.dat"),
              "orvanta102.dat already exists there. Replace it with the current save?");
}

// With no save, the export fails with the store's own error text, including its path, and creates
// no target.
TEST_F(SaveFlows, RawExportWritesTheSaveAtomically) {
    const std::string target = dir / "out.dat";
    ol::Toast t = ol::runExport(ol::ExportKind::Dat, target);
    EXPECT_TRUE(t.error);
    EXPECT_EQ(t.text, "export failed: There is no save file yet (" + ov::SaveStore::path() + ").");
    EXPECT_FALSE(ov::fileExists(target));

    SaveSpec s;
    s.hi[0] = 77;
    pagestest::writeCurrentSave(pagestest::saveImage(s));
    // An older file at the target is fully replaced by the save image, and no ".tmp" file is left
    // behind.
    ovtest::writeText(target, "an older export");
    t = ol::runExport(ol::ExportKind::Dat, target);
    EXPECT_EQ(t.text, "save exported: out.dat");
    EXPECT_EQ(t.seconds, 4);
    EXPECT_EQ(ovtest::readBytes(target), pagestest::saveImage(s));
    EXPECT_FALSE(ov::fileExists(target + ".tmp"));

    // A folder at the target path cannot be written, and the toast gives a generic reason.
    ov::makeDirs(dir / "a folder.dat");  // a target that cannot be written
    t = ol::runExport(ol::ExportKind::Dat, dir / "a folder.dat");
    EXPECT_EQ(t.text, "export failed: cannot write the file");
    EXPECT_TRUE(t.error);
}

// Both the absence of a save file and an empty file give the same "nothing to back up" error.
TEST_F(SaveFlows, BackUpNowTellsNothingFromFailure) {
    ol::Toast t = ol::backUpNow();
    EXPECT_EQ(t.text, "nothing to back up");
    EXPECT_TRUE(t.error);

    pagestest::writeCurrentSave({});  // an empty file
    EXPECT_EQ(ol::backUpNow().text, "nothing to back up");

    pagestest::writeCurrentSave(pagestest::saveImage({}));
    // A plain file named backups blocks the backups folder. The write fails with a different
    // 6-second "could not back up: " error, which tells failure apart from nothing.
    ovtest::writeText(ov::Paths::dataDir() + "backups", "a file where the backups folder goes");
    t = ol::backUpNow();
    EXPECT_EQ(t.text.rfind("could not back up: ", 0), 0u) << t.text;
    EXPECT_TRUE(t.error);
    EXPECT_EQ(t.seconds, 6);

    // Once the blocking file is gone, the toast names the new backup's file name.
    std::filesystem::remove(ov::fsPath(ov::Paths::dataDir() + "backups"));
    t = ol::backUpNow();
    EXPECT_FALSE(t.error);
    ASSERT_EQ(ov::SaveStore::backups().size(), 1u);
    EXPECT_EQ(t.text, "backup made: " + ov::fromFsPath(ov::fsPath(ov::SaveStore::backups()[0]).filename()));
    // Backing up identical bytes again returns the same text, naming the existing backup.
    EXPECT_EQ(ol::backUpNow().text, t.text);  // the same bytes again: the existing backup is named
}

TEST_F(SaveFlows, RestoringTheOldestOfFiveKeepsIt) {
    std::vector<std::vector<uint8_t>> images;
    // Five distinct images with hi[0] 100 to 104 are each backed up, then the current save is
    // replaced by 999. list.back() is the oldest backup, holding images[0].
    for (int i = 0; i < 5; ++i) {
        SaveSpec s;
        s.hi[0] = 100 + i;
        images.push_back(pagestest::saveImage(s));
        pagestest::writeCurrentSave(images.back());
        ASSERT_FALSE(ol::backUpNow().error);
    }
    SaveSpec now;
    now.hi[0] = 999;
    pagestest::writeCurrentSave(pagestest::saveImage(now));
    std::vector<std::string> list = ov::SaveStore::backups();
    ASSERT_EQ(list.size(), 5u);
    const std::string oldest = list.back();

    // Restoring backs up the current save first, and the oldest file is still expected to exist
    // afterwards.
    ol::Toast t = ol::restoreBackup(list, 4, false);
    EXPECT_EQ(t.text, "backup restored (the current save was backed up first)");
    EXPECT_EQ(current(), images[0]);
    EXPECT_TRUE(ov::fileExists(oldest));
    // Index 5 is past the end of a five-entry list: empty text, nothing changes.
    EXPECT_EQ(ol::restoreBackup(list, 5, false).text, "");  // outside the list: nothing happens

    // A 10-byte file is not a save, so restoring it fails and the current save stays images[0].
    ovtest::writeBytes(dir / "bad.dat", std::vector<uint8_t>(10, 0));
    t = ol::restoreBackup({dir / "bad.dat"}, 0, false);
    EXPECT_EQ(t.text.rfind("could not restore: ", 0), 0u);
    EXPECT_EQ(current(), images[0]);  // unchanged
}

// file holds a raw save and json an export of the same bytes. The current save is then deleted so
// the first edits find no save.
TEST_F(SaveFlows, EditsClaimABackupOnlyWhenOneWasMade) {
    SaveSpec s;
    s.hi[0] = 5000;
    const std::vector<uint8_t> good = pagestest::saveImage(s);
    const std::string file = dir / "in.dat";
    ovtest::writeBytes(file, braceSave());
    const std::string json = dir / "in.json";
    pagestest::writeCurrentSave(braceSave());
    ASSERT_FALSE(ol::runExport(ol::ExportKind::Json, json).error);
    std::filesystem::remove(ov::fsPath(ov::SaveStore::path()));

    // No save before: nothing was backed up, and the footer does not say so.
    EXPECT_EQ(ol::importPreviewed(ol::previewSave(file, false), false).text, "save imported");
    // Deleted again so the restore also starts with no save and its toast has no backup clause.
    std::filesystem::remove(ov::fsPath(ov::SaveStore::path()));
    EXPECT_EQ(ol::restoreBackup({file}, 0, false).text, "backup restored");

    // A good save and no way to back it up: each edit is refused and the save stays.
    pagestest::writeCurrentSave(good);
    // The backups folder is replaced by a plain file, so any backup write fails.
    std::filesystem::remove_all(ov::fsPath(ov::Paths::dataDir() + "backups"));
    ovtest::writeText(ov::Paths::dataDir() + "backups", "a file where the backups folder goes");
    // All three edit paths (import, JSON import, restore) must report an error saying the save was
    // left unchanged, and none may claim a backup.
    for (const ol::Toast& t : {ol::importPreviewed(ol::previewSave(file, false), false),
                               ol::previewSave(json, false).toast, ol::restoreBackup({file}, 0, false)}) {
        EXPECT_TRUE(t.error) << t.text;
        EXPECT_NE(t.text.find("left unchanged because its backup could not be written"), std::string::npos) << t.text;
        EXPECT_EQ(t.text.find("backed up first"), std::string::npos) << t.text;
    }
    EXPECT_EQ(current(), good);
}

// The setup matches the previous test, but here the current save exists and cannot be read.
TEST_F(SaveFlows, EditsOverASaveThatCannotBeReadKeepItAndClaimNoBackup) {
    SaveSpec s;
    s.hi[0] = 5000;
    const std::vector<uint8_t> unread = pagestest::saveImage(s);
    const std::string file = dir / "in.dat";
    ovtest::writeBytes(file, braceSave());
    const std::string json = dir / "in.json";
    pagestest::writeCurrentSave(braceSave());
    ASSERT_FALSE(ol::runExport(ol::ExportKind::Json, json).error);
    const ol::SavePreview preview = ol::previewSave(file, false);
    ASSERT_EQ(preview.kind, ol::PreviewKind::Offer);

    // Only the save itself cannot be read (no permission, an I/O error).
    ov::store_detail::setReadForTests([](const std::string& path, std::vector<uint8_t>& out, size_t max, bool* big) {
        return path != ov::SaveStore::path() && ov::readFile(path, out, max, big);
    });
    // The unreadable save is expected to be moved here, beside the save, as the first unread copy.
    const std::string kept = ov::Paths::dataDir() + "Documents/orvanta102-unread-1.dat";
    using Run = ol::Toast (*)(const ol::SavePreview& preview, const std::string& file, const std::string& json);
    struct Case {
        const char* name;
        Run run;
        const char* footer;
    };
    // Captureless lambdas convert to the Run function pointer, and each case runs one edit path.
    const Case cases[] = {
        {"import",
         [](const ol::SavePreview& p, const std::string&, const std::string&) { return ol::importPreviewed(p, false); },
         "save imported"},
        {"json",
         [](const ol::SavePreview&, const std::string&, const std::string& j) {
             return ol::previewSave(j, false).toast;
         },
         "save imported"},
        {"restore",
         [](const ol::SavePreview&, const std::string& f, const std::string&) {
             return ol::restoreBackup({f}, 0, false);
         },
         "backup restored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kept copy is removed and the save rewritten before each case so every case starts
        // alike.
        std::filesystem::remove(ov::fsPath(kept));
        pagestest::writeCurrentSave(unread);
        const ol::Toast t = c.run(preview, file, json);
        // The footer has no backup clause because the kept copy is not a backup. There is no
        // error, and the kept file holds the old bytes.
        EXPECT_EQ(t.text, c.footer);  // kept beside the save, which is no backup
        EXPECT_FALSE(t.error);
        EXPECT_EQ(ovtest::readBytes(kept), unread);
    }

    // When it cannot even be moved aside, the edit is refused and says what to do.
    std::filesystem::remove(ov::fsPath(kept));
    pagestest::writeCurrentSave(unread);
    // The keep hook returns an error text, so moving the save aside fails. Both hooks are cleared
    // right after the call so later code uses the real functions.
    ov::setKeepFnForTests(
        [](const std::string&, const std::string&, ov::KeepBy) { return std::string("the file is in use"); });
    const ol::Toast t = ol::restoreBackup({file}, 0, false);
    ov::setKeepFnForTests(nullptr);
    ov::store_detail::setReadForTests(nullptr);
    EXPECT_TRUE(t.error);
    EXPECT_EQ(t.text.rfind("could not restore: The save " + ov::SaveStore::path() + " could not be read (", 0), 0u)
        << t.text;
    EXPECT_NE(t.text.find("it was left as it is. Make sure"), std::string::npos) << t.text;
    EXPECT_EQ(current(), unread);

    // Moved aside, but the new save could not take its place and the old one
    // could not return (another program wrote a save there meanwhile): the
    // footer says where it lies.
    ov::store_detail::setReadForTests([](const std::string& path, std::vector<uint8_t>& out, size_t max, bool* big) {
        return path != ov::SaveStore::path() && ov::readFile(path, out, max, big);
    });
    // Replacing onto the save path writes a different save there and reports failure, so the old
    // save cannot return. Other targets still use systemReplaceFile.
    ov::setReplaceFnForTests([](const std::string& from, const std::string& to) {
        if (to != ov::SaveStore::path()) return ov::systemReplaceFile(from, to);
        ovtest::writeBytes(to, braceSave());
        return false;
    });
    const ol::Toast lost = ol::restoreBackup({file}, 0, false);
    ov::setReplaceFnForTests(nullptr);
    ov::store_detail::setReadForTests(nullptr);
    // The error names the kept path, and that file still holds the original bytes.
    EXPECT_TRUE(lost.error);
    EXPECT_NE(lost.text.find("The save that was there before is kept as " + kept + ": it could not be put back"),
              std::string::npos)
        << lost.text;
    EXPECT_EQ(ovtest::readBytes(kept), unread);
}

TEST(SaveFlowLists, BackupItems) {
    // An empty list shows a placeholder item. Otherwise only file names are listed, in the given
    // order.
    EXPECT_EQ(ol::backupListItems({}), std::vector<std::string>{"(no backups yet)"});
    EXPECT_EQ(ol::backupListItems({"/d/backups/orvanta102-2.dat", "/d/backups/orvanta102-1.dat"}),
              (std::vector<std::string>{"orvanta102-2.dat", "orvanta102-1.dat"}));
}

TEST(SaveFlowLists, IPhoneBackupRoots) {
    // Each base is joined with '/', whatever separator it uses. The first base gives the Apple
    // Computer root and the second gives two roots.
    EXPECT_EQ(ol::iPhoneBackupRoots("C:\\Users\\a\\AppData\\Roaming", "C:\\Users\\a\\"),
              (std::vector<std::string>{"C:\\Users\\a\\AppData\\Roaming/Apple Computer/MobileSync/Backup",
                                        "C:\\Users\\a\\Apple/MobileSync/Backup",
                                        "C:\\Users\\a\\Library/Application Support/MobileSync/Backup"}));
    // A null first base is skipped, leaving the two roots under the home base.
    EXPECT_EQ(ol::iPhoneBackupRoots(nullptr, "/home/a/"),
              (std::vector<std::string>{"/home/a/Apple/MobileSync/Backup",
                                        "/home/a/Library/Application Support/MobileSync/Backup"}));
    // An empty first base and a null second one yield no roots.
    EXPECT_EQ(ol::iPhoneBackupRoots("", nullptr), std::vector<std::string>{});
}

// Each existing root goes to the finder whole, so the finder's newest-first
// order across the backups inside it decides; missing roots are skipped.
TEST(SaveFlowLists, IPhoneSearchHandsWholeRootsToTheFinderInOrder) {
    // Only b and c are created, so a must be skipped without calling the finder.
    ovtest::TempDir d;
    ov::makeDirs(d / "b");
    ov::makeDirs(d / "c");
    std::vector<std::string> asked;
    // The finder records every root it is given and finds a save only in c. The search goes on
    // past b's empty answer.
    std::string found = ol::searchIPhoneBackups({d / "a", d / "b", d / "c"}, [&](const std::string& root) {
        asked.push_back(root);
        return root == d / "c" ? root + "/newest/save" : std::string();
    });
    EXPECT_EQ(asked, (std::vector<std::string>{d / "b", d / "c"}));
    EXPECT_EQ(found, d / "c" + "/newest/save");
}

// An empty folder gives no path and an explanatory note from both searches. An empty program path
// finds nothing.
TEST_F(SaveFlows, PickedFoldersWithoutASave) {
    ov::makeDirs(dir / "empty");
    ol::FolderSearch r = ol::searchTouchHleFolder(dir / "empty");
    EXPECT_TRUE(r.savePath.empty());
    EXPECT_EQ(r.infoText,
              "No Orvanta save was found in that folder. Look for touchHLE_sandbox inside the touchHLE folder.");
    r = ol::searchBackupFolder(dir / "empty");
    EXPECT_TRUE(r.savePath.empty());
    EXPECT_FALSE(r.infoText.empty());
    EXPECT_EQ(ol::touchHleSaveBeside(""), "");
}

// Builds a touchHLE folder with a sandbox save and a program file. Searching beside the program
// finds that save, and it previews as an Offer. The folder search returns the same path.
TEST_F(SaveFlows, TouchHleSaveBesideTheProgram) {
    const std::string sandbox = dir / "touchHLE/touchHLE_sandbox/com.quillfen.orvanta/Documents/";
    ov::makeDirs(sandbox);
    ovtest::writeBytes(sandbox + "orvanta102.dat", braceSave());
    ovtest::writeText(dir / "touchHLE/touchHLE_ov.exe", "");
    const std::string found = ol::touchHleSaveBeside(dir / "touchHLE/touchHLE_ov.exe");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(ol::previewSave(found, false).kind, ol::PreviewKind::Offer);
    EXPECT_EQ(ol::searchTouchHleFolder(dir / "touchHLE").savePath, found);
}

}  // namespace
