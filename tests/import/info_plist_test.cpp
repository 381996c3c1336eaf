// Checks of app folders whose Info.plist or files were changed: identity
// sentences, version fallback, and an executable name taken from the copy
// that must never lead outside the app folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/check_internal.h"
#include "import/source.h"
#include "standin.h"
#include "support/fileio.h"
#include "support/zip.h"
#include "testkit.h"

namespace {

using Strings = std::vector<std::pair<std::string, std::string>>;
using S = ov::DumpStatus;

// A copy of the good app folder under `tmp`, with its Info.plist replaced.
std::string appWithPlist(const ovtest::TempDir& tmp, const std::string& plistText) {
    // The copy sits two levels below tmp, in copy/orvanta.app. That is why "../../outside" in the
    // executable-name test leads to tmp/outside.
    const std::string app = tmp / "copy/orvanta.app";
    ovtest::copyTree(ovtest::standinApp(), app);
    ovtest::writeText(app + "/Info.plist", plistText);
    return app;
}

// Prepends the game's identifier and executable name, then appends the extra keys in the order
// given.
Strings gameKeys(Strings extra) {
    Strings s = {{"CFBundleIdentifier", "com.quillfen.orvanta"}, {"CFBundleExecutable", "orvanta"}};
    s.insert(s.end(), extra.begin(), extra.end());
    return s;
}

// One Info.plist text with the status, user sentence and version that verifying it must give.
struct PlistCase {
    const char* label;
    std::string plist;
    S status;
    std::string sentence;
    std::string version;
};

// Only Info.plist changes between rows; the 47 game files stay the good ones. The rows show that
// the version falls back to CFBundleShortVersionString when CFBundleVersion is empty, and that
// identifiers are compared case-sensitively.
TEST(InfoPlist, IdentityOutcomes) {
    const PlistCase cases[] = {
        {"top value is an array", "<plist version=\"1.0\"><array><string>x</string></array></plist>",
         S::Unreadable, "The app's Info.plist is damaged (not a dictionary). Copy the dump again.", ""},
        {"not a property list", "hello", S::Unreadable,
         "The app's Info.plist is damaged (not a property list). Copy the dump again.", ""},
        {"no bundle identifier", ovtest::infoPlistXml({{"CFBundleName", "Orvanta"}}), S::NotAnApp,
         "This app's Info.plist has no bundle identifier, so it is not a proper iOS app. Select Orvanta's .ipa or "
         "orvanta.app.",
         ""},
        {"other app, bundle name only",
         ovtest::infoPlistXml({{"CFBundleIdentifier", "com.x.y"}, {"CFBundleDisplayName", ""},
                               {"CFBundleName", "Other"}, {"CFBundleVersion", "2.0"}}),
         S::NotOrvanta, "This app is not Orvanta (found: Other, com.x.y). Select Orvanta's .ipa or orvanta.app.",
         "2.0"},
        {"other app, no names", ovtest::infoPlistXml({{"CFBundleIdentifier", "com.x.y"}}), S::NotOrvanta,
         "This app is not Orvanta (found: com.x.y). Select Orvanta's .ipa or orvanta.app.", ""},
        {"identifier differs only in case", ovtest::infoPlistXml({{"CFBundleIdentifier", "com.quillfen.Orvanta"}}),
         S::NotOrvanta, "This app is not Orvanta (found: com.quillfen.Orvanta). Select Orvanta's .ipa or orvanta.app.",
         ""},
        {"short version stands in for an empty version",
         ovtest::infoPlistXml(gameKeys({{"CFBundleVersion", ""}, {"CFBundleShortVersionString", "1.0"}})),
         S::Verified, "Orvanta 1.0 recognised: all 47 files verified.", "1.0"},
        {"no version at all", ovtest::infoPlistXml(gameKeys({})), S::Verified,
         "Orvanta (no version) recognised: all 47 files verified.", ""},
    };
    for (const PlistCase& c : cases) {
        SCOPED_TRACE(c.label);
        ovtest::TempDir tmp;
        const ov::DumpCheck r = ov::verifyDumpWith(appWithPlist(tmp, c.plist), ovtest::standinManifest());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.sentence);
        EXPECT_EQ(r.version, c.version);
        // The total stays 47 even when the identity check fails.
        EXPECT_EQ(r.total, 47);
    }
}

