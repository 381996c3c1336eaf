// The worker slot and the automatic search with their tasks held at a gate,
// so every hand-over happens in a known order. Run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/auto_search.h"
#include "shell/import_outcome.h"
#include "shell/worker.h"
#include "shell_testing.h"

namespace {

using shelltest::Gate;
using shelltest::waitUntil;

// Stand-in tasks: a check that waits at its gate and names what it checked;
// an import that reports its first file, waits at its gate, then ends as
// the test chose.
struct Fake {
    Gate checkGate;
    Gate importGate;
    std::atomic<bool> sawCancel{false};
    enum class ImportEnd { Ok, RealFailure, ObeyCancel, SpinUntilCancel } importEnd = ImportEnd::ObeyCancel;

    ol::Worker::Tasks tasks() {
        ol::Worker::Tasks t;
        t.check = [this](const std::string& selection) {
            checkGate.arriveAndWait();
            ov::DumpCheck c;
            c.status = ov::DumpStatus::UnknownVersion;
            c.path = selection + "/Payload/orvanta.app";
            return c;
        };
        t.import = [this](const std::string& source, const std::string&, bool allowUnknown,
                          const ov::ImportProgress& progress, const std::atomic<bool>* cancel) {
            ov::ImportReport r;
            progress(1, 47, "Default.png");
            if (importEnd == ImportEnd::SpinUntilCancel) {
                importGate.arriveAndWait();
                while (!cancel->load()) std::this_thread::yield();
                sawCancel = true;
                r.message = ol::kImportCancelledByService;
                return r;
            }
            importGate.arriveAndWait();
            if (importEnd == ImportEnd::ObeyCancel && cancel->load()) {
                r.message = ol::kImportCancelledByService;
                return r;
            }
            if (importEnd == ImportEnd::RealFailure) {
                r.message = "The folder /data/assets holds files the import did not put there. Move them away.";
                return r;
            }
            progress(47, 47, "");
            r.ok = true;
            r.written = 47;
            r.message = source + (allowUnknown ? " unverified" : " verified");
            return r;
        };
        return t;
    }
};

TEST(ShellWorker, StartWhileBusyIsRefused) {
    Fake fake;
    ol::Worker worker(fake.tasks());
    ASSERT_TRUE(worker.startCheck("first"));
    ASSERT_TRUE(fake.checkGate.waitArrived(1));
    EXPECT_TRUE(worker.busy());
    EXPECT_FALSE(worker.startCheck("second"));
    EXPECT_FALSE(worker.startImport("src", "dst", true));
    EXPECT_FALSE(worker.done());
    EXPECT_FALSE(worker.take().has_value());
    fake.checkGate.open();
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    EXPECT_FALSE(worker.busy());
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, ol::WorkResult::Kind::Check);
    EXPECT_EQ(result->check.path, "first/Payload/orvanta.app");
    EXPECT_FALSE(worker.done());
    EXPECT_FALSE(worker.take().has_value()) << "a result is taken once";
}

TEST(ShellWorker, TwoChecksInARowNeverShowTheStaleResult) {
    Fake fake;
    fake.checkGate.open();
    ol::Worker worker(fake.tasks());
    ASSERT_TRUE(worker.startCheck("first"));
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    // The first result is not taken; the second start joins its thread and
    // drops that result, so only the second's comes back.
    ASSERT_TRUE(worker.startCheck("second"));
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->check.path, "second/Payload/orvanta.app");
    EXPECT_FALSE(worker.take().has_value());
}

TEST(ShellWorker, ADoneFlagIsClearedBeforeTheNextTaskRuns) {
    Fake fake;
    ol::Worker worker(fake.tasks());
    fake.importEnd = Fake::ImportEnd::Ok;
    fake.importGate.open();
    ASSERT_TRUE(worker.startImport("copy.ipa", "assets", false));
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    // Nobody took the import's result; a check starts and is held.
    ASSERT_TRUE(worker.startCheck("next"));
    ASSERT_TRUE(fake.checkGate.waitArrived(1));
    EXPECT_FALSE(worker.done());
    EXPECT_FALSE(worker.take().has_value());
    fake.checkGate.open();
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, ol::WorkResult::Kind::Check);
}

TEST(ShellWorker, ProgressLineFromZeroToTheSwap) {
    Fake fake;
    fake.importEnd = Fake::ImportEnd::Ok;
    ol::Worker worker(fake.tasks());
    ol::WorkProgress before = worker.progress();
    EXPECT_EQ(before.done, 0);
    EXPECT_EQ(before.total, 0);
    EXPECT_EQ(before.file, "");
    ASSERT_TRUE(worker.startImport("copy.ipa", "assets", true));
    ASSERT_TRUE(fake.importGate.waitArrived(1));
    ol::WorkProgress mid = worker.progress();
    EXPECT_EQ(mid.done, 1);
    EXPECT_EQ(mid.total, 47);
    EXPECT_EQ(mid.file, "Default.png");
    fake.importGate.open();
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    ol::WorkProgress end = worker.progress();
    EXPECT_EQ(end.done, 47);
    EXPECT_EQ(end.total, 47);
    EXPECT_EQ(end.file, "");
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->report.ok);
    EXPECT_EQ(result->report.message, "copy.ipa unverified");
    // A new start begins again at 0 of 0.
    fake.checkGate.open();
    ASSERT_TRUE(worker.startCheck("x"));
    EXPECT_EQ(worker.progress().total, 0);
}

