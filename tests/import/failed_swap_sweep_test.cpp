// Every start state of the assets folder and the two folders beside it, times
// every folder move that fails (a file held open): whatever the import does,
// a complete copy survives where the next start's repair finds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_internal.h"
#include "log_capture.h"
#include "standin.h"
#include "support/fileio.h"
#include "testkit.h"

namespace {

// A move from or onto this path fails; every other move is made.
struct HeldPath {
    static inline std::string path;
    static inline bool from = false;

    static bool rename(const std::string& a, const std::string& b, std::string& error) {
        if ((from ? a : b) == path) {
            error = "the file is in use";
            return false;
        }
        return ov::systemImportFileSystem().rename(a, b, error);
    }
};

// A few files of the stand-in copy stand for the 47: every import flushes
// each file it writes to the disk, and the sweep runs hundreds of them.
ov::Manifest fewFiles() { return ovtest::standinManifest().subspan(40, 3); }

// What lies in a folder: "" nothing, "part" some of the files, "full" all of
// them; in staging also "whole" (all with the mark the import writes last:
// an import cut off before its move) and "cut" (marked, then a file cut
// short by a power cut).
void put(const std::string& folder, const std::string& what) {
    if (what.empty()) return;
    ov::makeDirs(folder);
    std::vector<ov::StagedFile> written;
    for (const ov::ManifestEntry& row : fewFiles()) {
        if (what == "part" && row.name == fewFiles().back().name) break;
        ovtest::writeText(folder + "/" + std::string(row.name), "old");
        written.push_back({std::string(row.name), 3});
    }
    if (what == "whole" || what == "cut") {
        ASSERT_TRUE(ov::writeStagedMark(folder, written));
    }
    if (what == "cut") ovtest::writeText(folder + "/" + std::string(fewFiles().front().name), "o");
}

bool someCopyIsComplete(const std::string& dest) {
    return ov::holdsAllFiles(dest, fewFiles()) || ov::holdsAllFiles(dest + ".old", fewFiles()) ||
           ov::stagingIsWhole(dest + ".tmp", fewFiles());
}

using Import = ov::ImportReport (*)(const std::string& dest, const ov::ImportFileSystem& sys);

// Runs `import` over every start state and failing move; the cases that went
// wrong, one line each.
std::vector<std::string> sweep(Import import) {
    const char* const sides[] = {"", "part", "full"};
    const char* const staging[] = {"", "part", "full", "whole", "cut"};
    const char* const suffixes[] = {"", ".old", ".tmp"};
    std::vector<std::string> lost;
    for (const char* dest : sides)
        for (const char* old : sides)
            for (const char* staged : staging)
                for (const char* held : suffixes)
                    for (const bool from : {true, false}) {
                        const std::string label = std::string("assets \"") + dest + "\", .old \"" + old +
                                                  "\", .tmp \"" + staged + "\", moves " + (from ? "from" : "onto") +
                                                  " assets" + held + " fail";
                        ovtest::TempDir tmp;
                        const std::string d = tmp / "assets";
                        put(d, dest);
                        put(d + ".old", old);
                        put(d + ".tmp", staged);
                        const bool hadCopy = std::string(dest) == "full" || std::string(old) == "full" ||
                                             std::string(staged) == "whole";
                        HeldPath::path = d + held;
                        HeldPath::from = from;
                        ov::ImportFileSystem sys = ov::systemImportFileSystem();
                        sys.rename = HeldPath::rename;
                        ovtest::LogCapture log;
                        const ov::ImportReport r = import(d, sys);
                        if (!r.ok && r.message.find("(the file is in use)") == std::string::npos)
                            lost.push_back(label + ": the sentence names no failed move: " + r.message);
                        if (!someCopyIsComplete(d)) {
                            lost.push_back(label + (hadCopy ? ": the last complete copy was lost"
                                                            : ": the import's own whole staging folder was removed"));
                            continue;
                        }
                        // The next start, with nothing held any more.
                        ov::restoreInterruptedImportWith(d, fewFiles(), ov::systemImportFileSystem().rename, nullptr);
                        if (hadCopy && !ov::holdsAllFiles(d, fewFiles()))
                            lost.push_back(label + ": the next start's repair found no complete copy");
                    }
    return lost;
}

std::string lines(const std::vector<std::string>& texts) {
    std::string all = std::to_string(texts.size()) + " of 270:";
    for (const std::string& t : texts) all += "\n  " + t;
    return all;
}

TEST(FailedSwap, TheCheckedImportKeepsACompleteCopyTheRepairFinds) {
    const std::vector<std::string> lost = sweep([](const std::string& dest, const ov::ImportFileSystem& sys) {
        return ov::importDumpCheckedWith(ovtest::standinIpa("good"), dest, false, nullptr, nullptr, fewFiles(),
                                         sys);
    });
    EXPECT_TRUE(lost.empty()) << lines(lost);
}

TEST(FailedSwap, ThePlainImportKeepsACompleteCopyTheRepairFinds) {
    const std::vector<std::string> lost = sweep([](const std::string& dest, const ov::ImportFileSystem& sys) {
        return ov::importDumpWith(ovtest::standinIpa("good"), dest, fewFiles(), sys);
    });
    EXPECT_TRUE(lost.empty()) << lines(lost);
}

}  // namespace