// The encrypted stand-in's executable, taken out of its archive.
std::vector<uint8_t> encryptedExecutable() {
    // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void. On
    // failure the returned bytes are empty.
    ov::ZipArchive zip;
    EXPECT_TRUE(zip.open(ovtest::standinIpa("encrypted")));
    std::vector<uint8_t> bytes;
    const ov::ZipArchive::Entry* e = zip.find("Payload/orvanta.app/orvanta");
    EXPECT_TRUE(e && zip.read(*e, bytes));
    return bytes;
}

TEST(InfoPlist, ExecutableNameCannotLeaveTheAppFolder) {
    ovtest::TempDir tmp;
    const std::vector<uint8_t> locked = encryptedExecutable();
    // An encrypted executable outside the app, and one inside under another name.
    ovtest::writeBytes(tmp / "outside", locked);
    // The empty plist is only a placeholder: each case below rewrites Info.plist with its own
    // executable name.
    const std::string app = appWithPlist(tmp, "");
    ovtest::writeBytes(app + "/inside", locked);

    struct Case { std::string name; bool encrypted; };
    const Case cases[] = {
        {"inside", true},  // a bare name is honoured
        {"../../outside", false},
        {tmp / "outside", false},
        {"..\\..\\outside", false},
        {"C:outside", false},
        {"..", false},
        {".", false},
        {"", false},
#ifndef _WIN32
        {"/dev/zero", false},  // would never finish reading
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ovtest::writeText(app + "/Info.plist",
                          ovtest::infoPlistXml({{"CFBundleIdentifier", "com.quillfen.orvanta"},
                                                {"CFBundleVersion", "1.0"}, {"CFBundleExecutable", c.name}}));
        const ov::DumpCheck r = ov::verifyDumpWith(app, ovtest::standinManifest());
        // The encrypted flag is true only for "inside". "../../outside" and the absolute path
        // point at identical bytes, which must not be read.
        EXPECT_EQ(r.encrypted, c.encrypted);
        EXPECT_EQ(r.status, S::Verified) << r.message;
    }
}

// An executable with no data segment counts as a differing file, which makes the version unknown
// rather than the dump broken.
TEST(InfoPlist, ExecutableWithoutDataSegmentDiffers) {
    ovtest::TempDir tmp;
    const std::string app = tmp / "orvanta.app";
    ovtest::copyTree(ovtest::standinApp(), app);
    ovtest::writeText(app + "/orvanta", "not a Mach-O image");
    const ov::DumpCheck r = ov::verifyDumpWith(app, ovtest::standinManifest());
    EXPECT_EQ(r.status, S::UnknownVersion);
    EXPECT_EQ(r.differingNames, std::vector<std::string>{"orvanta"});
}

// A folder, and off Windows a link to a device, each stand where a manifest file is expected. Each
// counts as missing, so the dump is Incomplete rather than Unreadable.
TEST(InfoPlist, FilesThatAreNotRegularFilesCountAsAbsent) {
    ovtest::TempDir tmp;
    const std::string app = tmp / "orvanta.app";
    ovtest::copyTree(ovtest::standinApp(), app);
    std::filesystem::remove(app + "/title.png");
    ov::makeDirs(app + "/title.png");  // a folder in a file's place
#ifndef _WIN32
    std::filesystem::remove(app + "/font.png");
    std::filesystem::create_symlink("/dev/zero", app + "/font.png");  // a device behind a link
#endif
    const ov::DumpCheck r = ov::verifyDumpWith(app, ovtest::standinManifest());
    EXPECT_EQ(r.status, S::Incomplete);
#ifndef _WIN32
    EXPECT_EQ(r.missingNames, (std::vector<std::string>{"font.png", "title.png"}));
#else
    EXPECT_EQ(r.missingNames, std::vector<std::string>{"title.png"});
#endif
}

