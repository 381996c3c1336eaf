// The launcher's verified import: progress, cancellation, the swap with its
// roll-back (a seam over the rename, as tests run as root), the free-space
// boundary (a seam over the query), and folders the import did not make.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "import/import_internal.h"
#include "ios/game_file_check.h"
#include "log_capture.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;

// The refusal of a folder that holds `name`, which the import did not put there.
std::string foreignEntrySentence(const std::string& folder, const std::string& name) {
    // Tests compare this text with EXPECT_EQ, so it must match the import's refusal word for word.
    // `folder` is the full path of whichever folder holds the entry (the assets folder, its ".tmp"
    // or its ".old"), and `name` is quoted twice.
    return "The folder " + folder + " holds \"" + name +
           "\", which was not imported from the game, so the import will not replace or delete the folder. Move \"" +
           name + "\" elsewhere, or choose another folder for the game files.";
}

// One recorded call of the progress callback. The defaulted operator== lets a test compare a whole
// call at once, such as Progress{47, 47, ""}.
struct Progress {
    int32_t done;
    int32_t total;
    std::string name;
    bool operator==(const Progress&) const = default;
};

// Seam state; each test sets what it needs.
struct FsSeam {
    // UINT64_MAX means free space never blocks an import unless a test lowers it after make().
    static inline uint64_t freeBytes = UINT64_MAX;
    // When set, freeSpace reports failure. FreeSpaceBoundary shows that the import then goes ahead
    // anyway.
    static inline bool freeQueryFails = false;
    // The folder that the last free-space query named, so tests can check that the parent of the
    // destination was asked.
    static inline std::string askedFolder;
    static inline std::string failFrom;  // a rename from this path fails
    static inline std::string failOnto;  // a rename onto this path fails
    // Every rename attempted, in order. Failed ones are included too, because the pair is recorded
    // before the failure check.
    static inline std::vector<std::pair<std::string, std::string>> renames;

    // Records the move, fails with the fixed reason "the file is in use" when either path matches
    // a chosen failure, and otherwise performs the real rename. Because of that, folders truly
    // move and later checks on disk see the result. The reason text appears verbatim in the
    // expected sentences.
    static bool rename(const std::string& from, const std::string& to, std::string& error) {
        renames.emplace_back(from, to);
        if (from == failFrom || to == failOnto) {
            error = "the file is in use";
            return false;
        }
        return ov::systemImportFileSystem().rename(from, to, error);
    }
    // Stores the folder asked about and hands back the value the test chose. The return value is
    // the opposite of freeQueryFails.
    static bool freeSpace(const std::string& folder, uint64_t& available) {
        askedFolder = folder;
        available = freeBytes;
        return !freeQueryFails;
    }
    // The static state outlives each test, so every field is reset here. A test must therefore set
    // failFrom, failOnto, freeBytes or freeQueryFails after calling make(), never before. The
    // returned struct can still have its rename replaced afterwards.
    static ov::ImportFileSystem make() {
        freeBytes = UINT64_MAX;
        freeQueryFails = false;
        askedFolder.clear();
        failFrom.clear();
        failOnto.clear();
        renames.clear();
        ov::ImportFileSystem f;
        f.rename = rename;
        f.freeSpace = freeSpace;
        return f;
    }
};

// The outcome of one import together with every progress call it made, in order.
struct ImportRun {
    ov::ImportReport report;
    std::vector<Progress> progress;
};

ImportRun runImport(const std::string& source, const std::string& dest, bool allowUnknown, const ov::ImportFileSystem& sys,
              std::atomic<bool>* cancel = nullptr, int cancelAt = -1, ov::Manifest manifest = {}) {
    ImportRun run;
    // The call is recorded before the flag is raised. With cancelAt k, exactly k+1 calls are
    // recorded, which is what CancelFromTheProgressCallback expects.
    const ov::ImportProgress cb = [&](int32_t done, int32_t total, const std::string& name) {
        run.progress.push_back({done, total, name});
        if (cancel && done == cancelAt) cancel->store(true);
    };
    // Runs the checked import with this run's callback, cancel flag, manifest and file-system
    // seam, and keeps its report.
    run.report = ov::importDumpCheckedWith(source, dest, allowUnknown, cb, cancel,
                                           manifest.empty() ? ovtest::standinManifest() : manifest, sys);
    return run;
}

using ovtest::pathExists;

// An assets folder as an earlier import left it: 47 files of a marked content.
void oldAssets(const std::string& dest) {
    // Each of the kManifest files gets the 3-byte content "old". This lets expectOldAssets tell
    // untouched files from imported ones.
    ov::makeDirs(dest);
    for (const ov::ManifestEntry& row : ov::kManifest) ovtest::writeText(dest + "/" + std::string(row.name), "old");
}

// Passes only if every manifest file still reads "old", meaning the import left the folder as it
// was.
void expectOldAssets(const std::string& dest) {
    for (const ov::ManifestEntry& row : ov::kManifest)
        EXPECT_EQ(ovtest::readText(dest + "/" + std::string(row.name)), "old") << row.name;
}

