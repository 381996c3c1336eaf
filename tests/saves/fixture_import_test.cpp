// Saves and exports written by an independent writer (Python) import to the
// same images, and the store's own export of them reads back the same way.
#include "saves_testing.h"

#include "saves/save_json_codec.h"

namespace ovtest {
namespace {

class PythonFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(PythonFixtures, ExportAndRawSaveGiveTheSameImage) {
    const std::string base = fixtureDir() + "saves/" + GetParam();
    const std::vector<uint8_t> raw = readBytes(base + ".dat");
    std::vector<uint8_t> fromRaw, fromJson;
    std::string error;
    ASSERT_TRUE(ov::save_json::decodeFile(raw, fromRaw, &error)) << error;
    ASSERT_TRUE(ov::save_json::decodeFile(readBytes(base + ".json"), fromJson, &error)) << error;
    EXPECT_EQ(fromJson, raw);
    EXPECT_EQ(fromRaw, raw);
    EXPECT_TRUE(ov::SaveStore::parse(raw).valid) << ov::SaveStore::parse(raw).error;
}

INSTANTIATE_TEST_SUITE_P(Saves, PythonFixtures, ::testing::Values("empty", "scores", "suspended", "brace_first"));

using FixtureImport = SavesTest;

TEST_F(FixtureImport, FilesFromOutsideThroughTheStore) {
    std::string error;
    ASSERT_TRUE(ov::SaveStore::importFile(fixtureDir() + "saves/bom_blanks.json", &error)) << error;
    EXPECT_EQ(readBytes(ov::SaveStore::path()), readBytes(fixtureDir() + "saves/scores.dat"));
    // High scores out of order are kept as they stand, as the game keeps them.
    ASSERT_TRUE(ov::SaveStore::importFile(fixtureDir() + "saves/unordered.dat", &error)) << error;
    EXPECT_EQ(readBytes(ov::SaveStore::path()), readBytes(fixtureDir() + "saves/unordered.dat"));
    EXPECT_FALSE(ov::SaveStore::importFile(fixtureDir() + "saves/short.dat", &error));
    EXPECT_EQ(error, "This file has 675 bytes; a Orvanta save (orvanta102.dat) has exactly 676.");
}

}  // namespace
}  // namespace ovtest
