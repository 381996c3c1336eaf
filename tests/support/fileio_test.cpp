/*
 * Exercises the ov file helpers with UTF-8 paths: creating folders, querying existence, opening,
 * reading whole files, listing through std::filesystem, and refusing paths with an embedded NUL.
 * Each test works inside its own ovtest::TempDir, whose / operator yields std::string paths. Where
 * a result could hide a wrong file, ovtest's own writers and readers cross-check the helpers. The
 * helpers are expected to report failure through their return values (false, nullptr or an empty
 * path) on missing, empty, wrong-kind or NUL-bearing paths, and readFile leaves its output empty
 * whenever it fails.
 */
#include "support/fileio.h"

#include "support/atomic_file.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <system_error>

namespace {

// Names the Windows code page cannot hold: they only survive the UTF-16 path.
const char* const kNames[] = {
    "plain.txt",
    "Zo\xC3\xAB/save.dat",                                           // Zoë
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.bin",  // 日本語/データ.bin
    "caf\xC3\xA9 \xF0\x9F\x8E\xAE/x y.txt",                          // café 🎮 (outside the BMP)
};

// Splits only at '/', the separator every path here is built with. A name with no slash gives an
// empty parent.
std::string parentOf(const std::string& p) {
    size_t cut = p.find_last_of('/');
    return cut == std::string::npos ? std::string() : p.substr(0, cut);
}

TEST(FileIo, NonAsciiPathsWriteReadAndList) {
    ovtest::TempDir tmp;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string path = tmp / name;
        const std::string dir = parentOf(path);
        // Creates any missing parents, so the nested folders in kNames need a single call.
        ASSERT_TRUE(ov::makeDirs(dir));
        EXPECT_TRUE(ov::dirExists(dir));

        std::FILE* f = ov::fopenU8(path, "wb");
        ASSERT_NE(f, nullptr);
        const std::string content = std::string("content of ") + name;
        ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size());
        std::fclose(f);

        EXPECT_TRUE(ov::fileExists(path));
        EXPECT_FALSE(ov::dirExists(path));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ov::readFile(path, bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
        // The independent reader agrees on which file was written.
        EXPECT_EQ(ovtest::readText(path), content);

        // Listing the folder gives the name back as the same UTF-8.
        std::set<std::string> listed;
        std::error_code ec;
        // The error_code overload sets ec instead of throwing, which the ASSERT after the loop
        // then checks.
        for (const auto& e : std::filesystem::directory_iterator(ov::fsPath(dir), ec))
            listed.insert(ov::fromFsPath(e.path().filename()));
        ASSERT_FALSE(ec);
        // The set can hold a name only once, so count 1 means the listed name came back byte for
        // byte.
        const std::string leaf = path.substr(path.find_last_of('/') + 1);
        EXPECT_EQ(listed.count(leaf), 1u);
    }
}

TEST(FileIo, ReadFileSizesAroundTheChunk) {
    ovtest::TempDir tmp;
    // Sizes just below, at and above 65536, plus three full chunks and a 17-byte tail, so each
    // split point of a chunked read is hit.
    for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537),
                        size_t(3 * 65536 + 17)}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> data(size);
        // Bytes vary with position (i·131 + 7 modulo 256), so a chunk copied to the wrong offset
        // changes the content.
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
        const std::string path = tmp / ("n" + std::to_string(size));
        ovtest::writeBytes(path, data);
        std::vector<uint8_t> got{1, 2, 3};  // must be cleared
        ASSERT_TRUE(ov::readFile(path, got));
        EXPECT_EQ(got, data);
    }
}

TEST(FileIo, ReadFileFailures) {
    ovtest::TempDir tmp;
    ASSERT_TRUE(ov::makeDirs(tmp / "folder"));
    // A missing file, a folder and an empty path must each fail and leave the output empty.
    for (const std::string& path : {tmp / "missing.bin", tmp / "folder", std::string()}) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> got{9, 9};
        EXPECT_FALSE(ov::readFile(path, got));
        EXPECT_TRUE(got.empty());
    }
}

TEST(FileIo, ExistenceQueries) {
    ovtest::TempDir tmp;
    ovtest::writeText(tmp / "file.txt", "x");
    ASSERT_TRUE(ov::makeDirs(tmp / "dir/sub"));

    EXPECT_TRUE(ov::fileExists(tmp / "file.txt"));
    EXPECT_FALSE(ov::fileExists(tmp / "dir"));
    EXPECT_FALSE(ov::fileExists(tmp / "nothing"));
    EXPECT_FALSE(ov::fileExists(""));

    EXPECT_TRUE(ov::dirExists(tmp / "dir"));
    // A trailing slash still names the folder.
    EXPECT_TRUE(ov::dirExists(tmp / "dir/"));
    EXPECT_FALSE(ov::dirExists(tmp / "file.txt"));
    EXPECT_FALSE(ov::dirExists(tmp / "nothing"));
    EXPECT_FALSE(ov::dirExists(""));
    // A file in the middle of a path is an error of the query, not a crash.
    EXPECT_FALSE(ov::fileExists(tmp / "file.txt/inner"));
    EXPECT_FALSE(ov::dirExists(tmp / "file.txt/inner"));
}