// A good copy over an earlier import: every file staged and verified, then the swap replaces the
// old folder.
TEST(ImportChecked, VerifiedCopyWithProgressSequence) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "data/assets";
    oldAssets(dest);
    const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make());
    EXPECT_TRUE(run.report.ok) << run.report.message;
    EXPECT_EQ(run.report.message, "Imported 47 files (Orvanta 1.0, verified).");
    EXPECT_EQ(run.report.written, 47);
    EXPECT_EQ(run.report.verified, 47);
    EXPECT_EQ(run.report.differing, 0);
    // That is 48 calls: one per file with done = 0..46, naming the file about to be staged, and
    // then a final call announcing the swap.
    ASSERT_EQ(run.progress.size(), 48u);
    EXPECT_EQ(run.progress.front(), (Progress{0, 47, "Default.png"}));
    EXPECT_EQ(run.progress[46], (Progress{46, 47, "orvanta"}));
    // The swap's announcement carries done == total and an empty name.
    EXPECT_EQ(run.progress.back(), (Progress{47, 47, ""}));
    // Progress names follow kManifest order, one call per entry.
    for (int32_t i = 0; i < 47; ++i) EXPECT_EQ(run.progress[static_cast<size_t>(i)].name, ov::kManifest[static_cast<size_t>(i)].name);

    EXPECT_TRUE(ov::assetsComplete(dest));
    EXPECT_EQ(ovtest::readBytes(dest + "/font.png"), ovtest::readBytes(ovtest::standinApp() + "/font.png"));
    // Neither the staging folder nor the set-aside previous folder may remain after a successful
    // swap.
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    EXPECT_FALSE(pathExists(dest + ".old"));
    // The swap is exactly two moves: the old folder aside to ".old", then the staging folder in.
    // The ".old" folder is gone afterwards, yet it does not appear here as a rename.
    EXPECT_EQ(FsSeam::renames, (std::vector<std::pair<std::string, std::string>>{
                                   {dest, dest + ".old"}, {dest + ".tmp", dest}}));
}

// A copy whose title.png differs from the known version is refused unless the caller allows
// unknown versions.
TEST(ImportChecked, UnknownVersionNeedsPermission) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    oldAssets(dest);
    const std::string ipa = ovtest::standinIpa("altered1-v11");

    // With allowUnknown false, the version difference ends the import after staging, without a
    // swap.
    const ImportRun refused = runImport(ipa, dest, false, FsSeam::make());
    EXPECT_FALSE(refused.report.ok);
    EXPECT_EQ(refused.report.message,
              "This is Orvanta 1.1 (the known version is 1.0). 1 file differs from the known version: title.png. It "
              "may be another release or a modified copy. You can import anyway.");
    EXPECT_EQ(refused.report.written, 0);
    EXPECT_EQ(refused.report.verified, 46);
    EXPECT_EQ(refused.report.differing, 1);
    // 47 calls: each file was announced for staging, but the 48th call, the swap's announcement,
    // never came.
    EXPECT_EQ(refused.progress.size(), 47u) << "every file was staged, the swap never announced";
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    expectOldAssets(dest);

    // The same copy with allowUnknown true is swapped in, and the report still counts the one
    // differing file.
    const ImportRun allowed = runImport(ipa, dest, true, FsSeam::make());
    EXPECT_TRUE(allowed.report.ok);
    EXPECT_EQ(allowed.report.message, "Imported 47 files from an unverified version (1 differ from Orvanta 1.0).");
    EXPECT_EQ(allowed.report.written, 47);
    EXPECT_EQ(allowed.report.differing, 1);
    EXPECT_TRUE(ov::assetsComplete(dest));
}

TEST(ImportChecked, ProductManifestImportsARealCopyOnlyWhenAllowed) {
    ovtest::TempDir tmp;
    const ov::ImportReport refused =
        ov::importDumpChecked(ovtest::standinIpa("good"), tmp / "assets", false, nullptr, nullptr);
    EXPECT_FALSE(refused.ok);
    // The refusal leaves no destination folder behind.
    EXPECT_FALSE(pathExists(tmp / "assets"));
    const ov::ImportReport r = ov::importDumpChecked(ovtest::standinIpa("good"), tmp / "assets", true, nullptr, nullptr);
    EXPECT_TRUE(r.ok) << r.message;
    // This build has no digests of the known version: the sentence says so
    // instead of calling every file different.
    EXPECT_EQ(r.message, "Imported 47 files (Orvanta 1.0; this build cannot verify copies).");
    // With no digests, nothing counts as verified or differing: all 47 files are reported as
    // unverified.
    EXPECT_EQ(r.verified, 0);
    EXPECT_EQ(r.differing, 0);
    EXPECT_EQ(r.unverified, 47);
}

