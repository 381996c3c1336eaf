// The outcome of a check and its sentence, from the counts and lists alone:
// precedence (unreadable, then absent, then differing), list shortening, the
// version prefix and the encryption note.
#include <gtest/gtest.h>

#include "import/check_internal.h"

namespace {

// Returns stem followed by 1 to n, so names(3, "d") gives d1, d2, d3; n of 0 gives an empty list,
// which is how a case leaves a list out.
std::vector<std::string> names(int n, const char* stem) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// One table row: how many unreadable, missing and differing names to feed in, the version and
// encryption flag, and the exact status and sentence expected back. unverified comes last with a
// default, so rows that leave it out count no unverified files.
struct OutcomeCase {
    const char* label;
    int unreadable;
    int missing;
    int differing;
    const char* version;
    bool encrypted;
    ov::DumpStatus status;
    const char* sentence;
    int unverified = 0;  // files read that no digest could check
};

// Every row checks a total of 47. Lists shorten at different lengths: differing and missing names
// show five before "and N more" (7 gives d1 to d5 and 2 more), unreadable names show three. Only
// rows with a version other than "1.0" expect the "This is" prefix. Encrypted rows whose status is
// UnknownVersion from a difference, or Unreadable, expect no encryption note.
const OutcomeCase kCases[] = {
    {"all good", 0, 0, 0, "1.0", false, ov::DumpStatus::Verified,
     "Orvanta 1.0 recognised: all 47 files verified."},
    {"no version still verifies", 0, 0, 0, "", false, ov::DumpStatus::Verified,
     "Orvanta (no version) recognised: all 47 files verified."},
    {"encrypted note", 0, 0, 0, "1.0", true, ov::DumpStatus::Verified,
     "Orvanta 1.0 recognised: all 47 files verified. (The program file is App Store encrypted; that's fine: "
     "only the pictures, sounds and data tables are used.)"},
    {"one differs, known version", 0, 0, 1, "1.0", false, ov::DumpStatus::UnknownVersion,
     "1 file differs from the known version: d1. It may be another release or a modified copy. You can import "
     "anyway."},
    {"two differ, known version", 0, 0, 2, "1.0", true, ov::DumpStatus::UnknownVersion,
     "2 files differ from the known version: d1, d2. It may be another release or a modified copy. You can "
     "import anyway."},
    {"other version gets a prefix", 0, 0, 1, "1.1", false, ov::DumpStatus::UnknownVersion,
     "This is Orvanta 1.1 (the known version is 1.0). 1 file differs from the known version: d1. It may be "
     "another release or a modified copy. You can import anyway."},
    {"no version gets a prefix", 0, 0, 1, "", false, ov::DumpStatus::UnknownVersion,
     "This is Orvanta (no version) (the known version is 1.0). 1 file differs from the known version: d1. It "
     "may be another release or a modified copy. You can import anyway."},
    {"seven differ list five", 0, 0, 7, "1.0", false, ov::DumpStatus::UnknownVersion,
     "7 files differ from the known version: d1, d2, d3, d4, d5 and 2 more. It may be another release or a "
     "modified copy. You can import anyway."},
    {"absent outranks differing", 0, 1, 3, "1.0", false, ov::DumpStatus::Incomplete,
     "1 file is missing: m1. The dump is incomplete: copy the whole .ipa or orvanta.app folder again."},
    {"six absent", 0, 6, 0, "1.0", false, ov::DumpStatus::Incomplete,
     "6 files are missing: m1, m2, m3, m4, m5 and 1 more. The dump is incomplete: copy the whole .ipa or "
     "orvanta.app folder again."},
    {"unreadable outranks absent", 1, 3, 2, "1.0", false, ov::DumpStatus::Unreadable,
     "1 file can't be read: u1 (CRC mismatch). The dump is damaged: copy it again from where you got it."},
    {"four unreadable list three", 4, 0, 0, "1.0", true, ov::DumpStatus::Unreadable,
     "4 files can't be read: u1 (CRC mismatch), u2 (CRC mismatch), u3 (CRC mismatch) and 1 more. The dump is "
     "damaged: copy it again from where you got it."},
    // Without known digests: nothing verified, nothing known to differ.
    {"all unverified", 0, 0, 0, "1.0", false, ov::DumpStatus::UnknownVersion,
     "Orvanta 1.0 found: all 47 files are there. This build has no digests of the known version, so it cannot "
     "verify copies; you can import this one.",
     47},
    {"all unverified, encrypted, no version", 0, 0, 0, "", true, ov::DumpStatus::UnknownVersion,
     "Orvanta (no version) found: all 47 files are there. This build has no digests of the known version, so it "
     "cannot verify copies; you can import this one. (The program file is App Store encrypted; that's fine: only "
     "the pictures, sounds and data tables are used.)",
     47},
    {"a known difference outranks unverified files", 0, 0, 1, "1.0", false, ov::DumpStatus::UnknownVersion,
     "1 file differs from the known version: d1. It may be another release or a modified copy. You can import "
     "anyway.",
     46},
    {"absent outranks unverified", 0, 2, 0, "1.0", false, ov::DumpStatus::Incomplete,
     "2 files are missing: m1, m2. The dump is incomplete: copy the whole .ipa or orvanta.app folder again.", 45},
    {"unreadable outranks unverified", 1, 0, 0, "1.0", false, ov::DumpStatus::Unreadable,
     "1 file can't be read: u1 (CRC mismatch). The dump is damaged: copy it again from where you got it.", 46},
};

// The fixture adds nothing; it only lets the suite be run over kCases.
class CheckOutcome : public ::testing::TestWithParam<OutcomeCase> {};

// Fills a DumpCheck the way a real check would leave it, then lets finishCheck choose the status
// and write the message.
TEST_P(CheckOutcome, StatusAndSentence) {
    const OutcomeCase& c = GetParam();
    ov::DumpCheck check;
    check.total = 47;
    check.version = c.version;
    check.encrypted = c.encrypted;
    check.missingNames = names(c.missing, "m");
    check.differingNames = names(c.differing, "d");
    check.unverified = c.unverified;
    std::vector<std::string> unreadable;
    // Each unreadable name carries its reason in brackets, and the expected sentence repeats it as
    // given. These names go to finishCheck as a separate argument, not into the DumpCheck.
    for (const std::string& n : names(c.unreadable, "u")) unreadable.push_back(n + " (CRC mismatch)");
    ov::finishCheck(check, unreadable);
    EXPECT_EQ(check.status, c.status);
    EXPECT_EQ(check.message, c.sentence);
}

// Names each instance after its label. For example, "all unverified, encrypted, no version"
// becomes all_unverified__encrypted__no_version.
INSTANTIATE_TEST_SUITE_P(Table, CheckOutcome, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) {
                             std::string n = info.param.label;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
