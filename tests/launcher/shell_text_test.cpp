// The shell's pure pieces as tables: status words, step stages and titles, candidate rows,
// the import lines, the setup summary, the keep countdown, the save preview text, the
// remove containment and the browser's folder line.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileBrowser.h"
#include "OverlayText.h"
#include "support/fileio.h"
#include "testkit.h"
#include "wizard/WizardText.h"

// Each of the eight statuses has its own word, and any value outside the enum, such as 99, gives
// "?".
TEST(WizardText, StatusWordsStagesAndTitles) {
    using S = ov::DumpStatus;
    const std::pair<S, const char*> words[] = {
        {S::Verified, "orvanta recognised"},  {S::UnknownVersion, "unknown version"},
        {S::NotOrvanta, "this is not orvanta"}, {S::NotAnApp, "not an iphone app"},
        {S::Incomplete, "files are missing"}, {S::Compressed, "packed archive"},
        {S::Unreadable, "cannot read it"},    {S::NotFound, "nothing found"}};
    for (const auto& [s, w] : words) EXPECT_STREQ(ol::wizardStatusWord(s), w);
    EXPECT_STREQ(ol::wizardStatusWord(static_cast<S>(99)), "?");
    // Seven wizard steps fold into five stages. Steps 1, 2 and 3 all fall in stage 1 and share one
    // title, so step 4 is stage 2 and step 6 is stage 4.
    const int stages[] = {0, 1, 1, 1, 2, 3, 4};
    const char* titles[] = {"welcome", "find your copy", "find your copy", "find your copy",
                            "importing", "quick setup", "all set"};
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(ol::wizardStage(step), stages[step]) << step;
        EXPECT_STREQ(ol::wizardTitle(step), titles[step]) << step;
    }
}

TEST(WizardText, CandidateRows) {
    // A row is the copy's name, two spaces, then its parent folder's name in parentheses. The
    // parent is left out when it is a root ("/" or a drive). Backslashes and a trailing separator
    // are read like "/". Over-long names lose their start behind "...".
    const std::pair<std::string, std::string> rows[] = {
        {"/home/u/Downloads/orvanta.ipa", "orvanta.ipa  (Downloads)"},
        {"C:/orvanta.ipa", "orvanta.ipa"},  // a drive's root has no parent name
        {"/orvanta.ipa", "orvanta.ipa"},
        {"D:\\games\\Orvanta.app\\", "Orvanta.app  (games)"},
        {"/x/a-very-long-folder-name-for-copies/an-extremely-long-copy-name-here.ipa",
         "...y-long-copy-name-here.ipa  (...me-for-copies)"},
    };
    for (const auto& [path, text] : rows) EXPECT_EQ(ol::candidateRowText(path), text) << path;
}

TEST(WizardText, ImportLinesAndSetupSummary) {
    // With a default check (total zero) only the generic copying line is shown. Once total is set,
    // the line gives ok/total and reads "1.0" while the version is empty.
    ov::DumpCheck c;
    EXPECT_EQ(ol::importSubtitle(c), "copying the game's pictures and sounds");
    c.total = 47;
    c.ok = 45;
    EXPECT_EQ(ol::importSubtitle(c), "orvanta 1.0 recognised (45/47 files ok)");
    c.version = "1.2.1";
    EXPECT_EQ(ol::importSubtitle(c), "orvanta 1.2.1 recognised (45/47 files ok)");
    c.version = std::string(300, 'v');
    // A 300-character version still yields a subtitle of exactly 159 characters.
    EXPECT_EQ(ol::importSubtitle(c).size(), 159u);  // bounded like its buffer
    // A total of zero gives no line. Otherwise it is "done / total", three spaces, then the file
    // name.
    EXPECT_EQ(ol::importFileLine(0, 0, "x.png"), "");
    EXPECT_EQ(ol::importFileLine(12, 47, "title.png"), "12 / 47   title.png");
    EXPECT_EQ(ol::setupSummary(47, true), "47 files imported and verified.");
    EXPECT_EQ(ol::setupSummary(47, false), "47 files imported (unverified version).");
    // "windowed" gives 0 with one or two choices and 1 with three; "borderless" with two choices
    // and "exclusive" with three both give 2.
    EXPECT_EQ(ol::setupDisplayChoice("windowed", 2), 0);
    EXPECT_EQ(ol::setupDisplayChoice("windowed", 3), 1);
    EXPECT_EQ(ol::setupDisplayChoice("windowed", 1), 0);
    EXPECT_EQ(ol::setupDisplayChoice("borderless", 2), 2);
    EXPECT_EQ(ol::setupDisplayChoice("exclusive", 3), 2);
}