// A picture damaged inside an intact archive: the content check is what
// refuses it, with and without known digests, before the assets are touched.
TEST(ImportChecked, DamagedPictureIsRefusedEvenWhenAllowed) {
    for (const bool digests : {true, false}) {
        SCOPED_TRACE(digests ? "stand-in digests" : "no digests");
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        oldAssets(dest);
        const ov::ImportReport r = ov::importDumpCheckedWith(
            ovtest::standinIpa("corrupt-picture"), dest, true, nullptr, nullptr,
            digests ? ovtest::standinManifest() : ov::Manifest(ov::kManifest), FsSeam::make(), ios::checkGameFile);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message,
                  "1 file can't be read: title.png (damaged picture). The dump is damaged: copy it again from where "
                  "you got it.");
        EXPECT_EQ(r.missing, std::vector<std::string>{"title.png"});
        // No rename was tried, so the refusal came before the swap.
        EXPECT_TRUE(FsSeam::renames.empty());
        expectOldAssets(dest);
    }
}

TEST(ImportChecked, RefusedCopiesLeaveTheAssetsFolderAlone) {
    // progressCalls tells which copies are refused after staging (47 calls) and which before it
    // (0).
    struct Case { const char* variant; std::string sentenceStart; size_t progressCalls; };
    // The "other" copy fails the identity check, which comes before any file is staged. The
    // missing and damaged copies are only found out once all 47 have been announced.
    const Case cases[] = {
        {"missing1", "1 file is missing: oa_SE_quit.caf.", 47},
        {"damaged1", "1 file can't be read: title.png (", 47},
        {"other", "This app is not Orvanta (found: Other Game, com.example.other).", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        oldAssets(dest);
        const ImportRun run = runImport(ovtest::standinIpa(c.variant), dest, true, FsSeam::make());
        EXPECT_FALSE(run.report.ok);
        // An rfind at position 0 equals 0 only when the message starts with the expected sentence,
        // so these lines are a prefix test.
        EXPECT_EQ(run.report.message.rfind(c.sentenceStart, 0), 0u) << run.report.message;
        EXPECT_EQ(run.report.written, 0);
        EXPECT_EQ(run.progress.size(), c.progressCalls);
        EXPECT_TRUE(FsSeam::renames.empty());
        EXPECT_FALSE(pathExists(dest + ".tmp"));
        expectOldAssets(dest);
    }
}

TEST(ImportChecked, CancelFromTheProgressCallback) {
    // Cancelling at the first file, a middle file and the last file each leaves the assets
    // untouched.
    for (int at : {0, 10, 46}) {
        SCOPED_TRACE(at);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        oldAssets(dest);
        std::atomic<bool> cancel{false};
        const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make(), &cancel, at);
        EXPECT_FALSE(run.report.ok);
        EXPECT_EQ(run.report.message, "Import cancelled. Nothing was changed.");
        EXPECT_EQ(run.report.written, 0);
        // The flag is raised inside call number `at`, and no further call follows. So the import
        // stops before staging the next file.
        EXPECT_EQ(run.progress.size(), static_cast<size_t>(at + 1));
        EXPECT_TRUE(FsSeam::renames.empty());
        EXPECT_FALSE(pathExists(dest + ".tmp"));
        expectOldAssets(dest);
    }
    // Raised at the swap's announcement, the flag is no longer read.
    ovtest::TempDir tmp;
    // cancelAt 47 matches only the final call, the one that announces the swap.
    std::atomic<bool> cancel{false};
    const ImportRun late = runImport(ovtest::standinIpa("good"), tmp / "assets", false, FsSeam::make(), &cancel, 47);
    // Once the swap is under way, a raised flag no longer stops the import.
    EXPECT_TRUE(late.report.ok);
}

// The first move of the swap, the old folder aside, fails. The old folder stays in place and
// complete.
TEST(ImportChecked, OldFolderThatCannotBeMovedAsideStaysComplete) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    oldAssets(dest);
    ov::ImportFileSystem sys = FsSeam::make();
    // Set after make(), because make() clears it.
    FsSeam::failFrom = dest;
    const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, sys);
    EXPECT_FALSE(run.report.ok);
    EXPECT_EQ(run.report.message,
              "Can't replace " + dest + " (the file is in use). Close the game if it is running and try again.");
    EXPECT_EQ(run.report.written, 0);
    expectOldAssets(dest);
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    // The import removes its staging folder and creates no ".old" when the first move fails.
    EXPECT_FALSE(pathExists(dest + ".old"));
}

// The second move fails. The import must then move ".old" back, which is the third recorded
// rename.
TEST(ImportChecked, FailedMoveInRestoresThePreviousFolder) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    oldAssets(dest);
    ov::ImportFileSystem sys = FsSeam::make();
    // The rename from the staging folder fails, but moving the old folder aside still succeeds.
    FsSeam::failFrom = dest + ".tmp";
    const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, sys);
    EXPECT_FALSE(run.report.ok);
    EXPECT_EQ(run.report.message, "Can't move the files into " + dest + " (the file is in use).");
    expectOldAssets(dest);
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    EXPECT_FALSE(pathExists(dest + ".old"));
    EXPECT_EQ(FsSeam::renames, (std::vector<std::pair<std::string, std::string>>{
                                   {dest, dest + ".old"}, {dest + ".tmp", dest}, {dest + ".old", dest}}));
}

// A kill between the two moves of the swap, as a seam: the moving thread stops there.
struct KilledAtTheSwap {};

