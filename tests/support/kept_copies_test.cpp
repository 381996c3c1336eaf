// Numbered copies kept beside a file: two programs keeping one at the same
// moment, numbers at the end of their range, and a file named without a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/config.h"
#include "support/fileio.h"
#include "support/kept_copies.h"
#include "support/move_aside.h"
#include "support/move_no_replace.h"
#include "testkit.h"

namespace {

// Both programs have looked for a free number before either moves the file;
// the second moves only once the first has written its new save in the file's
// place, as a slow disk or a virus scanner lets happen.
struct TwoAtOnce {
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    bool firstWroteItsSave = false;
    int waitsInVain = 0;  // the race did not happen as arranged
};
TwoAtOnce* gRace = nullptr;

std::string moveInTurn(const std::string& from, const std::string& to, ov::KeepBy how) {
    int turn;
    {
        std::unique_lock<std::mutex> lock(gRace->m);
        turn = ++gRace->arrived;
        gRace->cv.notify_all();
        bool met = true;
        if (turn == 1) {
            met = gRace->cv.wait_for(lock, std::chrono::seconds(60), [] { return gRace->arrived >= 2; });
        } else if (turn == 2) {
            met = gRace->cv.wait_for(lock, std::chrono::seconds(60), [] { return gRace->firstWroteItsSave; });
        }
        if (!met) ++gRace->waitsInVain;
    }
    return ov::systemKeepCopy(from, to, how);
}

TEST(KeptCopies, TwoProgramsMovingTheSameFileAsideAtOnceLoseNeither) {
    ovtest::TempDir dir;
    const std::string save = dir / "orvanta102.dat";
    ovtest::writeText(save, "the user's unreadable save");
    TwoAtOnce race;
    gRace = &race;
    ov::setKeepFnForTests(&moveInTurn);
    std::string keptBy[2], why[2];
    auto program = [&](int which) {
        keptBy[which] = ov::moveAsideUnread(save, &why[which]);
        if (keptBy[which].empty()) return;
        ovtest::writeText(save, "the new save of program " + std::to_string(which));
        std::lock_guard<std::mutex> lock(race.m);
        race.firstWroteItsSave = true;
        race.cv.notify_all();
    };
    std::thread a(program, 0), b(program, 1);
    a.join();
    b.join();
    ov::setKeepFnForTests(nullptr);
    gRace = nullptr;

    EXPECT_EQ(race.waitsInVain, 0) << "the two programs never met where the race was set";
    ASSERT_FALSE(keptBy[0].empty()) << why[0];
    ASSERT_FALSE(keptBy[1].empty()) << why[1];
    EXPECT_NE(keptBy[0], keptBy[1]);
    std::multiset<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ov::fsPath(dir.path())))
        texts.insert(ovtest::readText(ov::fromFsPath(entry.path())));
    EXPECT_EQ(texts.count("the user's unreadable save"), 1u);
    EXPECT_EQ(texts.size(), 3u);  // the original, one program's save kept aside by the other, the newest save
}

TEST(KeptCopies, TheMoveNeverReplacesAnEntryOfTheNewName) {
    ovtest::TempDir dir;
    ovtest::writeText(dir / "from", "moved");
    ovtest::writeText(dir / "taken", "already there");
    ASSERT_TRUE(ov::makeDirs(dir / "folder/"));
    for (const char* to : {"taken", "folder"}) {
        SCOPED_TRACE(to);
        bool taken = false;
        EXPECT_NE(ov::moveWithoutReplacing(dir / "from", dir / to, &taken), "");
        EXPECT_TRUE(taken);
        EXPECT_EQ(ovtest::readText(dir / "from"), "moved");
    }
    EXPECT_EQ(ovtest::readText(dir / "taken"), "already there");
    bool taken = true;
    EXPECT_NE(ov::moveWithoutReplacing(dir / "missing", dir / "new", &taken), "");
    EXPECT_FALSE(taken);  // a failure of another kind is not a name to pass over
    EXPECT_EQ(ov::moveWithoutReplacing(dir / "from", dir / "new", &taken), "");
    EXPECT_EQ(ovtest::readText(dir / "new"), "moved");
    EXPECT_FALSE(ov::fileExists(dir / "from"));
}

// Copies already in the folder (by number) before a run of new ones.
struct NumbersCase {
    const char* what;
    std::vector<std::string> numbers;
};

