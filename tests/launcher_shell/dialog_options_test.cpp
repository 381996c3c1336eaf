// The dialog each pick shows and the built-in browser that replaces it.
#include <gtest/gtest.h>

#include "shell/dialog_options.h"
#include "support/fileio.h"

namespace {

using K = ol::DialogOptions::Kind;
using ol::Pick;
using Filters = std::vector<std::pair<std::string, std::string>>;

// One row per pick: dialog kind, filters as (label, semicolon-separated endings) pairs, and
// default location. The copy picks start in the folder of the previously imported dump. The export
// picks suggest a file name instead.
TEST(ShellDialogOptions, TablePerPick) {
    const std::string dump = "/home/u/Downloads/orvanta.ipa";
    // The parent of the dump path is "/home/u/Downloads", as checked after the loop.
    const std::string folder = ov::fromFsPath(ov::fsPath(dump).parent_path());
    struct Row {
        Pick pick;
        K kind;
        Filters filters;
        std::string location;
    };
    const Row rows[] = {
        {Pick::None, K::None, {}, ""},
        {Pick::CopyFile, K::OpenFile, {{"Orvanta (.ipa)", "ipa"}, {"All files", "*"}}, folder},
        {Pick::CopyFolder, K::OpenFolder, {}, folder},
        {Pick::SaveFile, K::OpenFile, {{"Orvanta save (.dat, .json)", "dat;json"}, {"All files", "*"}}, ""},
        {Pick::ExportDat, K::SaveFile, {{"Orvanta save (.dat)", "dat"}}, "orvanta102.dat"},
        {Pick::ExportJson, K::SaveFile, {{"Readable save (.json)", "json"}}, "orvanta-save.json"},
        {Pick::TouchHleFolder, K::OpenFolder, {}, ""},
        {Pick::BackupFolder, K::OpenFolder, {}, ""},
    };
    // Each expectation prints the pick as a number, so a failing row can be identified.
    for (const Row& r : rows) {
        const ol::DialogOptions opts = ol::dialogOptionsFor(r.pick, dump);
        const int pick = static_cast<int>(r.pick);
        EXPECT_EQ(opts.kind, r.kind) << pick;
        EXPECT_EQ(opts.filters, r.filters) << pick;
        EXPECT_EQ(opts.defaultLocation, r.location) << pick;
    }
    EXPECT_EQ(folder, "/home/u/Downloads");
    // No copy imported yet: the system's default place.
    EXPECT_EQ(ol::dialogOptionsFor(Pick::CopyFile, "").defaultLocation, "");
    // A bare file name has an empty parent, so it too falls back to the system's default place.
    EXPECT_EQ(ol::dialogOptionsFor(Pick::CopyFolder, "orvanta.ipa").defaultLocation, "");
}

TEST(ShellDialogOptions, BrowserFallbackPerPick) {
    const ol::BrowserRequest copy = ol::browserRequestFor(Pick::CopyFolder, "/d/orvanta.ipa");
    EXPECT_TRUE(copy.copyMode);
    EXPECT_EQ(copy.start, "/d");
    EXPECT_EQ(ol::browserRequestFor(Pick::CopyFile, "").start, "");

    const ol::BrowserRequest save = ol::browserRequestFor(Pick::SaveFile, "/d/orvanta.ipa");
    EXPECT_FALSE(save.copyMode);
    EXPECT_EQ(save.start, "");
    EXPECT_EQ(save.exts, (std::vector<std::string>{".dat", ".json"}));
    EXPECT_EQ(save.title, "choose a file or folder");
    EXPECT_FALSE(save.allowFolder);

    for (Pick p : {Pick::ExportDat, Pick::ExportJson, Pick::TouchHleFolder, Pick::BackupFolder}) {
        const ol::BrowserRequest r = ol::browserRequestFor(p, "/d/orvanta.ipa");
        EXPECT_FALSE(r.copyMode);
        EXPECT_TRUE(r.exts.empty());
        EXPECT_TRUE(r.allowFolder);
        EXPECT_EQ(r.title, "choose a file or folder");
    }
}

}  // namespace