// Moving the old folder aside succeeds. Moving staging in throws instead, so the import never
// finishes, as if the process died between the two moves.
TEST(ImportChecked, AnImportKilledAtTheSwapIsPutRightByTheNextOne) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    oldAssets(dest);
    ov::ImportFileSystem sys = FsSeam::make();
    // This lambda replaces FsSeam::rename for this run only. It throws before the move is
    // recorded, and other paths pass on to FsSeam::rename.
    sys.rename = [](const std::string& from, const std::string& to, std::string& error) {
        // Suffix test: the source path ends in ".tmp", which here is only the staging folder.
        if (from.size() > 4 && from.compare(from.size() - 4, 4, ".tmp") == 0) throw KilledAtTheSwap{};
        return FsSeam::rename(from, to, error);
    };
    EXPECT_THROW(runImport(ovtest::standinIpa("good"), dest, false, sys), KilledAtTheSwap);
    // After the kill, the destination is absent and both the set-aside and the staged folders are
    // complete.
    ASSERT_FALSE(pathExists(dest));  // what the kill leaves: the old folder aside, the new one staged
    ASSERT_TRUE(ov::assetsComplete(dest + ".old"));
    ASSERT_TRUE(ov::assetsComplete(dest + ".tmp"));

    // The next import is refused, yet the complete previous folder is back.
    ovtest::LogCapture log;
    // The next import finds ".old" in place of the missing folder and moves it back before it
    // checks the copy. That repair holds even though this copy (missing1) is then refused.
    const ImportRun next = runImport(ovtest::standinIpa("missing1"), dest, false, FsSeam::make());
    EXPECT_FALSE(next.report.ok);
    expectOldAssets(dest);
    EXPECT_FALSE(pathExists(dest + ".old"));
    // The repair is written to the log in this exact form.
    EXPECT_TRUE(log.contains("import: " + dest + " was missing after an interrupted import; the complete " + dest +
                             ".old was put in its place"));
}

// A file held open in the assets folder (or in a copy beside it) makes every
// move onto the assets folder fail. Whatever lay where, the last complete copy
// survives, and the import fails with a sentence naming the folder.
TEST(ImportChecked, MovesOntoTheAssetsFolderThatFailNeverLoseTheLastCompleteCopy) {
    // What lies at assets, assets.old and assets.tmp before the import: ""
    // nothing, "full" all 47 files of the earlier copy, "part" some of them;
    // in staging "whole": all 47 with the mark the import writes last.
    struct Case {
        // Each field holds one of "", "full", "part" or "whole", as explained above the struct.
        const char *name, *dest, *old, *staged;
        bool repairRefused;  // refused before anything was staged, as the folder could not be put back
    } const cases[] = {
        {"only the copy an interrupted import set aside", "", "full", "", true},
        {"killed between the moves", "", "full", "whole", true},
        {"the first import killed before its move", "", "", "whole", true},
        {"a complete assets folder", "full", "", "", false},
        {"a complete assets folder and a stale copy aside", "full", "full", "", false},
        {"a broken assets folder beside the complete copy", "part", "full", "", false},
    };
    // Each case builds its own folders in a fresh temporary directory, so the cases cannot disturb
    // one another.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        // "" creates nothing. "full" writes all 47 files as "old". "part" writes the first five.
        // "whole" writes all 47 and then the staged mark, with each size recorded as 3 bytes, the
        // length of "old".
        auto put = [](const std::string& folder, const std::string& what) {
            if (what.empty()) return;
            ov::makeDirs(folder);
            std::vector<ov::StagedFile> written;
            for (const ov::ManifestEntry& row : ov::kManifest) {
                // The loop stops at index 5, so "part" holds indices 0 to 4.
                if (what == "part" && row.name == ov::kManifest[5].name) break;
                ovtest::writeText(folder + "/" + std::string(row.name), "old");
                written.push_back({std::string(row.name), 3});
            }
            if (what == "whole") {
                // A fatal assertion inside the lambda only returns from the lambda, and the test
                // goes on.
                ASSERT_TRUE(ov::writeStagedMark(folder, written));
            }
        };
        put(dest, k.dest);
        put(dest + ".old", k.old);
        put(dest + ".tmp", k.staged);
        ov::ImportFileSystem sys = FsSeam::make();
        // Every rename onto the assets folder fails. Moves away from it, such as setting it aside
        // to ".old", still succeed.
        FsSeam::failOnto = dest;
        ovtest::LogCapture log;
        const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, sys);
        EXPECT_FALSE(run.report.ok);
        EXPECT_EQ(run.report.written, 0);
        EXPECT_NE(run.report.message.find(dest + " ("), std::string::npos) << run.report.message;
        EXPECT_TRUE(log.contains("import: " + run.report.message));
        // A folder counts as complete only when every manifest file exists in it and reads "old".
        // Staged mark files do not matter here.
        int complete = 0;  // folders that still hold the whole earlier copy
        for (const std::string& folder : {dest, dest + ".old", dest + ".tmp"}) {
            bool whole = true;
            for (const ov::ManifestEntry& row : ov::kManifest)
                whole = whole && ov::fileExists(folder + "/" + std::string(row.name)) &&
                        ovtest::readText(folder + "/" + std::string(row.name)) == "old";
            complete += whole;
        }
        EXPECT_GE(complete, 1) << "the last complete copy was removed";
        // Without an assets folder at the start, the import first tries to move a side folder
        // back. That single move fails, and nothing is staged.
        if (k.repairRefused) {
            // ".old" is chosen when it exists; otherwise ".tmp" is. When both exist (the
            // killed-between-moves case), the expected sentence names ".old".
            const std::string side = *k.old ? dest + ".old" : dest + ".tmp";
            EXPECT_EQ(run.report.message, "The game files in " + side + " could not be moved back to " + dest +
                                              " (the file is in use). Close programs that may hold files in " + side +
                                              " and try again.");
            EXPECT_TRUE(run.progress.empty()) << "refused before anything was staged";
            // Only the failed repair move was attempted.
            EXPECT_EQ(FsSeam::renames.size(), 1u);
            // A non-empty C string means the case put that folder there. The failed repair leaves
            // each side folder where it was.
            EXPECT_EQ(pathExists(dest + ".old"), *k.old != 0);
            EXPECT_EQ(pathExists(dest + ".tmp"), *k.staged != 0);
        } else {
            // With an assets folder present, it is moved aside to ".old" and the move-in then
            // fails. The sentence tells the user that the earlier files are kept in ".old".
            EXPECT_EQ(run.report.message,
                      "Can't move the files into " + dest + " (the file is in use). The earlier game files are kept in " +
                          dest + ".old; close programs that may hold files in " + dest + " or " + dest +
                          ".old and try again.");
            EXPECT_TRUE(ov::assetsComplete(dest + ".old"));
            // The staging folder of the failed import is cleared in these cases.
            EXPECT_FALSE(pathExists(dest + ".tmp"));
        }
    }
}

