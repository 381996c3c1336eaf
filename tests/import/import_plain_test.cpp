// The game program's plain import: straight into the assets folder, ok only
// when every file was read and written whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "import/import_internal.h"
#include "log_capture.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

namespace fs = std::filesystem;

TEST(ImportPlain, Outcomes) {
    struct Case {
        const char* label;
        std::string source;
        bool productManifest;
        bool ok;
        std::string message;
        int written, verified, differing;
        size_t missing;
        // Defaulted so that only the product-manifest row needs a tenth value.
        int unverified = 0;
    };
    const std::string search = ovtest::standinDir() + "search/";
    ovtest::TempDir tmp;
    // Shared by the "not a zip" row, whose expected message embeds this exact path.
    ovtest::writeText(tmp / "text.ipa", "this text file is not a zip archive at all");
    const std::vector<Case> cases = {
        {"good ipa", ovtest::standinIpa("good"), false, true, "Imported 47 files (47 verified, 0 from an unknown version).",
         47, 47, 0, 0},
        {"good app folder", ovtest::standinApp(), false, true,
         "Imported 47 files (47 verified, 0 from an unknown version).", 47, 47, 0, 0},
        // No digests: nothing is verified, and nothing is known to differ.
        {"a real copy against the product manifest", ovtest::standinIpa("good"), true, true,
         "Imported 47 files (47 cannot be verified, 0 from an unknown version).", 47, 0, 0, 0, 47},
        {"no identity check", ovtest::standinIpa("other"), false, true,
         "Imported 47 files (47 verified, 0 from an unknown version).", 47, 47, 0, 0},
        {"one file missing", ovtest::standinIpa("missing1"), false, false, "The dump is incomplete: 1 files missing.",
         46, 46, 0, 1},
        {"a damaged entry counts as missing", ovtest::standinIpa("damaged1"), false, false,
         "The dump is incomplete: 1 files missing.", 46, 46, 0, 1},
        {"title.png first found in a subfolder", search + "title-in-subfolder.zip", false, false,
         "The dump is incomplete: 46 files missing.", 1, 0, 1, 46},
        {"not a zip", tmp / "text.ipa", false, false,
         "Cannot read " + (tmp / "text.ipa") + ": no zip end-of-directory record (damaged or not a zip)", 0, 0, 0, 0},
        {"no app in the archive", search + "noapp.zip", false, false,
         "This archive does not contain Orvanta (" + search + "noapp.zip).", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ovtest::TempDir out;
        const std::string dest = out / "assets";
        ovtest::LogCapture log;
        const ov::ImportReport r = c.productManifest ? ov::importDump(c.source, dest)
                                                     : ov::importDumpWith(c.source, dest, ovtest::standinManifest());
        // The two early failures (no archive, no app in it) write no line.
        const bool early = c.written == 0 && c.missing == 0;
        // In every other row the import logs exactly one line: its report message prefixed with
        // "import: ".
        EXPECT_EQ(log.lines(), early ? std::vector<std::string>{} : std::vector<std::string>{"import: " + c.message});
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.written, c.written);
        EXPECT_EQ(r.verified, c.verified);
        EXPECT_EQ(r.differing, c.differing);
        EXPECT_EQ(r.unverified, c.unverified);
        EXPECT_EQ(r.missing.size(), c.missing);
        // This holds even for the two early failures, so the folder is made before the source is
        // opened.
        EXPECT_TRUE(ov::dirExists(dest)) << "the destination is created first";
        std::vector<std::string> absent;
        ov::assetsComplete(dest, &absent);
        // The files still absent from the destination match the ones not written. For example,
        // "one file missing" writes 46, leaving 1 absent, and the subfolder row writes 1, leaving
        // 46.
        EXPECT_EQ(absent.size(), 47u - static_cast<size_t>(c.written));
    }
}

// The source is complete, so the failure comes from writing alone. The report names the blocked
// path, counts the 46 other files as written and lists nothing missing.
TEST(ImportPlain, AFileThatCannotBeWrittenFailsTheImportAndIsNamed) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    ov::makeDirs(dest + "/title.png");  // a folder in the file's place
    ovtest::writeText(dest + "/title.png/keep", "x");
    const ov::ImportReport r = ov::importDumpWith(ovtest::standinIpa("good"), dest, ovtest::standinManifest());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Can't write " + dest + "/title.png (disk full or no permission).");
    EXPECT_EQ(r.written, 46);
    EXPECT_TRUE(r.missing.empty());
    // The import must not delete or replace what already sits at the blocked path.
    EXPECT_EQ(ovtest::readText(dest + "/title.png/keep"), "x");
}

