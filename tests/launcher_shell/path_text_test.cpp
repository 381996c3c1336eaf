// Texts made from paths: the home folder and user name hidden, long paths
// shortened on a character boundary, and file URLs for the desktop.
#include <gtest/gtest.h>

#include "shell/path_text.h"
#include "shell_testing.h"

namespace {

struct AnonRow {
    const char* home;
    const char* text;
    const char* expected;
};

TEST(ShellPathText, AnonymizeTable) {
    const AnonRow rows[] = {
        {"/home/user", "/home/user/.local/share/x.log", "~/.local/share/x.log"},
        // The home folder first, then the user name elsewhere, each once.
        {"/home/user", "/home/user/a and /srv/user/b", "~/a and /srv/<user>/b"},
        {"/home/user/", "log at /home/user/", "log at ~/"},
        // Both separator spellings of a Windows home folder.
        {"C:\\Users\\bob", "C:\\Users\\bob\\AppData and C:/Users/bob/Desktop", "~\\AppData and ~/Desktop"},
        // The inserted "<user>" is never searched again.
        {"/home/user", "useruser", "<user><user>"},
        // Names of one or two bytes are too common to hide.
        {"/home/al", "/home/al/x /srv/al/y", "~/x /srv/al/y"},
        {"C:\\", "C:\\game", "C:\\game"},
        {"/", "/etc/x", "/etc/x"},
        // Bytes, case-sensitive.
        {"/home/user", "/HOME/USER/x", "/HOME/USER/x"},
        {"/home/j\xC3\xA9r\xC3\xB4me", "/home/j\xC3\xA9r\xC3\xB4me/a", "~/a"},
    };
    for (const AnonRow& r : rows) EXPECT_EQ(ol::anonymizePathForHome(r.text, r.home), r.expected) << r.text;
}

TEST(ShellPathText, AnonymizeAsksForTheHomeFolder) {
    {
        shelltest::UserFolders folders({{ol::UserFolder::Home, "/home/tester/"}});
        EXPECT_EQ(ol::anonymizePath("/home/tester/logs and tester"), "~/logs and <user>");
    }
    shelltest::UserFolders none({});
    EXPECT_EQ(ol::anonymizePath("/home/tester/logs"), "/home/tester/logs");
}

TEST(ShellPathText, ShortPathTable) {
    const std::string twenty = "abcdefghijklmnopqrst";
    EXPECT_EQ(ol::shortPath(twenty, 16), "...hijklmnopqrst");
    EXPECT_EQ(ol::shortPath(twenty, 16).size(), 16u);
    EXPECT_EQ(ol::shortPath(twenty.substr(0, 16), 16), twenty.substr(0, 16));
    EXPECT_EQ(ol::shortPath("", 16), "");
    EXPECT_EQ(ol::shortPath(twenty, 3), "...");
}

TEST(ShellPathText, ShortPathCutsOnACharacterBoundary) {
    // Nine two-byte letters: the last 13 bytes would start inside one.
    std::string e;
    for (int i = 0; i < 9; ++i) e += "\xC3\xA9";
    const std::string cut = ol::shortPath(e, 16);
    EXPECT_EQ(cut, "..." + e.substr(6));
    EXPECT_LE(cut.size(), 16u);
    // A four-byte character straddling the cut is dropped whole.
    const std::string emoji = "abcdefghij\xF0\x9F\x98\x80xyz";  // 17 bytes
    EXPECT_EQ(ol::shortPath(emoji, 9), "...xyz");
    EXPECT_EQ(ol::shortPath(emoji, 10), "...\xF0\x9F\x98\x80xyz");
}

TEST(ShellPathText, FileUrlTable) {
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\Users\\A B\\data", "file:///C:/Users/A%20B/data"},
        {"/home/a b/#1/100%/x", "file:///home/a%20b/%231/100%25/x"},
        {"/tmp/x", "file:///tmp/x"},  // no fourth slash
        {"/home/\xC3\xA9t\xC3\xA9", "file:///home/%C3%A9t%C3%A9"},
        {"/a/-._~:/b", "file:///a/-._~:/b"},
        {"/q?x=1&y;[z]+'", "file:///q%3Fx%3D1%26y%3B%5Bz%5D%2B%27"},
        {"", "file:///"},
    };
    for (const auto& [path, url] : rows) EXPECT_EQ(ol::fileUrl(path), url) << path;
}

}  // namespace
