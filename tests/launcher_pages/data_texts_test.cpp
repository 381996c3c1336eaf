// The home and data tabs' rule-bound texts, the saves page's buttons and the
// routing of picked files.
#include <gtest/gtest.h>

#include "pages/data_texts.h"
#include "pages/pick_route.h"

namespace {

// Builds the smallest save these tests treat as valid. The lastScore 321 is expected as the first
// info row and cameraZoom 1.0f as "1.0". The suspended flag is left at its default, and
// SaveInfoRows expects that row to read "none".
ov::SaveInfo validSave() {
    ov::SaveInfo s;
    s.valid = true;
    s.lastScore = 321;
    s.cameraZoom = 1.0f;
    return s;
}

// With no dump_version set, the ok line leaves out the version part. The verified part then reads
// "unverified version", which matches the digestsKnown-true row of the table below. An empty
// controller name selects the no-controller sentence instead of "controller: <name>".
TEST(HomeTexts, GameFilesLine) {
    ov::GameCfg g;
    EXPECT_EQ(ol::homeFilesLine(false, g), "game files missing: import your copy from the data tab");
    EXPECT_EQ(ol::homeFilesLine(true, g), "game files ok  \xC2\xB7  unverified version");  // no version part
    g.dump_version = "1.0";
    g.dump_verified = true;
    EXPECT_EQ(ol::homeFilesLine(true, g), "game files ok  \xC2\xB7  version 1.0  \xC2\xB7  verified");
    EXPECT_EQ(ol::homeControllerLine(""), "no controller: mouse, keyboard and touch work too");
    EXPECT_EQ(ol::homeControllerLine("gamepad"), "controller: gamepad");
    EXPECT_EQ(ol::homeNoScoresText(false), "Your scores appear here after you play.");
}

// A valid save that is not suspended gives an empty line. Suspended at level 7 gives the continue
// line. The same save marked invalid is empty again, so validity is checked as well as the
// suspended flag.
TEST(HomeTexts, SuspendedLineOnlyForAValidSave) {
    ov::SaveInfo s = validSave();
    EXPECT_EQ(ol::homeSuspendedLine(s), "");
    s.suspended = true;
    s.level = 7;
    EXPECT_EQ(ol::homeSuspendedLine(s), "a suspended game can be continued (level 7)");
    s.valid = false;
    EXPECT_EQ(ol::homeSuspendedLine(s), "");
}

// With no version the data tab shows "orvanta ?" where the home line drops the part. This first
// case passes size 0 and shows no mb part.
TEST(DataTexts, FilesStatusLine) {
    ov::GameCfg g;
    EXPECT_EQ(ol::filesStatusLine(true, g, 0), "game files ok  \xC2\xB7  orvanta ?  \xC2\xB7  unverified version");
    g.dump_version = "1.0";
    g.dump_verified = true;
    // 50331648 bytes / 1048576 = 48, printed with one decimal as "48.0 mb".
    EXPECT_EQ(ol::filesStatusLine(true, g, 50331648),
              "game files ok  \xC2\xB7  orvanta 1.0  \xC2\xB7  verified  \xC2\xB7  48.0 mb");
    // With no files imported, the line ignores both the version and the size.
    EXPECT_EQ(ol::filesStatusLine(false, g, 50331648), "no game files imported");
    // The first argument chooses between two texts. The user-folder text embeds the given path
    // verbatim inside parentheses.
    EXPECT_EQ(ol::filesClosingText(false, "~/.local/share/OrvantaPort/"),
              "Settings, saves and game files are kept in your user folder (~/.local/share/OrvantaPort/). For "
              "portable mode, put an empty file named portable.txt next to the launcher.");
    // For the portable text only the start is checked: rfind with position 0 returning 0 is a
    // starts-with test.
    EXPECT_EQ(ol::filesClosingText(true, "x").rfind("Portable mode is on", 0), 0u);
}

// Without the known digests an unverified copy is not "an unverified version":
// nothing is known about its version, it just cannot be verified.
TEST(DataTexts, TheVerifiedPartWithAndWithoutKnownDigests) {
    // dot separates every part of both status lines. The table crosses dump_verified with
    // digestsKnown, and only unverified plus unknown digests changes the wording.
    const char* const dot = "  \xC2\xB7  ";
    struct Case {
        bool verified, digestsKnown;
        const char* part;
    } const cases[] = {
        {true, true, "verified"},
        {false, true, "unverified version"},
        {true, false, "verified"},
        {false, false, "cannot be verified"},
    };
    // SCOPED_TRACE labels any failure with the expected part, so the failing table row can be
    // identified.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        ov::GameCfg g;
        g.dump_version = "1.0";
        g.dump_verified = c.verified;
        EXPECT_EQ(ol::homeFilesLine(true, g, c.digestsKnown),
                  std::string("game files ok") + dot + "version 1.0" + dot + c.part);
        // 1048576 bytes is exactly one mb and prints as "1.0 mb".
        EXPECT_EQ(ol::filesStatusLine(true, g, 1048576, c.digestsKnown),
                  std::string("game files ok") + dot + "orvanta 1.0" + dot + c.part + dot + "1.0 mb");
        // Missing files give the same short line whatever the two flags are.
        EXPECT_EQ(ol::filesStatusLine(false, g, 0, c.digestsKnown), "no game files imported");
    }
}