// What the result and import steps say of a copy, with the stand-in's
// digests known (some files differ) and without any known digest.
TEST(WizardText, TextsOfACopyThatCannotBeVerified) {
    // Two known differing files among 47 make "unknown version". The next case has no digests at
    // all: all 47 are unverified.
    ov::DumpCheck differs;
    differs.status = ov::DumpStatus::UnknownVersion;
    differs.version = "1.0";
    differs.total = 47;
    differs.ok = 45;
    differs.differing = 2;
    differs.differingNames = {"font.png", "orvanta"};
    ov::DumpCheck unknown;
    unknown.status = ov::DumpStatus::UnknownVersion;
    unknown.version = "1.0";
    unknown.total = 47;
    unknown.unverified = 47;
    // One known difference outweighs 46 unverified files, so the words return to the differing
    // case and the subtitle shows 0/47 ok.
    ov::DumpCheck mixed = unknown;  // no digests, yet the executable has no data segment
    mixed.unverified = 46;
    mixed.differing = 1;
    mixed.differingNames = {"orvanta"};
    ov::DumpCheck failed = unknown;  // the import failed afterwards: the step shows its sentence
    failed.status = ov::DumpStatus::Unreadable;
    struct Case {
        const char* label;
        const ov::DumpCheck& check;
        const char* word;
        const char* help;
        const char* subtitle;
    } const cases[] = {
        {"differs", differs, "unknown version", "Imports this copy although it differs from the known version.",
         "orvanta 1.0 recognised (45/47 files ok)"},
        {"no digests", unknown, "cannot verify it", "Imports this copy, which this build cannot verify.",
         "orvanta 1.0 found (47 files; this build cannot verify them)"},
        {"no digests, one known difference", mixed, "unknown version",
         "Imports this copy although it differs from the known version.", "orvanta 1.0 recognised (0/47 files ok)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_STREQ(ol::resultWord(c.check), c.word);
        EXPECT_STREQ(ol::importAnywayHelp(c.check), c.help);
        EXPECT_EQ(ol::importSubtitle(c.check), c.subtitle);
    }
    // An Unreadable status takes the status word, whatever the unverified count says.
    EXPECT_STREQ(ol::resultWord(failed), "cannot read it");
    // The third argument only changes the sentence for an unverified copy; a verified one keeps
    // the verified sentence.
    EXPECT_EQ(ol::setupSummary(47, false, true), "47 files imported (this build cannot verify them).");
    EXPECT_EQ(ol::setupSummary(47, true, false), "47 files imported and verified.");
}

TEST(OverlayText, KeepCountdown) {
    // keepSecondsLeft gives the remaining seconds rounded up and never below zero. For example, 15
    // - 0.99 = 14.01 gives 15, 15 - 14.999 = 0.001 gives 1, and 15 - 40 gives 0.
    EXPECT_EQ(ol::keepSecondsLeft(15, 0), 15);
    EXPECT_EQ(ol::keepSecondsLeft(15, 1.01), 14);
    EXPECT_EQ(ol::keepSecondsLeft(15, 0.99), 15);
    EXPECT_EQ(ol::keepSecondsLeft(15, 14.999), 1);
    EXPECT_EQ(ol::keepSecondsLeft(15, 15), 0);
    EXPECT_EQ(ol::keepSecondsLeft(15, 40), 0);
    EXPECT_EQ(ol::keepText(3),
              "The game ran with your new display settings. Keep them? They go back to the previous ones in 3 s.");
}

TEST(OverlayText, SavePreview) {
    // All five high scores are listed in order, zeros and negatives included. The suspended-game
    // sentence with its level appears only when suspended is set.
    ov::SaveInfo s;
    s.highScores[0] = 120;
    s.highScores[1] = 80;
    EXPECT_EQ(ol::importSaveText(s),
              "High scores in this save: 120, 80, 0, 0, 0. It replaces your current save; a backup of the current one "
              "is made first.");
    s.suspended = true;
    s.level = 7;
    s.highScores[4] = -3;
    EXPECT_EQ(ol::importSaveText(s),
              "High scores in this save: 120, 80, 0, 0, -3. It holds a suspended game (level 7). It replaces your "
              "current save; a backup of the current one is made first.");
}

TEST(OverlayText, RemoveOnlyStrictlyInsideTheDataFolder) {
    // One row per case, giving the assets path, the data folder and whether the first lies
    // strictly within the second.
    struct Row {
        const char* assets;
        const char* data;
        bool inside;
    };
    // Only a path strictly below the data folder counts, and a trailing "/" on the data folder
    // makes no difference. The folder itself, a sibling that shares its name's start, a parent, or
    // an empty path on either side is never inside.
    const Row rows[] = {
        {"/d/Orvanta/assets", "/d/Orvanta", true},
        {"/d/Orvanta/assets", "/d/Orvanta/", true},
        {"/d/Orvanta/a/b", "/d/Orvanta", true},
        {"/d/Orvanta", "/d/Orvanta", false},          // the data folder itself
        {"/d/Orvanta/", "/d/Orvanta", false},
        {"/d/Orvanta-assets", "/d/Orvanta", false},   // a sibling sharing the name's start
        {"/d/OrvantaX/assets", "/d/Orvanta", false},
        {"/d", "/d/Orvanta", false},                  // a parent
        {"/elsewhere/assets", "/d/Orvanta", false},
        {"", "/d/Orvanta", false},
        {"/d/Orvanta/assets", "", false},
    };
    for (const Row& r : rows) EXPECT_EQ(ol::strictlyInside(r.assets, r.data), r.inside) << r.assets << " in " << r.data;
}

TEST(OverlayText, CanonicalPathsFollowLinksAndDots) {
    // canonicalPath resolves ".", ".." and links before the containment check, so "data/assets/.."
    // becomes the data folder itself and is not strictly inside.
    ovtest::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path root = ov::fsPath(dir.path());
    fs::create_directories(root / "data" / "assets");
    fs::create_directories(root / "other");
    std::error_code ec;
    fs::create_directory_symlink(root / "other", root / "data" / "link", ec);
    const std::string data = ol::canonicalPath(dir.path() + "data");
    EXPECT_TRUE(ol::strictlyInside(ol::canonicalPath(dir.path() + "data/./assets"), data));
    EXPECT_FALSE(ol::strictlyInside(ol::canonicalPath(dir.path() + "data/assets/.."), data));
    // The link case runs only where the directory link could be made.
    if (!ec) {  // a link inside the data folder that leads out of it is outside
        EXPECT_FALSE(ol::strictlyInside(ol::canonicalPath(dir.path() + "data/link"), data));
    }
}

namespace {
// One width unit per byte, so the widths below are byte counts.
float bytesWidth(const std::string& s) { return float(s.size()); }
}  // namespace

TEST(FileBrowserText, FolderLineLosesItsStartUntilItFits) {
    // A line that fits stays whole. Otherwise it loses its start behind "...": width 12 keeps
    // "..." plus the nine bytes of "Downloads".
    EXPECT_EQ(ol::browserFolderLine("/short", 40, bytesWidth), "/short");
    EXPECT_EQ(ol::browserFolderLine("/home/user/Downloads", 12, bytesWidth), "...Downloads");
    EXPECT_EQ(ol::browserFolderLine("abcd", 1, bytesWidth), "abcd");  // four characters stay
    // "é" is two bytes: a cut never leaves half of it.
    for (float width : {6.0f, 7.0f, 8.0f, 9.0f, 10.0f}) {
        // The path is 13 bytes: "/", four two-byte "é", then "/abc". For each width the byte after
        // "..." must not match 10xxxxxx, the mark of a UTF-8 continuation byte.
        const std::string line = ol::browserFolderLine("/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/abc", width, bytesWidth);
        ASSERT_GT(line.size(), 3u);
        EXPECT_EQ(line.substr(0, 3), "...");
        EXPECT_NE(static_cast<unsigned char>(line[3]) & 0xC0, 0x80) << width;
    }
}
