// The content check of a copy's files through the game's own loaders: every
// file of the stand-in copy passes, a picture or sound damaged inside an intact
// archive does not, and the picture it refuses is one the game cannot show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caf_builder.h"
#include "import/manifest.h"
#include "ios/game_file_check.h"
#include "ios/image.h"
#include "ios/sound/caf.h"
#include "testkit.h"

namespace {

// Path of one fixture app bundle ("good", "corrupt-picture" or "corrupt-sound"), ending in '/' so
// a file name can be appended directly.
std::string standin(const std::string& variant) { return ovtest::fixtureDir() + "standin/" + variant + "/orvanta.app/"; }

// On a pass, reason is left empty, as every passing row of the case table expects.
bool check(const std::string& name, const std::vector<uint8_t>& bytes, std::string& reason) {
    return ios::checkGameFile(name, bytes.data(), bytes.size(), reason);
}

TEST(GameFileCheck, EveryFileOfTheStandInCopyPasses) {
    for (const ov::ManifestEntry& row : ov::kManifest) {
        const std::string name(row.name);
        std::string reason;
        // Every file named in the manifest, read from the good copy, must pass. On failure the
        // reason is printed.
        EXPECT_TRUE(check(name, ovtest::readBytes(standin("good") + name), reason)) << name << ": " << reason;
    }
}

TEST(GameFileCheck, TheDamagedTitlePictureIsOneTheGameCannotShow) {
    const std::string path = standin("corrupt-picture") + "title.png";
    ios::ImageRGBA image;
    // This first proves the game's own loader rejects the file, so the check's refusal below
    // matches what the game would do.
    EXPECT_FALSE(ios::loadImage(path, image)) << "the fixture must fail the game's own loader";
    std::string reason;
    EXPECT_FALSE(check("title.png", ovtest::readBytes(path), reason));
    EXPECT_EQ(reason, "damaged picture");
}

TEST(GameFileCheck, DamagedAndForeignBytes) {
    const std::vector<uint8_t> good = ovtest::readBytes(standin("good") + "title.png");
    // Keeps the first third of a valid PNG.
    std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() / 3);
    std::vector<uint8_t> caf = iostest::makeCaf({1, 2, 3, 4});
    iostest::CafSpec aac;
    // A CAF whose format field is "aac " is refused as a damaged sound, as is a CAF with no
    // samples.
    aac.format = "aac ";
    const std::vector<uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        const char* reason;
    } const cases[] = {
        {"title.png", good, true, ""},
        {"TITLE.PNG", good, true, ""},  // names compare without case
        {"title.png", cut, false, "damaged picture"},
        {"title.png", text, false, "damaged picture"},
        {"title.png", {}, false, "damaged picture"},
        {"oa_SE_quit.caf", caf, true, ""},
        {"oa_SE_quit.caf", iostest::makeCaf({1, 2}, aac), false, "damaged sound"},
        {"oa_SE_quit.caf", iostest::makeCaf({}), false, "damaged sound"},
        {"oa_SE_quit.caf", text, false, "damaged sound"},
        {"orvanta", text, true, ""},  // the executable is the digest's and the data window's
    };
    for (const Case& c : cases) {
        // Several rows share a name, so the byte count tells them apart in failure output.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
        std::string reason;
        EXPECT_EQ(check(c.name, c.bytes, reason), c.ok);
        // The reason is compared on passing rows too, where it must stay empty.
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(GameFileCheck, TheDamagedSoundIsOneTheEngineCannotLoad) {
    const std::vector<uint8_t> bytes = ovtest::readBytes(standin("corrupt-sound") + "oa_SE_quit.caf");
    ios::sound::Pcm pcm;
    ios::sound::CafInfo info;
    // Any status other than Ok ties the fixture to a failure of the engine's decoder, not only of
    // the check.
    EXPECT_NE(ios::sound::decodeCaf(bytes.data(), bytes.size(), pcm, info), ios::sound::CafStatus::Ok);
    std::string reason;
    EXPECT_FALSE(check("oa_SE_quit.caf", bytes, reason));
    EXPECT_EQ(reason, "damaged sound");
}

}  // namespace