// The second argument is the backup count shown in the last row beside the kept limit of 5. Row
// order: last score, suspended game, camera zoom, backups.
TEST(DataTexts, SaveInfoRows) {
    ov::SaveInfo s = validSave();
    auto rows = ol::saveInfoRows(s, 2);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].value, "321");
    EXPECT_EQ(rows[1].label, "suspended game");
    EXPECT_EQ(rows[1].value, "none");
    EXPECT_EQ(rows[2].value, "1.0");
    EXPECT_EQ(rows[3].value, "2 (the last 5 are kept)");

    s.suspended = true;
    s.level = 7;
    s.score = 1234;
    s.life = 49.5f;
    // A suspended run adds a life row after the suspended row, making five rows. 49.5 is shown
    // rounded as 50 of 100, and the suspended row is marked pink.
    rows = ol::saveInfoRows(s, 0);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].value, "level 7  \xC2\xB7  score 1234");
    EXPECT_TRUE(rows[1].pink);
    EXPECT_EQ(rows[2].label, "life");
    EXPECT_EQ(rows[2].value, "50 / 100");

    // A run the game would drop is neither offered nor passed over as "none".
    s.suspended = false;
    // suspendedProblem is set while suspended is false.
    s.suspendedProblem = "The suspended game's spin axis is zero or out of range.";
    rows = ol::saveInfoRows(s, 0);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].value, "cannot be continued");
    EXPECT_FALSE(rows[1].pink);
    EXPECT_EQ(ol::homeSuspendedLine(s), "");

    // A default SaveInfo is not valid and keeps only the backups row.
    ov::SaveInfo none;
    rows = ol::saveInfoRows(none, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label, "backups");
}

// Each error text is checked with one flag value only. The no-save-yet error becomes a short hint,
// and other errors are quoted after "The save cannot be read: ".
TEST(DataTexts, SaveProblemText) {
    ov::SaveInfo s;
    s.error = "There is no save file yet (/d/Documents/orvanta102.dat).";
    EXPECT_EQ(ol::saveProblemText(s, false), "No save yet: play a game first.");
    s.error = "High score 1 (-5) is not between 0 and 99999.";
    EXPECT_EQ(ol::saveProblemText(s, true), "The save cannot be read: High score 1 (-5) is not between 0 and 99999.");
}

// One expectation per row: button id, save state, backup count, whether the game runs, and the
// expected disabled state.
struct ButtonCase {
    const char* id;
    bool valid, suspended;
    size_t backups;
    bool running, disabled;
};