TEST(KeptCopies, NumbersAtTheEndOfTheirRangeNeverStopOrLoseACopy) {
    const NumbersCase cases[] = {
        {"one number below 19 digits", {"999999999999999999"}},
        {"the last 19-digit number", {"9999999999999999999"}},
        {"the last number and the lowest ones taken", {"9999999999999999999", "2", "3", "4", "5", "6"}},
        {"a number of 20 digits is no copy of ours", {"99999999999999999999"}},
    };
    for (const NumbersCase& c : cases) {
        SCOPED_TRACE(c.what);
        ovtest::TempDir dir;
        const std::string file = dir / "config.json";
        for (const std::string& n : c.numbers) ovtest::writeText(dir / ("config-kept-" + n + ".json"), "old " + n);
        std::vector<std::string> made;
        for (int i = 0; i < 120; ++i) {
            const std::string text = "settings " + std::to_string(i);
            ovtest::writeText(file, text);
            std::string why;
            const std::string kept = ov::keepNumberedCopy(file, "config-kept-", ".json", ov::KeepBy::Copy, &why);
            ASSERT_NE(kept, "") << "copy " << i << ": " << why;
            // The copy just made is never the one the prune takes.
            ASSERT_EQ(ovtest::readText(kept), text) << "copy " << i;
            made.push_back(kept);
        }
        size_t copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(ov::fsPath(dir.path()))) {
            const std::string name = ov::fromFsPath(entry.path().filename());
            copies += name.rfind("config-kept-", 0) == 0 && name != "config-kept-99999999999999999999.json";
        }
        EXPECT_EQ(copies, ov::kKeptCopies);
        if (c.numbers[0].size() == 20) {
            EXPECT_EQ(made.front(), dir / "config-kept-1.json");
            EXPECT_TRUE(ov::fileExists(dir / "config-kept-99999999999999999999.json"));
        }
    }
}

std::vector<std::string> copiesIn(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(ov::fsPath(folder))) {
        if (ov::fromFsPath(entry.path().filename()).rfind(prefix, 0) == 0)
            texts.push_back(ovtest::readText(ov::fromFsPath(entry.path())));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The numbers have reached the last one: the copies kept after it, numbered
// again from the lowest free, are the newest and the ones that stay.
TEST(KeptCopies, CopiesKeptAfterTheLastNumberAreTheOnesThatStay) {
    ovtest::TempDir dir;
    const std::string file = dir / "config.json";
    ovtest::writeText(dir / "config-kept-9999999999999999999.json", "copy 00");
    for (int i = 1; i <= 10; ++i) {
        const std::string text = "copy " + std::string(i < 10 ? "0" : "") + std::to_string(i);
        ovtest::writeText(file, text);
        std::string why;
        ASSERT_NE(ov::keepNumberedCopy(file, "config-kept-", ".json", ov::KeepBy::Copy, &why), "") << why;
    }
    EXPECT_EQ(copiesIn(dir.path(), "config-kept-"),
              (std::vector<std::string>{"copy 06", "copy 07", "copy 08", "copy 09", "copy 10"}));
}

// The program started in the settings' own folder with a bare file name.
class InTheFolder {
public:
    explicit InTheFolder(const std::string& folder) : was_(std::filesystem::current_path()) {
        std::filesystem::current_path(ov::fsPath(folder));
    }
    ~InTheFolder() { std::filesystem::current_path(was_); }

private:
    std::filesystem::path was_;
};

TEST(KeptCopies, AFileNamedWithoutAFolderKeepsItsNewCopyAndNoMoreThanItsShare) {
    struct Case {
        const char* what;
        std::vector<std::string> numbers;
        const char* made;
    } const cases[] = {
        {"five copies there", {"1", "2", "3", "4", "5"}, "6"},
        {"the last number taken", {"9999999999999999999", "2", "3", "4", "5", "6"}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ovtest::TempDir dir;
        for (const std::string& n : c.numbers) ovtest::writeText(dir / ("cfg-kept-" + n + ".json"), "old " + n);
        const std::string unreadable = R"({"version": 2, "audio": "the user's own settings"})";
        ovtest::writeText(dir / "cfg.json", unreadable);
        {
            InTheFolder here(dir.path());
            ov::Config config;
            config.load("cfg.json");
            ASSERT_TRUE(config.save("cfg.json"));
        }
        EXPECT_EQ(ovtest::readText(dir / ("cfg-kept-" + std::string(c.made) + ".json")), unreadable);
        EXPECT_EQ(copiesIn(dir.path(), "cfg-kept-").size(), ov::kKeptCopies);
        EXPECT_NE(ovtest::readText(dir / "cfg.json"), unreadable);
    }
}

}  // namespace