// The assets folder is missing and the complete copy an interrupted import
// set aside cannot be moved back (a file of it held open): no new folder is
// started beside it, and the start-up is told why.
TEST(ImportPlain, ACompleteCopyThatCannotBeMovedBackRefusesTheImport) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    // Every manifest name is written into "assets.old" so that it counts as a complete set-aside
    // copy while "assets" itself does not exist.
    ov::makeDirs(dest + ".old");
    for (const ov::ManifestEntry& row : ov::kManifest)
        ovtest::writeText(dest + ".old/" + std::string(row.name), "old");
    ov::ImportFileSystem sys = ov::systemImportFileSystem();
    // Every rename fails. The error text it sets is quoted in parentheses inside the report
    // message.
    sys.rename = [](const std::string&, const std::string&, std::string& error) {
        error = "the file is in use";
        return false;
    };
    const ov::ImportReport r = ov::importDumpWith(ovtest::standinIpa("good"), dest, ovtest::standinManifest(), sys);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "The game files in " + dest + ".old could not be moved back to " + dest +
                             " (the file is in use). Close programs that may hold files in " + dest +
                             ".old and try again.");
    EXPECT_EQ(r.written, 0);
    // pathExists uses symlink_status, so even a link left at dest would fail this check. No new
    // folder may appear beside the copy.
    EXPECT_FALSE(ovtest::pathExists(dest));
    // The refused import leaves the set-aside copy whole.
    EXPECT_TRUE(ov::assetsComplete(dest + ".old"));
}

#ifndef _WIN32
TEST(ImportPlain, HalfWrittenFilesAreRemoved) {
    ovtest::TempDir tmp;
    const std::string dest = tmp / "assets";
    ov::ImportReport r;
    {
        // Caps files at 100000 bytes only inside this block. The limit is lifted again before the
        // checks below read anything back.
        ovtest::FileSizeLimit limit(100000);
        r = ov::importDumpWith(ovtest::standinIpa("good"), dest, ovtest::standinManifest());
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Can't write " + dest + "/Default.png (disk full or no permission).");
    EXPECT_LT(r.written, 47);
    EXPECT_GT(r.written, 0);
    int present = 0;
    for (const ov::ManifestEntry& row : ov::kManifest) {
        const std::string name(row.name);
        if (!ovtest::pathExists(dest + "/" + name)) continue;
        ++present;
        EXPECT_EQ(ovtest::readBytes(dest + "/" + name), ovtest::readBytes(ovtest::standinApp() + "/" + name)) << name;
    }
    EXPECT_EQ(present, r.written);
}

// The game's "--import" may name anything; a pipe must not hold up its start.
TEST(ImportPlain, APipeIsNotOpened) {
    ovtest::TempDir tmp;
    const std::string pipe = tmp / "orvanta.ipa";
    // A named pipe with no writer. A reader that opened it would block until a writer appeared.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Run on another thread so a blocked import cannot hang the test thread past the 60-second
    // wait.
    auto run = std::async(std::launch::async,
                          [&] { return ov::importDumpWith(pipe, tmp / "assets", ovtest::standinManifest()); });
    if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Without this, the std::async future's destructor would wait forever for the blocked call
        // to return.
        const int writer = open(pipe.c_str(), O_WRONLY);  // lets the blocked reader go on
        if (writer >= 0) close(writer);
        FAIL() << "the import waited on the pipe";
    }
    const ov::ImportReport r = run.get();
    EXPECT_FALSE(r.ok);
    // This is the same message given when a source cannot be opened, with nothing written.
    EXPECT_EQ(r.message, "Cannot read " + pipe + ": cannot open file");
    EXPECT_EQ(r.written, 0);
}

// title.png becomes a link to an endless device. Reading it would never finish, so the import must
// treat it as missing, and as the only missing file.
TEST(ImportPlain, DevicesBehindLinksAreNotRead) {
    ovtest::TempDir tmp;
    const std::string app = tmp / "orvanta.app";
    ovtest::copyTree(ovtest::standinApp(), app);
    fs::remove(app + "/title.png");
    fs::create_symlink("/dev/zero", app + "/title.png");
    const ov::ImportReport r = ov::importDumpWith(app, tmp / "assets", ovtest::standinManifest());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.missing, std::vector<std::string>{"title.png"});
}
#endif

}  // namespace