// The table shows these rules. Exporting needs a valid save but may run during play. Importing,
// restoring, clearing and discarding are disabled while the game runs. Restoring also needs a
// backup, and discarding needs a suspended run.
TEST(SavesButtons, DisabledRules) {
    const ButtonCase cases[] = {
        {"sv.expdat", false, false, 0, false, true},
        {"sv.expdat", true, false, 0, true, false},  // exporting reads the save only
        {"sv.backup", true, false, 0, true, false},
        {"sv.import", false, false, 0, false, false},
        {"sv.import", true, false, 0, true, true},   // the game would undo it
        {"sv.restore", true, false, 0, false, true},
        {"sv.restore", true, false, 3, false, false},
        {"sv.restore", true, false, 3, true, true},
        {"sv.touchhle", false, false, 0, true, true},
        {"sv.iphone", false, false, 0, false, false},
        {"sv.clear", true, false, 0, false, false},
        {"sv.clear", true, false, 0, true, true},
        {"sv.discard", true, false, 0, false, true},
        {"sv.discard", true, true, 0, false, false},
        {"sv.discard", true, true, 0, true, true},
    };
    // Only valid and suspended are set on a fresh SaveInfo. The streamed text names the failing
    // row.
    for (const ButtonCase& c : cases) {
        ov::SaveInfo s;
        s.valid = c.valid;
        s.suspended = c.suspended;
        EXPECT_EQ(ol::saveButtonDisabled(c.id, s, c.backups, c.running), c.disabled)
            << c.id << " valid " << c.valid << " running " << c.running;
    }
    // A run that cannot be continued can still be discarded from the file.
    ov::SaveInfo dropped;
    // The save is valid with a suspendedProblem but no suspended flag, and discard still stays
    // enabled.
    dropped.valid = true;
    dropped.suspendedProblem = "The suspended game's level (0) is not between 1 and 99.";
    EXPECT_FALSE(ol::saveButtonDisabled("sv.discard", dropped, 0, false));
    // The positions in kSaveButtons are fixed: index 4 is the restore button and index 8 lies in
    // row 3.
    EXPECT_STREQ(ol::kSaveButtons[4].id, "sv.restore");
    EXPECT_EQ(ol::kSaveButtons[8].row, 3);
}

// Each picker kind maps to its own route, and both copy kinds share CheckCopy.
TEST(PickRoute, Table) {
    EXPECT_EQ(ol::routePick(ol::Pick::CopyFile, "/a.ipa"), ol::PickRoute::CheckCopy);
    EXPECT_EQ(ol::routePick(ol::Pick::CopyFolder, "/a"), ol::PickRoute::CheckCopy);
    EXPECT_EQ(ol::routePick(ol::Pick::SaveFile, "/s.dat"), ol::PickRoute::PreviewSave);
    EXPECT_EQ(ol::routePick(ol::Pick::ExportDat, "/s"), ol::PickRoute::ExportDat);
    EXPECT_EQ(ol::routePick(ol::Pick::ExportJson, "/s"), ol::PickRoute::ExportJson);
    EXPECT_EQ(ol::routePick(ol::Pick::TouchHleFolder, "/t"), ol::PickRoute::TouchHleFolder);
    EXPECT_EQ(ol::routePick(ol::Pick::BackupFolder, "/b"), ol::PickRoute::BackupFolder);
    // An empty path means the pick was cancelled, so even a valid kind routes to Nothing.
    EXPECT_EQ(ol::routePick(ol::Pick::SaveFile, ""), ol::PickRoute::Nothing);
    EXPECT_EQ(ol::routePick(ol::Pick::None, "/x"), ol::PickRoute::Nothing);
    // An unlisted value Pick(8) also falls through to Nothing.
    EXPECT_EQ(ol::routePick(ol::Pick(8), "/x"), ol::PickRoute::Nothing);
}

}  // namespace