TEST(FileIo, MakeDirs) {
    ovtest::TempDir tmp;
    EXPECT_TRUE(ov::makeDirs(tmp / "a/b/c"));
    EXPECT_TRUE(ov::dirExists(tmp / "a/b/c"));
    // An existing folder counts as success; an existing file of that name, or a file used as a
    // parent, does not.
    EXPECT_TRUE(ov::makeDirs(tmp / "a/b/c"));  // already there
    EXPECT_TRUE(ov::makeDirs(tmp / "a/b/d/"));
    ovtest::writeText(tmp / "file", "x");
    EXPECT_FALSE(ov::makeDirs(tmp / "file"));
    EXPECT_FALSE(ov::makeDirs(tmp / "file/below"));
    EXPECT_FALSE(ov::makeDirs(""));
}

TEST(FileIo, FopenModes) {
    ovtest::TempDir tmp;
    const std::string path = tmp / "Zo\xC3\xAB.txt";
    // Reading a file that does not exist, or an empty path, gives nullptr instead of creating
    // anything.
    EXPECT_EQ(ov::fopenU8(path, "rb"), nullptr);
    EXPECT_EQ(ov::fopenU8("", "rb"), nullptr);
    std::FILE* f = ov::fopenU8(path, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("one\n", f);
    std::fclose(f);
    // "a" must append after the earlier write, so the read-back holds both lines in order.
    f = ov::fopenU8(path, "a");
    ASSERT_NE(f, nullptr);
    std::fputs("two\n", f);
    std::fclose(f);
    f = ov::fopenU8(path, "r");
    ASSERT_NE(f, nullptr);
    char buf[32] = {};
    // Reads at most 31 bytes into a zeroed buffer, and the string is built from the count actually
    // read.
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n), "one\ntwo\n");
}

std::string gSource;  // the case table takes plain functions

// The system reads a path only up to a NUL byte, so "x\0y" would act on "x"
// (with ".old" appended to a folder's name: the folder itself). Such a path
// comes from a JSON "\u0000" or a hostile archive and must name nothing.
TEST(FileIo, PathsHoldingANulNameNothing) {
    ovtest::TempDir tmp;
    ovtest::writeText(tmp / "real", "kept");
    gSource = tmp / "source";
    ovtest::writeText(gSource, "new");
    ASSERT_TRUE(ov::makeDirs(tmp / "dir"));
    // std::string is length-counted, so the NUL stays inside the path; the system would see only
    // the part before it.
    auto withNul = [&](const std::string& name, const std::string& rest) {
        return tmp / name + std::string(1, '\0') + rest;
    };
    const struct {
        const char* what;
        // A plain function pointer, so every case lambda must be captureless; hence gSource as a
        // global.
        bool (*refused)(const std::string& path);
        std::string path;
    } cases[] = {
        {"fileExists", [](const std::string& p) { return !ov::fileExists(p); }, withNul("real", ".old")},
        {"dirExists", [](const std::string& p) { return !ov::dirExists(p); }, withNul("dir", ".old")},
        {"makeDirs", [](const std::string& p) { return !ov::makeDirs(p); }, withNul("made", "/below")},
        {"readFile",
         [](const std::string& p) {
             std::vector<uint8_t> got{1};
             return !ov::readFile(p, got) && got.empty();
         },
         withNul("real", "x")},
        {"fopenU8 for reading", [](const std::string& p) { return ov::fopenU8(p, "rb") == nullptr; },
         withNul("real", "x")},
        {"fopenU8 for writing", [](const std::string& p) { return ov::fopenU8(p, "wb") == nullptr; },
         withNul("created", "x")},
        {"fsPath", [](const std::string& p) { return ov::fsPath(p).empty(); }, withNul("real", "x")},
        {"writeFileAtomic", [](const std::string& p) { return !ov::writeFileAtomic(p, std::string("new"), nullptr); },
         withNul("real", "x")},
        {"systemReplaceFile onto it", [](const std::string& p) { return !ov::systemReplaceFile(gSource, p); },
         withNul("real", "x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's lambda returns true only if the helper refused the path.
        EXPECT_TRUE(c.refused(c.path));
    }
    // Nothing named by the part before the NUL was touched or created.
    EXPECT_EQ(ovtest::readText(tmp / "real"), "kept");
    EXPECT_EQ(ovtest::readText(tmp / "source"), "new");
    EXPECT_FALSE(ov::dirExists(tmp / "made"));
    EXPECT_FALSE(ov::fileExists(tmp / "created"));
    // A real.tmp file would mean an atomic write had acted on the name cut at the NUL.
    EXPECT_FALSE(ov::fileExists(tmp / "real.tmp"));
}

#ifdef _WIN32
// The path holds invalid UTF-8, which cannot become a wide name. Every helper must refuse it, with
// fsPath signalling refusal through an empty path.
TEST(FileIo, InvalidUtf8IsRefusedOnWindows) {
    ovtest::TempDir tmp;
    const std::string bad = tmp / "bad\xC3(.txt";
    EXPECT_EQ(ov::fopenU8(bad, "wb"), nullptr);
    EXPECT_FALSE(ov::fileExists(bad));
    EXPECT_FALSE(ov::makeDirs(bad));
    EXPECT_TRUE(ov::fsPath(bad).empty());
}
#endif

}  // namespace