// What an import cut off after its mark leaves: every file staged, then the mark.
void wholeMarkedStaging(const std::string& staged) {
    // Writes every manifest file as "old" and then the staged mark. This is the state of an import
    // cut off only after its mark was written.
    ov::makeDirs(staged);
    std::vector<ov::StagedFile> written;
    for (const ov::ManifestEntry& row : ov::kManifest) {
        ovtest::writeText(staged + "/" + std::string(row.name), "old");
        written.push_back({std::string(row.name), 3});
    }
    // A fatal failure here only returns from this function. Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE so that the test stops.
    ASSERT_TRUE(ov::writeStagedMark(staged, written));
}

// An import cut off after its mark, beside an assets folder that lacks files:
// its staging folder is the last complete copy, and takes the folder's place
// before the next import clears the staging folder, even when that import
// then refuses its copy.
TEST(ImportChecked, AWholeStagingBesideAnAssetsFolderThatLacksFilesIsPutInPlaceFirst) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    // The assets folder holds just one partial file, so it is not a complete copy.
    ov::makeDirs(dest);
    ovtest::writeText(dest + "/title.png", "part");
    ASSERT_NO_FATAL_FAILURE(wholeMarkedStaging(dest + ".tmp"));
    ovtest::LogCapture log;
    const ImportRun run = runImport(ovtest::standinIpa("missing1"), dest, false, FsSeam::make());
    EXPECT_FALSE(run.report.ok);
    EXPECT_EQ(run.report.message.rfind("1 file is missing: oa_SE_quit.caf.", 0), 0u) << run.report.message;
    expectOldAssets(dest);
    // The mark does not stay in the assets folder once the staging folder has taken its place.
    EXPECT_FALSE(pathExists(dest + "/" + ov::kStagedMarkName));
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    // The only move is staging into place. The partial assets folder was not set aside by rename.
    EXPECT_EQ(FsSeam::renames, (std::vector<std::pair<std::string, std::string>>{{dest + ".tmp", dest}}));
    EXPECT_TRUE(log.contains("import: " + dest + " lacked files after an interrupted import; the whole " + dest +
                             ".tmp was put in its place"));
}

