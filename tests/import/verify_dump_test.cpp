// verifyDump over the stand-in copies: one row per way a copy can be wrong,
// with its status, exact sentence and counts, with the stand-in's digests
// standing in for the known ones and with the product's table (no digests),
// with and without the game's own decoders checking each file's content.
#include <gtest/gtest.h>

#include "import/check_internal.h"
#include "ios/game_file_check.h"
#include "log_capture.h"
#include "standin.h"
#include "testkit.h"

namespace {

// This prefix builds the paths that appear in the expected CRC and inflate sentences.
const char* const kPrefix = "Payload/orvanta.app/";

// One row gives a path, the table to use, and everything expected back. missing counts absent and
// unreadable files together, while missingNames is only the size of the list of absent names. For
// example, the damaged4-missing3 row expects 7 missing but 3 names.
struct VerifyCase {
    const char* label;
    std::string path;
    bool productManifest;
    ov::DumpStatus status;
    std::string sentence;
    int ok, missing, differing;
    size_t missingNames;
    bool encrypted;
    // unverified counts files that are present but cannot be checked, because the table has no
    // digests.
    int unverified = 0;
    bool decode = false;  // with the game's content check
};

// Every product-table row that passes its checks expects this same sentence.
const char* const kCannotVerify =
    "Orvanta 1.0 found: all 47 files are there. This build has no digests of the known version, so it cannot "
    "verify copies; you can import this one.";

std::vector<VerifyCase> cases() {
    using S = ov::DumpStatus;
    const std::string crc = std::string("CRC mismatch in ") + kPrefix;
    // In each row ok + missing + differing + unverified is 47 for copies that are found, for
    // example 40 + 7 for damaged4-missing3. Sentences list up to 5 missing names, or 3 unreadable
    // ones with their reasons, then "and N more".
    return {
        {"good ipa", ovtest::standinIpa("good"), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified.", 47, 0, 0, 0, false},
        {"good app folder", ovtest::standinApp(), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified.", 47, 0, 0, 0, false},
        {"xml Info.plist", ovtest::standinIpa("xml"), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified.", 47, 0, 0, 0, false},
        {"app folder with another name", ovtest::standinIpa("renamed"), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified.", 47, 0, 0, 0, false},
        {"fat executable: the ARMv6 slice is digested", ovtest::standinIpa("fat"), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified.", 47, 0, 0, 0, false},
        {"encrypted", ovtest::standinIpa("encrypted"), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified. (The program file is App Store encrypted; that's fine: "
         "only the pictures, sounds and data tables are used.)",
         47, 0, 0, 0, true},
        {"fat and encrypted", ovtest::standinIpa("fat-encrypted"), false, S::Verified,
         "Orvanta 1.0 recognised: all 47 files verified. (The program file is App Store encrypted; that's fine: "
         "only the pictures, sounds and data tables are used.)",
         47, 0, 0, 0, true},
        // This build has no digests: a complete copy is found and importable,
        // nothing is known to differ, and the sentence says that it cannot be
        // verified.
        {"product manifest: a real copy is an unknown version", ovtest::standinIpa("good"), true,
         S::UnknownVersion, kCannotVerify, 0, 0, 0, 0, false, 47},
        {"product manifest, content checked", ovtest::standinIpa("good"), true, S::UnknownVersion, kCannotVerify, 0,
         0, 0, 0, false, 47, true},
        {"product manifest, content checked, app folder", ovtest::standinApp(), true, S::UnknownVersion,
         kCannotVerify, 0, 0, 0, 0, false, 47, true},
        // Damaged inside an archive whose checksums are intact: the digest
        // alone shows only a difference, and without digests nothing at all.
        {"damaged picture, digests known", ovtest::standinIpa("corrupt-picture"), false, S::Unreadable,
         "1 file can't be read: title.png (damaged picture). The dump is damaged: copy it again from where you got "
         "it.",
         46, 1, 0, 0, false, 0, true},
        {"damaged picture, no digests", ovtest::standinIpa("corrupt-picture"), true, S::Unreadable,
         "1 file can't be read: title.png (damaged picture). The dump is damaged: copy it again from where you got "
         "it.",
         0, 1, 0, 0, false, 46, true},
        {"damaged picture in a folder, no digests", ovtest::standinDir() + "corrupt-picture/orvanta.app", true,
         S::Unreadable,
         "1 file can't be read: title.png (damaged picture). The dump is damaged: copy it again from where you got "
         "it.",
         0, 1, 0, 0, false, 46, true},
        {"damaged sound, no digests", ovtest::standinIpa("corrupt-sound"), true, S::Unreadable,
         "1 file can't be read: oa_SE_quit.caf (damaged sound). The dump is damaged: copy it again from where you "
         "got it.",
         0, 1, 0, 0, false, 46, true},
        {"damaged picture, digests known, content unchecked", ovtest::standinIpa("corrupt-picture"), false,
         S::UnknownVersion,
         "1 file differs from the known version: title.png. It may be another release or a modified copy. You can "
         "import anyway.",
         46, 0, 1, 0, false},
        {"damaged picture, no digests, content unchecked", ovtest::standinIpa("corrupt-picture"), true,
         S::UnknownVersion, kCannotVerify, 0, 0, 0, 0, false, 47},
        {"one file missing", ovtest::standinIpa("missing1"), false, S::Incomplete,
         "1 file is missing: oa_SE_quit.caf. The dump is incomplete: copy the whole .ipa or orvanta.app folder "
         "again.",
         46, 1, 0, 1, false},
        {"seven files missing", ovtest::standinIpa("missing7"), false, S::Incomplete,
         "7 files are missing: bgm_gameover.caf, oa_BGM_Track1_n.caf, oa_BGM_Track2_n.caf, oa_BGM_Track3_n.caf, "
         "oa_BGM_Track4_n.caf and 2 more. The dump is incomplete: copy the whole .ipa or orvanta.app folder "
         "again.",
         40, 7, 0, 7, false},
        {"one damaged entry", ovtest::standinIpa("damaged1"), false, S::Unreadable,
         "1 file can't be read: title.png (" + crc + "title.png). The dump is damaged: copy it again from where "
         "you got it.",
         46, 1, 0, 0, false},
        {"unreadable outranks missing", ovtest::standinIpa("damaged4-missing3"), false, S::Unreadable,
         "4 files can't be read: Icon.png (" + crc + "Icon.png), font.png (" + crc + "font.png), hane.png (" + crc +
         "hane.png) and 1 more. The dump is damaged: copy it again from where you got it.",
         40, 7, 0, 3, false},
        {"two files differ", ovtest::standinIpa("altered2"), false, S::UnknownVersion,
         "2 files differ from the known version: font.png, orvanta. It may be another release or a modified copy. "
         "You can import anyway.",
         45, 0, 2, 0, false},
        {"two files differ and still decode", ovtest::standinIpa("altered2"), false, S::UnknownVersion,
         "2 files differ from the known version: font.png, orvanta. It may be another release or a modified copy. "
         "You can import anyway.",
         45, 0, 2, 0, false, 0, true},
        {"another version", ovtest::standinIpa("altered1-v11"), false, S::UnknownVersion,
         "This is Orvanta 1.1 (the known version is 1.0). 1 file differs from the known version: title.png. It "
         "may be another release or a modified copy. You can import anyway.",
         46, 0, 1, 0, false},
        {"another app", ovtest::standinIpa("other"), false, S::NotOrvanta,
         "This app is not Orvanta (found: Other Game, com.example.other). Select Orvanta's .ipa or orvanta.app.", 0,
         0, 0, 0, false},
        {"the first Info.plist of two apps decides", ovtest::standinDir() + "search/twoapps.ipa", false,
         S::NotOrvanta,
         "This app is not Orvanta (found: Other, com.example.other). Select Orvanta's .ipa or orvanta.app.", 0, 0,
         0, 0, false},
        {"Info.plist one folder too deep", ovtest::standinDir() + "search/nested.ipa", false, S::NotAnApp,
         "This .ipa does not contain an iOS app (no Payload/\xE2\x80\xA6" "app inside). Select Orvanta's .ipa file.",
         0, 0, 0, 0, false},
        {"Info.plist damaged inside the archive", ovtest::standinIpa("damaged-plist"), false, S::Unreadable,
         std::string("The app's Info.plist can't be read (inflate failed for ") + kPrefix + "Info.plist).", 0, 0, 0, 0,
         false},
        {"nothing at the path", ovtest::standinDir() + "no-such-copy.ipa", false, S::NotFound,
         "Nothing found at \"" + ovtest::standinDir() + "no-such-copy.ipa\". Check the path.", 0, 0, 0, 0, false},
        {"nothing selected", "", false, S::NotFound, "No file or folder selected.", 0, 0, 0, 0, false},
    };
}

TEST(VerifyDump, EachWayACopyCanBeWrong) {
    for (const VerifyCase& c : cases()) {
        SCOPED_TRACE(c.label);
        // With decode set, each file is also checked with the game's own decoders. This is what
        // turns title.png from "differs" into "can't be read".
        const ov::ContentCheck content = c.decode ? ios::checkGameFile : nullptr;
        const ov::DumpCheck r = c.productManifest ? ov::verifyDump(c.path, content)
                                                  : ov::verifyDumpWith(c.path, ovtest::standinManifest(), content);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.sentence);
        // total is 47 even for NotFound and NotOrvanta, so it is the table's size rather than a
        // count of files found.
        EXPECT_EQ(r.total, 47);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(r.differing, c.differing);
        EXPECT_EQ(r.unverified, c.unverified);
        EXPECT_EQ(r.missingNames.size(), c.missingNames);
        EXPECT_EQ(r.differingNames.size(), static_cast<size_t>(c.differing));
        EXPECT_EQ(r.encrypted, c.encrypted);
        // The path is returned exactly as given, the empty one included.
        EXPECT_EQ(r.path, c.path);
    }
}

TEST(VerifyDump, RecordsIdentityAndListsInManifestOrder) {
    // Identity is read from Info.plist even when the status is Unreadable.
    const ov::DumpCheck r = ov::verifyDumpWith(ovtest::standinIpa("damaged4-missing3"), ovtest::standinManifest());
    EXPECT_EQ(r.bundleId, "com.quillfen.orvanta");
    EXPECT_EQ(r.version, "1.0");
    // Names follow the table's order, pictures then sounds then the executable, not the order in
    // the archive.
    EXPECT_EQ(r.missingNames, (std::vector<std::string>{"title.png", "oa_SE_kettei.caf", "orvanta"}));
    const ov::DumpCheck d = ov::verifyDumpWith(ovtest::standinIpa("altered2"), ovtest::standinManifest());
    EXPECT_EQ(d.differingNames, (std::vector<std::string>{"font.png", "orvanta"}));
}

TEST(VerifyDump, LogLinesNameThePathStatusAndFiles) {
    {
        ovtest::LogCapture log;
        const std::string ipa = ovtest::standinIpa("damaged4-missing3");
        const ov::DumpCheck r = ov::verifyDumpWith(ipa, ovtest::standinManifest());
        // The log has one header line in the form "dump: path [Status] message", then one indented
        // line per absent name. The four unreadable files get no line of their own.
        const std::vector<std::string> want = {"dump: " + ipa + " [Unreadable] " + r.message,
                                               "dump:   missing: title.png", "dump:   missing: oa_SE_kettei.caf",
                                               "dump:   missing: orvanta"};
        EXPECT_EQ(log.lines(), want);
    }
    {
        ovtest::LogCapture log;
        const ov::DumpCheck d = ov::verifyDumpWith(ovtest::standinIpa("altered2"), ovtest::standinManifest());
        const std::vector<std::string> want = {"dump: " + d.path + " [UnknownVersion] " + d.message,
                                               "dump:   differs: font.png", "dump:   differs: orvanta"};
        EXPECT_EQ(log.lines(), want);
    }
    {
        // Without digests nothing is known to differ: one line that says so.
        ovtest::LogCapture log;
        // The single-argument call checks against the product's table only, with no content check.
        const ov::DumpCheck d = ov::verifyDump(ovtest::standinIpa("good"));
        EXPECT_EQ(log.lines(), std::vector<std::string>{"dump: " + d.path + " [UnknownVersion] " + kCannotVerify});
    }
}

// The product's table and the flag that says whether it carries digests agree.
TEST(VerifyDump, TheDigestFlagMatchesTheTable) {
    bool any = false;
    // The flag must be true exactly when some row has a nonempty sha256.
    for (const ov::ManifestEntry& row : ov::kManifest) any = any || !row.sha256.empty();
    EXPECT_EQ(ov::kManifestDigestsKnown, any);
}

// Without a digest the executable still has to hold a data segment: the
// known version's does, so one without it is known to differ.
TEST(VerifyDump, AnExecutableWithoutADataSegmentDiffersEvenWithoutDigests) {
    const ov::ManifestEntry row{ov::kExecutableName, ""};
    const std::vector<uint8_t> junk(4096, 0x5A);
    // 4096 bytes of 0x5A contain no data segment, so the executable row reports Differing even
    // with no digest.
    EXPECT_EQ(ov::digestOutcome(row, junk.data(), junk.size()), ov::FileCheck::Differing);
    const ov::ManifestEntry picture{"title.png", ""};
    // Any other row with no digest can only be Unverified, because nothing exists to compare it
    // with.
    EXPECT_EQ(ov::digestOutcome(picture, junk.data(), junk.size()), ov::FileCheck::Unverified);
}

}  // namespace
