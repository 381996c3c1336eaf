// The worker slot with the real check and import on the generated stand-in
// copy: what the wizard gets back, a cancel part-way, and an assets folder
// that holds someone else's files.
#include <gtest/gtest.h>

#include <memory>

#include "import/import.h"
#include "shell/import_outcome.h"
#include "shell/worker.h"
#include "shell_testing.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

using shelltest::waitUntil;

std::string standinIpa() { return ovtest::fixtureDir() + "standin/good/orvanta.ipa"; }

ol::WorkResult runToEnd(ol::Worker& worker) {
    EXPECT_TRUE(waitUntil([&] { return worker.done(); }, 300));
    auto result = worker.take();
    EXPECT_TRUE(result.has_value());
    return result ? *result : ol::WorkResult{};
}

TEST(ShellWorkerImport, CheckThenImportTheStandInCopy) {
    ovtest::TempDir tmp;
    ol::Worker worker;
    ASSERT_TRUE(worker.startCheck(tmp.path()));  // a folder holding no copy
    ol::WorkResult none = runToEnd(worker);
    EXPECT_EQ(none.check.status, ov::DumpStatus::NotFound);
    EXPECT_FALSE(none.check.message.empty());

    ASSERT_TRUE(worker.startCheck(standinIpa()));
    ol::WorkResult checked = runToEnd(worker);
    ASSERT_EQ(checked.kind, ol::WorkResult::Kind::Check);
    // The stand-in is the game; this build has no digests to verify it with,
    // so nothing is known to differ.
    EXPECT_EQ(checked.check.status, ov::DumpStatus::UnknownVersion) << checked.check.message;
    EXPECT_EQ(checked.check.total, 47);
    EXPECT_EQ(checked.check.unverified, 47);
    EXPECT_EQ(checked.check.differing, 0);
    EXPECT_TRUE(checked.check.differingNames.empty());

    const std::string assets = tmp / "assets";
    ASSERT_TRUE(worker.startImport(ol::importSource(checked.check, standinIpa()), assets, true));
    ol::WorkResult imported = runToEnd(worker);
    ASSERT_EQ(imported.kind, ol::WorkResult::Kind::Import);
    EXPECT_TRUE(imported.report.ok) << imported.report.message;
    EXPECT_EQ(imported.report.written, 47);
    EXPECT_EQ(imported.report.unverified, 47);
    EXPECT_TRUE(ov::assetsComplete(assets));
    const ol::WorkProgress end = worker.progress();
    EXPECT_EQ(end.done, 47);
    EXPECT_EQ(end.total, 47);
    EXPECT_EQ(end.file, "");
}

// What the wizard gets for a copy with a file damaged inside an intact
// archive: the real check decodes it as the game would, names it, and the
// import refuses it even when the user allows an unverified copy.
TEST(ShellWorkerImport, DamagedPictureOrSoundIsNamedAndRefused) {
    const struct {
        const char* variant;
        const char* sentence;
    } cases[] = {
        {"corrupt-picture",
         "1 file can't be read: title.png (damaged picture). The dump is damaged: copy it again from where you got "
         "it."},
        {"corrupt-sound",
         "1 file can't be read: oa_SE_quit.caf (damaged sound). The dump is damaged: copy it again from where you "
         "got it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        ovtest::TempDir tmp;
        const std::string ipa = ovtest::fixtureDir() + "standin/" + c.variant + "/orvanta.ipa";
        ol::Worker worker;
        ASSERT_TRUE(worker.startCheck(ipa));
        const ol::WorkResult checked = runToEnd(worker);
        EXPECT_EQ(checked.check.status, ov::DumpStatus::Unreadable);
        EXPECT_EQ(checked.check.message, c.sentence);
        EXPECT_EQ(checked.check.unverified, 46);
        EXPECT_EQ(checked.check.differing, 0);

        ASSERT_TRUE(worker.startImport(ipa, tmp / "assets", true));
        const ol::WorkResult imported = runToEnd(worker);
        EXPECT_FALSE(imported.report.ok);
        EXPECT_EQ(imported.report.message, c.sentence);
        EXPECT_FALSE(ov::dirExists(tmp / "assets"));
    }
}

TEST(ShellWorkerImport, CancelPartWayLeavesNothing) {
    ovtest::TempDir tmp;
    const std::string assets = tmp / "assets";
    ol::Worker* self = nullptr;
    ol::Worker::Tasks tasks = ol::Worker::systemTasks();
    const auto realImport = tasks.import;
    // The user presses cancel while the fifth file is being copied.
    tasks.import = [&](const std::string& src, const std::string& dst, bool allow, const ov::ImportProgress& progress,
                       const std::atomic<bool>* cancel) {
        const ov::ImportProgress watching = [&](int32_t done, int32_t total, const std::string& name) {
            progress(done, total, name);
            if (done == 5) self->requestCancel();
        };
        return realImport(src, dst, allow, watching, cancel);
    };
    ol::Worker worker(tasks);
    self = &worker;
    ASSERT_TRUE(worker.startImport(standinIpa(), assets, true));
    ol::WorkResult result = runToEnd(worker);
    EXPECT_FALSE(result.report.ok);
    EXPECT_TRUE(result.cancelled) << result.report.message;
    EXPECT_EQ(ol::importFailureShown(result.report, result.cancelled).message, ol::kImportCancelledText);
    EXPECT_FALSE(ov::dirExists(assets));
    EXPECT_FALSE(ov::dirExists(assets + ".tmp"));
}

// The import refuses an assets folder that holds files it did not put there;
// that sentence reaches the user even when cancel was pressed meanwhile.
TEST(ShellWorkerImport, ForeignFilesInTheAssetsFolderShowTheImportsSentence) {
    ovtest::TempDir tmp;
    const std::string assets = tmp / "assets";
    ovtest::writeText(assets + "/my notes.txt", "mine");
    ol::Worker worker;
    ASSERT_TRUE(worker.startImport(standinIpa(), assets, true));
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }, 300));
    worker.requestCancel();  // too late to matter
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->report.ok);
    EXPECT_FALSE(result->cancelled);
    const ol::ShownFailure shown = ol::importFailureShown(result->report, result->cancelled);
    EXPECT_EQ(shown.status, ov::DumpStatus::Unreadable);
    EXPECT_EQ(shown.message, result->report.message);
    EXPECT_NE(shown.message.find("assets"), std::string::npos) << shown.message;
    EXPECT_EQ(ovtest::readText(assets + "/my notes.txt"), "mine");
}

}  // namespace
