// The small text helpers behind every sentence and search rule.
#include <gtest/gtest.h>

#include "import/dump_check.h"
#include "import/text_util.h"

namespace {

// Only exactly 1 takes the singular: 0 and -1 both get the plural.
TEST(ImportText, PluralPicksTheSingularOnlyForOne) {
    struct Case { long long n; const char* want; };
    for (const Case& c : {Case{0, "0 files"}, Case{1, "1 file"}, Case{2, "2 files"}, Case{-1, "-1 files"}})
        EXPECT_EQ(ov::plural(c.n, "file", "files"), c.want) << c.n;
}

TEST(ImportText, ListSomeShortensLongListsWithAndMore) {
    const std::vector<std::string> seven = {"a", "b", "c", "d", "e", "f", "g"};
    struct Case { size_t count; size_t limit; const char* want; };
    // With a limit of 0 no names come before the tail, so the result starts with the space of "
    // and 2 more".
    const Case cases[] = {
        {0, 5, ""},
        {1, 5, "a"},
        {5, 5, "a, b, c, d, e"},
        {6, 5, "a, b, c, d, e and 1 more"},
        {7, 5, "a, b, c, d, e and 2 more"},
        {4, 3, "a, b, c and 1 more"},
        {3, 3, "a, b, c"},
        {2, 0, " and 2 more"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> items(seven.begin(), seven.begin() + static_cast<long>(c.count));
        EXPECT_EQ(ov::listSome(items, c.limit), c.want) << c.count << "/" << c.limit;
    }
}

// The name is taken after the last '/' or '\\'. The extension is taken from the name's last dot
// and lowercased, so a dot in a folder, as in "/a.b/c", is ignored. A leading-dot name such as
// ".hidden" counts whole as its own extension.
TEST(ImportText, NameAndExtensionOfPaths) {
    struct Case { const char* path; const char* name; const char* ext; };
    const Case cases[] = {
        {"", "", ""},
        {"dir/", "", ""},
        {"C:\\Games\\Orvanta.IPA", "Orvanta.IPA", ".ipa"},
        {"/a/b.app", "b.app", ".app"},
        {"/a.b/c", "c", ""},
        {"archive.tar.GZ", "archive.tar.GZ", ".gz"},
        {".hidden", ".hidden", ".hidden"},
        {"noext", "noext", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ov::nameOf(c.path), c.name) << c.path;
        EXPECT_EQ(ov::extOf(c.path), c.ext) << c.path;
    }
}

TEST(ImportText, EndsWithIgnoresAsciiCase) {
    EXPECT_TRUE(ov::endsWithI("Payload/X.app/TITLE.PNG", "/title.png"));
    // An empty suffix always matches, and a suffix longer than the string never does.
    EXPECT_TRUE(ov::endsWithI("x", ""));
    EXPECT_FALSE(ov::endsWithI("png", ".png"));
    EXPECT_FALSE(ov::endsWithI("a.pnh", ".png"));
}

TEST(ImportText, OnlyBareNamesArePlainFileNames) {
    for (const char* ok : {"orvanta", "Orvanta Game", "a.b", "..x", "x.."})
        EXPECT_TRUE(ov::isPlainFileName(ok)) << ok;
    // The rejects cover empty names, dot-only names, either separator, and any ':' such as a drive
    // prefix.
    for (const char* bad : {"", ".", "..", "../orvanta", "/dev/zero", "a/b", "a\\b", "C:orvanta", "x:y"})
        EXPECT_FALSE(ov::isPlainFileName(bad)) << bad;
    // The length 3 is needed so that the string keeps the byte after its NUL; a C string would end
    // at "a".
    EXPECT_FALSE(ov::isPlainFileName(std::string("a\0b", 3)));
}

TEST(ImportText, ArchiveExtensionsExcludeIpa) {
    for (const char* e : {".zip", ".rar", ".7z", ".gz", ".tar", ".tgz", ".bz2", ".xz", ".zipx"})
        EXPECT_TRUE(ov::isArchiveExt(e)) << e;
    // The match is exact and case-sensitive: ".ZIP" and a bare "zip" are both rejected.
    for (const char* e : {".ipa", ".app", "", ".ZIP", "zip"}) EXPECT_FALSE(ov::isArchiveExt(e)) << e;
}

TEST(ImportText, StatusNamesForTheLog) {
    EXPECT_STREQ(ov::toString(ov::DumpStatus::Verified), "Verified");
    EXPECT_STREQ(ov::toString(ov::DumpStatus::UnknownVersion), "UnknownVersion");
    EXPECT_STREQ(ov::toString(ov::DumpStatus::NotFound), "NotFound");
    // A value outside the enum gives "?" rather than failing.
    EXPECT_STREQ(ov::toString(static_cast<ov::DumpStatus>(8)), "?");
    // This pins Unreadable's number at 6, so the enum's order cannot change unnoticed.
    EXPECT_EQ(static_cast<int32_t>(ov::DumpStatus::Unreadable), 6);
}

}  // namespace