// The import asks for what the copy needs plus the margin, not a fixed
// amount: the stand-in copy (a few MB) imports with far less than 40 MB free.
TEST(ImportChecked, FreeSpaceBoundary) {
    uint64_t copyBytes = 0;
    {
        ovtest::TempDir once;
        ov::ImportFileSystem sys = FsSeam::make();
        ASSERT_TRUE(runImport(ovtest::standinIpa("good"), once / "assets", false, sys).report.ok);
        copyBytes = ov::importedSize(once / "assets");
    }
    ASSERT_GT(copyBytes, 0u);
    const uint64_t needed = copyBytes + ov::kImportFreeSpaceMargin;
    // 41943040 bytes is 40 MiB. The whole requirement must stay under it for the claim above to
    // hold.
    ASSERT_LT(needed, 41943040u);
    const uint64_t mib = 1 << 20;
    struct Case { uint64_t bytes; bool queryFails; bool ok; };
    // Exactly the needed amount passes, one byte less fails, zero fails, and a failed query lets
    // the import go ahead.
    const Case cases[] = {
        {needed, false, true},
        {needed - 1, false, false},
        {0, false, false},
        {0, true, true},  // a failed question does not stop the import
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ovtest::TempDir tmp;
        ov::ImportFileSystem sys = FsSeam::make();
        FsSeam::freeBytes = c.bytes;
        FsSeam::freeQueryFails = c.queryFails;
        const ImportRun run = runImport(ovtest::standinIpa("good"), tmp / "base/assets", false, sys);
        EXPECT_EQ(run.report.ok, c.ok) << run.report.message;
        // The query names the parent of the destination (tmp/base), not the assets folder itself.
        EXPECT_EQ(FsSeam::askedFolder, tmp / "base");
        if (!c.ok) {
            // The needed amount is rounded up to whole MiB. For example, 40 MiB plus one byte
            // would be reported as 41 MB.
            EXPECT_EQ(run.report.message, "Not enough free disk space in " + (tmp / "base") + " (" +
                                              std::to_string((needed + mib - 1) / mib) + " MB needed).");
            // A lack of space is found before anything is staged.
            EXPECT_TRUE(run.progress.empty());
            EXPECT_FALSE(pathExists(tmp / "base/assets.tmp"));
        }
    }
}

TEST(ImportChecked, SpaceNeededFollowsTheCopysStatedSizes) {
    ovtest::TempDir tmp;
    const ov::Manifest manifest = ovtest::standinManifest();
    ov::makeDirs(tmp / "app");
    // File i holds i x 1000 bytes; the first is absent and counts 0.
    uint64_t sum = 0;
    // File i is written with i × 1000 bytes, all equal to 7. The manifest's first entry is left
    // absent, so the sum counts it as 0.
    for (size_t i = 1; i < manifest.size(); ++i) {
        ovtest::writeBytes(tmp / ("app/" + std::string(manifest[i].name)), std::vector<uint8_t>(i * 1000, 7));
        sum += i * 1000;
    }
    ov::DirSource source(tmp / "app");
    // The requirement is the sum of the sizes found in the source for the manifest's files, plus
    // the fixed margin.
    EXPECT_EQ(ov::importSpaceNeeded(source, manifest), sum + ov::kImportFreeSpaceMargin);
    // Rounding up: exactly 40 MiB gives 40, one byte more gives 41, and 7 bytes still gives 1.
    EXPECT_EQ(ov::freeSpaceSentence("/d", 41943040), "Not enough free disk space in /d (40 MB needed).");
    EXPECT_EQ(ov::freeSpaceSentence("/d", 41943041), "Not enough free disk space in /d (41 MB needed).");
    EXPECT_EQ(ov::freeSpaceSentence("/d", 7), "Not enough free disk space in /d (1 MB needed).");
}

TEST(ImportChecked, TrailingSeparatorsAndBareNames) {
    ovtest::TempDir tmp;
    ov::ImportFileSystem sys = FsSeam::make();
    // The trailing separators are dropped. Staging goes to "assets.tmp" beside the folder, not
    // inside it.
    ImportRun run = runImport(ovtest::standinIpa("good"), tmp / "assets//", false, sys);
    EXPECT_TRUE(run.report.ok);
    EXPECT_EQ(FsSeam::renames,
              (std::vector<std::pair<std::string, std::string>>{{tmp / "assets.tmp", tmp / "assets"}}));

    // Without a parent part, the free space of the current folder is asked.
    const fs::path before = fs::current_path();
    // A bare folder name is resolved against the working directory, which is switched to tmp here
    // and restored right after the import.
    fs::current_path(ov::fsPath(tmp.path()));
    sys = FsSeam::make();
    // With no space reported, the import stops after its question. This case only checks which
    // folder was asked.
    FsSeam::freeBytes = 0;
    run = runImport(ovtest::standinIpa("good"), "assets", false, sys);
    fs::current_path(before);
    // Canonical paths compare equal even when the two spellings of the same folder differ.
    EXPECT_EQ(fs::canonical(ov::fsPath(FsSeam::askedFolder)), fs::canonical(ov::fsPath(tmp.path())));
    EXPECT_FALSE(run.report.ok);
}