TEST(ShellWorker, CancelStopsTheImportAndSaysSo) {
    Fake fake;
    ol::Worker worker(fake.tasks());
    ASSERT_TRUE(worker.startImport("copy.ipa", "assets", false));
    ASSERT_TRUE(fake.importGate.waitArrived(1));
    worker.requestCancel();
    EXPECT_TRUE(worker.cancelRequested());
    fake.importGate.open();
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->report.ok);
    EXPECT_TRUE(result->cancelled);
    const ol::ShownFailure shown = ol::importFailureShown(result->report, result->cancelled);
    EXPECT_EQ(shown.status, ov::DumpStatus::NotFound);
    EXPECT_EQ(shown.message, ol::kImportCancelledText);
}

// The user pressed cancel while an import was failing for a real reason:
// the real sentence is shown, not the cancel text.
TEST(ShellWorker, LateCancelDoesNotHideTheRealSentence) {
    Fake fake;
    fake.importEnd = Fake::ImportEnd::RealFailure;
    ol::Worker worker(fake.tasks());
    ASSERT_TRUE(worker.startImport("copy.ipa", "assets", false));
    ASSERT_TRUE(fake.importGate.waitArrived(1));
    worker.requestCancel();
    fake.importGate.open();
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->cancelled);
    const ol::ShownFailure shown = ol::importFailureShown(result->report, result->cancelled);
    EXPECT_EQ(shown.status, ov::DumpStatus::Unreadable);
    EXPECT_EQ(shown.message, result->report.message);
}

TEST(ShellWorker, CancelTooLateForAFinishedImport) {
    Fake fake;
    fake.importEnd = Fake::ImportEnd::Ok;
    ol::Worker worker(fake.tasks());
    ASSERT_TRUE(worker.startImport("copy.ipa", "assets", false));
    ASSERT_TRUE(fake.importGate.waitArrived(1));
    worker.requestCancel();
    fake.importGate.open();
    ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    auto result = worker.take();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->report.ok);
    EXPECT_FALSE(result->cancelled);
}

TEST(ShellWorker, ShutdownStopsARunningImport) {
    Fake fake;
    fake.importEnd = Fake::ImportEnd::SpinUntilCancel;
    fake.importGate.open();
    {
        ol::Worker worker(fake.tasks());
        ASSERT_TRUE(worker.startImport("copy.ipa", "assets", false));
        ASSERT_TRUE(fake.importGate.waitArrived(1));
    }  // the destructor raises the cancel flag and joins
    EXPECT_TRUE(fake.sawCancel.load());
}

TEST(ShellWorker, StandardTaskHelpers) {
    ov::DumpCheck check;
    EXPECT_EQ(ol::importSource(check, "/downloads"), "/downloads");
    check.path = "/downloads/orvanta.ipa";
    EXPECT_EQ(ol::importSource(check, "/downloads"), "/downloads/orvanta.ipa");
    ov::ImportReport r;
    r.message = ol::kImportCancelledByService;
    EXPECT_TRUE(ol::stoppedByCancel(r, true));
    EXPECT_FALSE(ol::stoppedByCancel(r, false));
    r.ok = true;
    EXPECT_FALSE(ol::stoppedByCancel(r, true));
    r.ok = false;
    r.message = "Not enough free disk space in /x (40 MB needed).";
    EXPECT_FALSE(ol::stoppedByCancel(r, true));
    r.message.clear();
    EXPECT_FALSE(ol::importFailureShown(r, false).message.empty());
}

TEST(ShellAutoSearch, RefusedWhileRunningAndPublishedOnce) {
    Gate gate;
    std::atomic<int> runs{0};
    std::vector<std::string> next{"/a/orvanta.ipa", "/b/orvanta.app"};
    ol::AutoSearch search([&](const std::string& startDir, const std::string& remembered) {
        ++runs;
        gate.arriveAndWait();
        std::vector<std::string> out = next;
        out.push_back(startDir + "|" + remembered);
        return out;
    });
    ASSERT_TRUE(search.start("/launcher", "/old.ipa"));
    ASSERT_TRUE(gate.waitArrived(1));
    EXPECT_TRUE(search.busy());
    EXPECT_FALSE(search.start("/launcher", ""));
    EXPECT_TRUE(search.candidates().empty());
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !search.busy(); }));
    // Seen idle, the whole list is there.
    EXPECT_EQ(search.candidates(),
              (std::vector<std::string>{"/a/orvanta.ipa", "/b/orvanta.app", "/launcher|/old.ipa"}));
    EXPECT_EQ(runs.load(), 1);
    // A new search replaces the list whole.
    ASSERT_TRUE(search.start("/other", ""));
    ASSERT_TRUE(waitUntil([&] { return !search.busy(); }));
    EXPECT_EQ(search.candidates().back(), "/other|");
    EXPECT_EQ(search.candidates().size(), 3u);
}

TEST(ShellAutoSearch, ShutdownWaitsForTheSearch) {
    Gate gate;
    std::atomic<bool> finished{false};
    std::thread opener;
    {
        ol::AutoSearch search([&](const std::string&, const std::string&) {
            gate.arriveAndWait();
            finished = true;
            return std::vector<std::string>{};
        });
        ASSERT_TRUE(search.start("/", ""));
        ASSERT_TRUE(gate.waitArrived(1));
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.open();
        });
    }
    EXPECT_TRUE(finished.load());
    opener.join();
}

}  // namespace