#ifndef _WIN32
TEST(InfoPlist, OversizedFilesAreRefusedUnread) {
    ovtest::TempDir tmp;
    const std::string app = tmp / "orvanta.app";
    ovtest::copyTree(ovtest::standinApp(), app);
    // 300u << 20 is 314572800 bytes (300 MiB). The file is refused by its size before any of it is
    // read.
    std::filesystem::resize_file(app + "/title.png", (300u << 20));  // sparse: costs no disk
    const ov::DumpCheck r = ov::verifyDumpWith(app, ovtest::standinManifest());
    EXPECT_EQ(r.status, S::Unreadable);
    EXPECT_EQ(r.message, "1 file can't be read: title.png (file too large). The dump is damaged: copy it again from "
                         "where you got it.");
}
#endif

// open reports through its out-parameters. status starts at Verified so the test sees open change
// it. A folder without Info.plist gives NotAnApp, and a path never created gives NotFound.
TEST(Sources, FolderReaderFailures) {
    ovtest::TempDir tmp;
    ov::makeDirs(tmp / "Empty.app");
    {
        ov::DirSource src(tmp / "Empty.app");
        ov::DumpStatus status = S::Verified;
        std::string error;
        EXPECT_FALSE(src.open(status, error));
        EXPECT_EQ(status, S::NotAnApp);
        EXPECT_EQ(error, "This folder has no Info.plist, so it is not a complete iOS app. Select the whole "
                         "orvanta.app folder or the .ipa.");
    }
    {
        ov::DirSource src(tmp / "Gone.app");
        ov::DumpStatus status = S::Verified;
        std::string error;
        EXPECT_FALSE(src.open(status, error));
        EXPECT_EQ(status, S::NotFound);
        EXPECT_EQ(error, "The folder \"" + (tmp / "Gone.app") + "\" does not exist any more.");
    }
    // Given as a selection, the scan answers first with the same words.
    const ov::DumpCheck r = ov::verifyDump(tmp / "Empty.app");
    EXPECT_EQ(r.status, S::NotAnApp);
    EXPECT_EQ(r.message, "This folder has no Info.plist, so it is not a complete iOS app. Select the whole "
                         "orvanta.app folder or the .ipa.");
}

TEST(Sources, ArchiveReaderFailuresAndLookups) {
    ovtest::TempDir tmp;
    // Starts like a zip local header but has no end-of-directory record. The archive reader's own
    // reason is nested in the sentence.
    ovtest::writeText(tmp / "cut.ipa", "PK\x03\x04 the rest of this archive was never written");
    ov::IpaSource cut(tmp / "cut.ipa");
    ov::DumpStatus status = S::Verified;
    std::string error;
    EXPECT_FALSE(cut.open(status, error));
    EXPECT_EQ(status, S::Unreadable);
    EXPECT_EQ(error, "This .ipa is damaged or incomplete (no zip end-of-directory record (damaged or not a zip)). "
                     "Copy it again from where you got it.");

    // A valid zip with no Payload app folder, so the failure is NotAnApp rather than Unreadable.
    ov::IpaSource noApp(ovtest::standinDir() + "search/noapp.zip");
    EXPECT_FALSE(noApp.open(status, error));
    EXPECT_EQ(status, S::NotAnApp);
    EXPECT_EQ(error, "This file does not contain an iOS app (no Payload/\xE2\x80\xA6" "app inside). Select Orvanta's "
                     ".ipa file.");

    // appPrefix keeps the archive's own folder name, with its spaces and trailing slash. has takes
    // names relative to it, matches case-sensitively and accepts file entries only.
    ov::IpaSource good(ovtest::standinIpa("renamed"));
    ASSERT_TRUE(good.open(status, error));
    EXPECT_EQ(good.appPrefix, "Payload/Orvanta 1.0 (cracked).app/");
    EXPECT_TRUE(good.has("Info.plist"));
    EXPECT_TRUE(good.has("English.lproj/InfoPlist.strings"));
    EXPECT_FALSE(good.has("English.lproj"));  // folder entries are not files
    EXPECT_FALSE(good.has("info.plist"));
    ov::FileBuffers buffers;
    // A name absent from the archive fails with the bare error "missing".
    EXPECT_FALSE(good.read("nothing.png", buffers, error, ov::kMaxGameFileBytes));
    EXPECT_EQ(error, "missing");
}

}  // namespace