TEST(ImportChecked, FoldersTheImportDidNotMakeAreNeverReplaced) {
    struct Case {
        const char* label;
        // The entry names ".tmp" and ".old" are appended to the destination path to build the
        // folder that holds it.
        const char* folder;  // which folder holds the foreign entry: "", ".tmp" or ".old"
        const char* entry;   // a file, or a folder when it ends with '/'
    };
    const Case cases[] = {
        {"assets folder with a user file", "", "notes.txt"},
        {"assets folder with a subfolder named like a game file", "", "Default.png/"},
        {"staging folder with a user file", ".tmp", "keep.txt"},
        {"previous folder with a user folder", ".old", "photos/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "mine";
        const std::string folder = dest + c.folder;
        std::string entry = folder + "/" + c.entry;
        // A trailing '/' makes the entry a folder with inside.txt in it. Otherwise only the
        // containing folder is created.
        if (entry.back() == '/') {
            ov::makeDirs(entry);
            entry += "inside.txt";
        } else {
            ov::makeDirs(folder);
        }
        ovtest::writeText(entry, "precious");
        const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make());
        EXPECT_FALSE(run.report.ok);
        // The sentence names the entry in the way.
        const std::string name = std::string(c.entry).substr(0, std::string(c.entry).find('/'));
        EXPECT_EQ(run.report.message, foreignEntrySentence(folder, name));
        EXPECT_EQ(ovtest::readText(entry), "precious");
        // A foreign entry is found before staging starts, so no progress call and no rename occur.
        EXPECT_TRUE(run.progress.empty());
        EXPECT_TRUE(FsSeam::renames.empty());
        // When the user's file sits in the staging folder, that folder must survive too.
        if (std::string(c.folder) != ".tmp") {
            EXPECT_FALSE(pathExists(dest + ".tmp"));
        }
    }

    // A file where the assets folder should be.
    ovtest::TempDir tmp;
    // A regular file occupies the destination path, so the import is refused and the file is kept
    // as it was.
    ovtest::writeText(tmp / "file", "precious");
    const ImportRun run = runImport(ovtest::standinIpa("good"), tmp / "file", false, FsSeam::make());
    EXPECT_FALSE(run.report.ok);
    EXPECT_EQ(run.report.message, (tmp / "file") + " is not a folder, so the game files can't be put there. Move it "
                                                   "away, or choose another folder for the game files.");
    EXPECT_EQ(ovtest::readText(tmp / "file"), "precious");
}

// The game's own import writes each file beside its place as "<name>.tmp" and
// leaves it when killed mid-file: that is the import's to replace, while a
// name that merely resembles it stays the user's.
TEST(ImportChecked, LeftoversOfTheGamesOwnImportAreReplacedAndNothingElse) {
    struct Case {
        // An entry is accepted only if it is a file named exactly like a manifest file plus
        // ".tmp". Any other name, and a folder with such a name, is refused.
        const char* entry;  // in the assets folder beside its 47 files; a folder when it ends with '/'
        bool imported;
    } const cases[] = {
        {"title.png.tmp", true},
        {"orvanta.tmp", true},
        {"notes.txt", false},
        {"title.png.tmp.bak", false},
        {"import-complete.txt.tmp", false},
        {"title.png.tmp/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ovtest::TempDir tmp;
        const std::string dest = tmp / "assets";
        oldAssets(dest);
        std::string entry = dest + "/" + c.entry;
        if (entry.back() == '/') {
            ov::makeDirs(entry);
            entry += "inside.txt";
        }
        ovtest::writeText(entry, "half");
        const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make());
        EXPECT_EQ(run.report.ok, c.imported) << run.report.message;
        // An accepted leftover goes away with the replaced folder, and the swap leaves no ".old".
        if (c.imported) {
            EXPECT_TRUE(ov::assetsComplete(dest));
            EXPECT_FALSE(pathExists(entry));
            EXPECT_FALSE(pathExists(dest + ".old"));
            continue;
        }
        const std::string name = std::string(c.entry).substr(0, std::string(c.entry).find('/'));
        EXPECT_EQ(run.report.message, foreignEntrySentence(dest, name));
        EXPECT_EQ(ovtest::readText(entry), "half");
        expectOldAssets(dest);
    }
}

// A complete ".old" and a partial ".tmp" from an earlier run are both removed once the new copy is
// in place.
TEST(ImportChecked, LeftoversOfAnInterruptedImportAreCleared) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    oldAssets(dest + ".old");
    ov::makeDirs(dest + ".tmp");
    ovtest::writeText(dest + ".tmp/Icon.png", "half");
    const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make());
    EXPECT_TRUE(run.report.ok) << run.report.message;
    EXPECT_FALSE(pathExists(dest + ".old"));
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    EXPECT_TRUE(ov::assetsComplete(dest));
}

// The staging folder carries its mark when it is moved in, and only then;
// a staging folder that an earlier import left cut short is replaced.
TEST(ImportChecked, StagingIsMarkedWholeForTheSwapAndAStaleOneIsReplaced) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    ASSERT_NO_FATAL_FAILURE(wholeMarkedStaging(dest + ".tmp"));
    // The file is rewritten after the mark, as 1 byte where 3 were recorded. The mark no longer
    // matches the staging folder's contents.
    ovtest::writeText(dest + ".tmp/title.png", "o");  // cut short after the mark: a power cut
    ov::ImportFileSystem sys = FsSeam::make();
    // The variable is static so that the lambda, which captures nothing, can set it. It is reset
    // before each run.
    static bool markedAtTheSwap;
    markedAtTheSwap = false;
    sys.rename = [](const std::string& from, const std::string& to, std::string& error) {
        // At the moment staging is moved in, this records whether it passes stagingIsWhole against
        // the manifest used for the import.
        if (from.size() > 4 && from.compare(from.size() - 4, 4, ".tmp") == 0)
            markedAtTheSwap = ov::stagingIsWhole(from, ovtest::standinManifest());
        return FsSeam::rename(from, to, error);
    };
    ovtest::LogCapture log;
    const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, sys);
    EXPECT_TRUE(run.report.ok) << run.report.message;
    EXPECT_TRUE(log.contains("was cut short by an interrupted import"));
    // The stale staging folder was replaced rather than moved in. The only move is the fresh
    // staging folder going into place.
    EXPECT_EQ(FsSeam::renames, (std::vector<std::pair<std::string, std::string>>{{dest + ".tmp", dest}}))
        << "the cut staging folder was never moved in";
    EXPECT_TRUE(markedAtTheSwap);
    EXPECT_EQ(ovtest::readBytes(dest + "/title.png"), ovtest::readBytes(ovtest::standinApp() + "/title.png"));
    EXPECT_FALSE(pathExists(dest + "/" + ov::kStagedMarkName));
    EXPECT_FALSE(pathExists(dest + ".tmp"));
}

