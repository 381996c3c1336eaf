// Copies made to cost gigabytes or minutes: each is refused with a sentence
// that names what is wrong, without the work it describes.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import/check_internal.h"
#include "import/dump_check.h"
#include "import/import.h"
#include "import/import_internal.h"
#include "standin.h"
#include "testkit.h"

namespace {

using S = ov::DumpStatus;

std::string hostile(const std::string& name) { return ovtest::fixtureDir() + "hostile/" + name; }

// Growth of the peak resident size: none of these may get near what it describes.
class PeakGrowth {
public:
    PeakGrowth() : before_(now()) {}
    uint64_t mebibytes() const { return (now() - before_) >> 20; }

private:
    static uint64_t now() {
#ifndef _WIN32
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        return static_cast<uint64_t>(ru.ru_maxrss) * 1024;
#else
        return 0;
#endif
    }
    uint64_t before_;
};

TEST(HostileCopies, OneStreamBehindEveryNameIsDamagedNotDecoded) {
    PeakGrowth peak;
    const ov::DumpCheck c = ov::verifyDump(hostile("shared-stream.ipa"));
    EXPECT_EQ(c.status, S::Unreadable);
    EXPECT_EQ(c.missing, 47);
    EXPECT_EQ(c.message.rfind("47 files can't be read: Default.png (damaged: its data overlaps another file's), ", 0),
              0u)
        << c.message;
    EXPECT_LT(peak.mebibytes(), 64u);

    ovtest::TempDir tmp;
    const ov::ImportReport checked = ov::importDumpChecked(hostile("shared-stream.ipa"), tmp / "a", true, nullptr, nullptr);
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.message, c.message);
    const ov::ImportReport plain = ov::importDump(hostile("shared-stream.ipa"), tmp / "b");
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.missing.size(), 47u);
    EXPECT_LT(peak.mebibytes(), 64u);
}

TEST(HostileCopies, InfoPlistsThatDescribeMillionsOfValuesAreDamagedOrTooLarge) {
    struct Case {
        const char* file;
        const char* sentence;
    } cases[] = {
        // A few KB of archive, 3 million shared references: the parser stops.
        {"wide-plist.ipa", "The app's Info.plist is damaged (damaged binary plist). Copy the dump again."},
        // 8 million (8 MB): refused before the parser sees it.
        {"wide-plist-8m.ipa", "The app's Info.plist can't be read (file too large)."},
        // 80 MB of XML: refused before the parser sees it.
        {"long-xml-plist.ipa", "The app's Info.plist can't be read (file too large)."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        PeakGrowth peak;
        const ov::DumpCheck c = ov::verifyDump(hostile(k.file));
        EXPECT_EQ(c.status, S::Unreadable);
        EXPECT_EQ(c.message, k.sentence);
        EXPECT_LT(peak.mebibytes(), 64u);
    }
}

TEST(HostileCopies, AFileClaimingMoreThanAnyGameFileIsRefusedUnread) {
    PeakGrowth peak;
    const ov::DumpCheck c = ov::verifyDump(hostile("claims-41mib.ipa"));
    EXPECT_EQ(c.status, S::Unreadable);
    EXPECT_EQ(c.message, "1 file can't be read: title.png (file too large). The dump is damaged: copy it again from "
                         "where you got it.");
    EXPECT_LT(peak.mebibytes(), 64u);
}

TEST(HostileCopies, ADecodeBudgetBoundsWhatOneCopyMayCost) {
    // Each read is paid at its recorded size from four times the total, so a
    // check (every file once, the executable twice) never runs out, while a
    // caller reading the same file again and again does.
    ov::IpaSource src(ovtest::standinIpa("good"));
    ov::DumpStatus status = S::NotFound;
    std::string error;
    ASSERT_TRUE(src.open(status, error)) << error;
    ov::FileBuffers buffers;
    int reads = 0;
    while (src.read("oa_BGM_Track1_n.caf", buffers, error, ov::kMaxGameFileBytes) && reads < 100000) ++reads;
    EXPECT_EQ(error, "the archive holds far more data than its files");
    EXPECT_GE(reads, 4);
    EXPECT_LT(reads, 100000);
    EXPECT_TRUE(buffers.bytes.empty());
}

TEST(HostileCopies, EveryManifestFileOfTheStandInFitsTheCap) {
    for (const ov::ManifestEntry& row : ovtest::standinManifest()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(ovtest::standinApp() + "/" + std::string(row.name), ec);
        ASSERT_FALSE(ec) << row.name;
        EXPECT_LT(size, ov::kMaxGameFileBytes) << row.name;
    }
}

}  // namespace