TEST(ImportChecked, StagingFolderThatCannotBeCreated) {
    ovtest::TempDir tmp;
    ovtest::writeText(tmp / "file", "a file where a folder should be");
    // The destination's parent is a regular file, so the staging folder beside the destination
    // cannot be created.
    const std::string dest = tmp / "file/assets";
    ovtest::LogCapture log;
    const ImportRun run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make());
    EXPECT_FALSE(run.report.ok);
    const std::string start = "Can't create the folder " + dest + ".tmp: ";
    EXPECT_EQ(run.report.message.rfind(start, 0), 0u) << run.report.message;
    // The system's reason must follow the colon, so the message is longer than its fixed start
    // plus one character.
    EXPECT_GT(run.report.message.size(), start.size() + 1) << "the system's reason follows";
    EXPECT_EQ(run.report.message.back(), '.');
    EXPECT_TRUE(run.progress.empty());
    // This failure is reported without any "import: " log line.
    EXPECT_EQ(log.count("import: "), 0);
    EXPECT_EQ(ovtest::readText(tmp / "file"), "a file where a folder should be");
}

#ifndef _WIN32
TEST(ImportChecked, AFileThatCannotBeStagedLeavesTheAssetsFolderAlone) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    oldAssets(dest);
    ImportRun run;
    {
        // The limit is scoped to this block, so it applies only while the import runs. The comment
        // says the first picture exceeds it, so staging Default.png fails.
        ovtest::FileSizeLimit limit(100000);  // the first picture is larger
        run = runImport(ovtest::standinIpa("good"), dest, false, FsSeam::make());
    }
    EXPECT_FALSE(run.report.ok);
    EXPECT_EQ(run.report.message, "Can't write " + dest + ".tmp/Default.png (disk full or no permission).");
    EXPECT_EQ(run.report.written, 0);
    // One call: Default.png was announced and failed while being staged.
    EXPECT_EQ(run.progress.size(), 1u);
    EXPECT_TRUE(FsSeam::renames.empty());
    // The partial staging folder is removed after the failed write.
    EXPECT_FALSE(pathExists(dest + ".tmp"));
    expectOldAssets(dest);
}
#endif

TEST(ImportChecked, LogLines) {
    ovtest::TempDir tmp;
    const std::string good = ovtest::standinIpa("good");
    const std::string missing = ovtest::standinIpa("missing1");
    const std::string other = ovtest::standinIpa("other");
    const std::string dest = tmp / "assets";
    const std::string missingSentence =
        "1 file is missing: oa_SE_quit.caf. The dump is incomplete: copy the whole .ipa or orvanta.app folder again.";
    const std::string otherSentence =
        "This app is not Orvanta (found: Other Game, com.example.other). Select Orvanta's .ipa or orvanta.app.";
    struct Case {
        const char* label;
        std::string source;
        uint64_t freeBytes;
        int cancelAt;
        std::vector<std::string> lines;
    };
    // For each case, the exact log lines are expected in order: what the dump check writes, then
    // what the import writes. A free-space refusal writes nothing.
    const Case cases[] = {
        {"imported", good, UINT64_MAX, -1,
         {"dump: " + good + " [Verified] Orvanta 1.0 recognised: all 47 files verified.",
          "import: " + good + " -> " + dest + ": Imported 47 files (Orvanta 1.0, verified)."}},
        {"the check refuses before copying: its lines only", other, UINT64_MAX, -1,
         {"dump: " + other + " [NotOrvanta] " + otherSentence}},
        {"the outcome refuses after copying: its lines, then the import's", missing, UINT64_MAX, -1,
         {"dump: " + missing + " [Incomplete] " + missingSentence, "dump:   missing: oa_SE_quit.caf",
          "import: " + missingSentence}},
        {"cancelled", good, UINT64_MAX, 3, {"import: Import cancelled. Nothing was changed."}},
        {"no free space: nothing logged", good, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ov::ImportFileSystem sys = FsSeam::make();
        FsSeam::freeBytes = c.freeBytes;
        std::atomic<bool> cancel{false};
        ovtest::LogCapture log;
        // The trailing separator is added on purpose: the expected lines name the destination
        // without it.
        runImport(c.source, dest + "/", false, sys, &cancel, c.cancelAt);
        EXPECT_EQ(log.lines(), c.lines);
    }
}

}  // namespace
