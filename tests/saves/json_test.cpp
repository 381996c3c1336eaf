// The save's JSON export and import: exact round trips of every bit pattern,
// a pinned layout, the decoder's rules and sentences, and the file entry points.
#include "saves_testing.h"

#include "log_capture.h"
#include "saves/save_json_codec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <random>

namespace ovtest {
namespace {

using Json = nlohmann::ordered_json;
namespace sj = ov::save_json;

// Word indices that hold floats.
std::vector<size_t> floatWords() {
    // Collects the word indices read as floats: the core block from kCoreAxis to kCoreLife, the
    // meteor radian, each meteor's float words and camz, 138 in all, as the test below checks.
    std::vector<size_t> w;
    for (size_t i = sw::kCoreAxis; i <= sw::kCoreLife; ++i) w.push_back(i);
    w.push_back(sw::kMeteoRadian);
    // Meteors lie 14 words apart from kMeteoFirst, and each one's float words run from kMeteorDist
    // up to kMeteorWords, 12 per meteor by the count below.
    for (size_t k = 0; k < sw::kMeteors; ++k)
        for (size_t o = sw::kMeteorDist; o < sw::kMeteorWords; ++o) w.push_back(sw::kMeteoFirst + 14 * k + o);
    w.push_back(sw::kCamz);
    return w;
}

// Seventeen patterns that the round-trip test rotates through every float slot.
const uint32_t kSpecialFloats[] = {
    0x80000000u,  // -0
    0x00000000u, 0x00000001u, 0x807FFFFFu, 0x00400000u,  // zero and denormals
    0x7F800000u, 0xFF800000u,                             // infinities
    0x7FC00000u, 0xFFC00001u, 0x7FA5A5A5u, 0x7F800001u, 0xFFFFFFFFu,  // NaNs, quiet and signalling, with payloads
    0x7F7FFFFFu, 0xFF7FFFFFu, 0x00800000u, 0x3DCCCCCDu, 0x4B800000u,  // largest, smallest normal, 0.1f, 2^24
};

// Each of the 17 shifts fills every word with random bits, overwrites the float slots with the
// special patterns, exports, and checks that the text comes out the same twice and decodes to the
// very same bytes.
TEST(SaveJson, EveryBitPatternInEveryFloatSlotRoundTrips) {
    const auto slots = floatWords();
    ASSERT_EQ(slots.size(), 39u + 1 + 1 + 8 * 12 + 1);
    // A fixed seed gives every run the same images.
    std::mt19937 rng(12);
    const size_t n = std::size(kSpecialFloats);
    for (size_t shift = 0; shift < n; ++shift) {
        std::vector<uint8_t> image(sw::kSize);
        // mt19937 yields 32-bit values, so every word, float slots included, can get any pattern
        // before the floats are set.
        for (size_t w = 0; w < sw::kWords; ++w) sw::setU32(image, w, rng());  // integer words: any pattern
        // Slot i takes pattern (i + shift) mod 17, so with 138 slots each pattern lands in several
        // slots and, over the shifts, in every one; at shift 3, slot 0 gets 0x807FFFFF.
        for (size_t i = 0; i < slots.size(); ++i) sw::setU32(image, slots[i], kSpecialFloats[(i + shift) % n]);
        const std::string text = sj::exportText(image);
        EXPECT_EQ(sj::exportText(image), text);  // the same bytes every time
        std::vector<uint8_t> back;
        std::string error;
        // The text's bytes go through the file decoder, so this round trip takes the same JSON
        // path as a picked file.
        ASSERT_TRUE(sj::decodeFile(std::vector<uint8_t>(text.begin(), text.end()), back, &error)) << error;
        EXPECT_EQ(back, image) << "shift " << shift;
    }
}

// Each float is written as an object with its shortest decimal value and its bits as 0x and eight
// lower-case hex digits; a whole value keeps ".0", the largest float takes an exponent, and
// infinity's value is null while its bits still tell which one it is.
TEST(SaveJson, ShortestValueAndBitsPerFloat) {
    struct Case { float f; const char* text; };
    const Case cases[] = {
        {0.5f, R"({"value": 0.5, "bits": "0x3f000000"})"},
        {0.1f, R"({"value": 0.1, "bits": "0x3dcccccd"})"},
        {1.0f, R"({"value": 1.0, "bits": "0x3f800000"})"},
        {-0.0f, R"({"value": -0.0, "bits": "0x80000000"})"},
        {16777216.0f, R"({"value": 16777216.0, "bits": "0x4b800000"})"},
        {3.4028234663852886e38f, R"({"value": 3.4028235e+38, "bits": "0x7f7fffff"})"},
        {std::numeric_limits<float>::infinity(), R"({"value": null, "bits": "0x7f800000"})"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = scoresImage(0);
        sw::setF32(image, sw::kCamz, c.f);
        const std::string text = sj::exportText(image);
        // camz must be followed by a newline and the closing brace: it is the export's last
        // member, and its object stays on one line.
        EXPECT_NE(text.find(std::string("\"camz\": ") + c.text + "\n}"), std::string::npos) << c.text;
    }
}

// The edits give the image a negative zero, an inexact decimal, a set word in the meteor block and
// an all-ones word, so the golden file pins how each of these is written.
TEST(SaveJson, GoldenExportPinsTheLayout) {
    std::vector<uint8_t> image = suspendedImage();
    sw::setF32(image, sw::kCoreAxis + 1, -0.0f);  // a zero axis: the run cannot be continued
    sw::setF32(image, sw::kMeteoRadian, 0.1f);
    sw::setU32(image, sw::kMeteoFirst + 1, 1);
    sw::setU32(image, sw::kCore, 0xFFFFFFFFu);
    const std::string golden = readText(sourceDir() + "tests/saves/golden/suspended_export.json");
    const std::string actual = sj::exportText(image);
    EXPECT_EQ(actual, golden) << "written to " << buildDir() << "suspended_export.actual.json";
    // On a mismatch the actual text is left in the build folder for diffing against the golden
    // file.
    if (actual != golden) writeText(buildDir() + "suspended_export.actual.json", actual);
}

// Only containers that hold no container are put on one line, their items joined by ", "; outer
// ones keep their line breaks, and brackets, quotes and \n escapes inside strings are not taken
// for structure.
TEST(SaveJson, JoinsOnlyInnermostContainers) {
    EXPECT_EQ(sj::joinInnermost("{\n \"a\": [\n  1,\n  2\n ],\n \"b\": {\n  \"c\": \"x\\\"]\\n y\"\n }\n}"),
              "{\n \"a\": [1, 2],\n \"b\": {\"c\": \"x\\\"]\\n y\"}\n}");
    // In [[1]] only the inner list is joined; ["["] is left alone because its bracket is inside a
    // string.
    EXPECT_EQ(sj::joinInnermost("[\n [\n  1\n ]\n]"), "[\n [1]\n]");
    EXPECT_EQ(sj::joinInnermost("[\"[\"]"), "[\"[\"]");
}

// Accepted: leading blanks, a plus sign, an optional 0x or 0X, either letter case, values up to
// ffffffff; refused: nothing, a prefix without digits, a value past 32 bits, a minus sign,
// trailing blanks, non-hex letters and a 20-digit overflow.
TEST(SaveJson, BitPatternsReadLikeStrtoull) {
    struct Case { const char* text; bool ok; uint32_t bits; };
    const Case cases[] = {
        {"0x3f800000", true, 0x3f800000u}, {"3F800000", true, 0x3f800000u}, {"0XFF", true, 0xFFu},
        {"  7", true, 7u}, {"+0x10", true, 16u}, {"ffffffff", true, 0xFFFFFFFFu},
        {"", false, 0}, {"0x", false, 0}, {"100000000", false, 0}, {"-1", false, 0}, {"12 ", false, 0},
        {"xyz", false, 0}, {"ffffffffffffffffffff", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t bits = 0;
        EXPECT_EQ(sj::parseBits(c.text, bits), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bits, c.bits) << c.text;
        }
    }
    uint32_t bits = 0;
    // The literal is split so "\0" and "3" stay two characters instead of one octal escape; the
    // NUL inside the four bytes gets the text refused.
    EXPECT_FALSE(sj::parseBits(std::string("12\0" "3", 4), bits));
}

// Doubles past the float range become infinities of their own sign; 3.4028235e38 lands on the
// largest float, and 2.5 is exact.
TEST(SaveJson, DoublesBeyondFloatsBecomeInfinities) {
    EXPECT_EQ(sj::toFloat(1e39), std::numeric_limits<float>::infinity());
    EXPECT_EQ(sj::toFloat(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(sj::toFloat(3.4028235e38), 3.4028234663852886e38f);
    EXPECT_EQ(sj::toFloat(2.5), 2.5f);
}

// One edit of a valid export and what the import must say about it.
struct Edit {
    // Turned into the test's name by the table's name generator.
    const char* name;
    std::function<void(Json&)> change;
    // A leading '!' marks the whole expected sentence; any other text is the detail that
    // ImportAsTheRulesSay wraps in the damaged-export sentence.
    const char* error;  // "" = imports; then `check` looks at the image
    std::function<bool(const std::vector<uint8_t>&)> check;
};

// The raw bits of camz, where the float edits are checked.
uint32_t camzBits(const std::vector<uint8_t>& b) { return sw::u32(b, sw::kCamz); }

// Integer members take signed and unsigned 32-bit ranges alike: -1 and 4294967295 both store
// 0xFFFFFFFF, while 2^32 and -2^31-1 are out of range. Floats take a bare number, a hex string
// with or without 0x, or an object whose edited value wins over its bits, though a value equal to
// the bits' own keeps them, as 0 keeps -0's sign bit. Worked: 2.5 is 1.25 × 2^1, so sign 0,
// exponent 128 and fraction 0x200000 give 0x40200000. A missing score is reported before a null
// camz.
const Edit kEdits[] = {
    {"missing score", [](Json& j) { j.erase("score"); }, "missing field score", nullptr},
    {"only format", [](Json& j) { j = Json{{"format", "orvanta-save"}}; }, "missing field score", nullptr},
    {"core is a list", [](Json& j) { j["core"] = Json::array(); }, "missing object core", nullptr},
    {"level 3.0", [](Json& j) { j["core"]["level"] = 3.0; }, "core.level must be a whole number", nullptr},
    {"level as text", [](Json& j) { j["core"]["level"] = "3"; }, "core.level must be a whole number", nullptr},
    {"score 2^31", [](Json& j) { j["score"] = 2147483648LL; }, "score is out of range", nullptr},
    {"score -2^31", [](Json& j) { j["score"] = -2147483648LL; }, "", [](const auto& b) { return sw::u32(b, 0) == 0x80000000u; }},
    {"stat -1", [](Json& j) { j["core"]["stat"] = -1; }, "", [](const auto& b) { return sw::u32(b, 7) == 0xFFFFFFFFu; }},
    {"stat 2^32-1", [](Json& j) { j["core"]["stat"] = 4294967295ULL; }, "", [](const auto& b) { return sw::u32(b, 7) == 0xFFFFFFFFu; }},
    {"stat 2^32", [](Json& j) { j["core"]["stat"] = 4294967296ULL; }, "core.stat is out of range", nullptr},
    {"meteor type -2^31-1", [](Json& j) { j["meteo"]["meteo"][1]["type"] = -2147483649LL; }, "meteo.meteo[1].type is out of range", nullptr},
    {"bare number", [](Json& j) { j["camz"] = 2.5; }, "", [](const auto& b) { return camzBits(b) == 0x40200000u; }},
    {"bare integer", [](Json& j) { j["camz"] = 2; }, "", [](const auto& b) { return camzBits(b) == 0x40000000u; }},
    {"bare hex", [](Json& j) { j["camz"] = "40200000"; }, "", [](const auto& b) { return camzBits(b) == 0x40200000u; }},
    {"bare 0x hex", [](Json& j) { j["camz"] = "0x40200000"; }, "", [](const auto& b) { return camzBits(b) == 0x40200000u; }},
    {"bad bare hex", [](Json& j) { j["camz"] = "zz"; }, "camz: bad bit pattern", nullptr},
    {"edited value wins", [](Json& j) { j["camz"]["value"] = 2.5; }, "", [](const auto& b) { return camzBits(b) == 0x40200000u; }},
    {"zero keeps sign bits", [](Json& j) { j["camz"] = Json{{"value", 0}, {"bits", "0x80000000"}}; }, "",
     [](const auto& b) { return camzBits(b) == 0x80000000u; }},
    {"only bits", [](Json& j) { j["camz"] = Json{{"bits", "0x7fc00123"}}; }, "", [](const auto& b) { return camzBits(b) == 0x7fc00123u; }},
    {"only value", [](Json& j) { j["camz"] = Json{{"value", -1.5}}; }, "", [](const auto& b) { return camzBits(b) == 0xbfc00000u; }},
    {"value too big", [](Json& j) { j["camz"] = Json{{"value", 1e39}}; }, "", [](const auto& b) { return camzBits(b) == 0x7f800000u; }},
    {"bits not text", [](Json& j) { j["camz"]["bits"] = 5; }, "camz.bits is not a hex bit pattern", nullptr},
    {"bits bad with good value", [](Json& j) { j["camz"]["bits"] = "0xzz"; }, "camz.bits is not a hex bit pattern", nullptr},
    {"empty float object", [](Json& j) { j["camz"] = Json::object(); }, "camz needs \"value\" or \"bits\"", nullptr},
    {"null value, no bits", [](Json& j) { j["camz"] = Json{{"value", nullptr}}; }, "camz needs \"value\" or \"bits\"", nullptr},
    {"float null", [](Json& j) { j["camz"] = nullptr; }, "camz must be a number", nullptr},
    {"float list", [](Json& j) { j["meteo"]["radian"] = Json::array(); }, "meteo.radian must be a number", nullptr},
    {"hiscore of 4", [](Json& j) { j["hiscore"].erase(0); }, "hiscore must be a list of 5 numbers", nullptr},
    {"hiscore element 1.5", [](Json& j) { j["hiscore"][2] = 1.5; }, "hiscore must be a whole number", nullptr},
    {"axis of 2", [](Json& j) { j["core"]["axis"].erase(0); }, "core.axis must be a list of 3 numbers", nullptr},
    {"matrix of 3 rows", [](Json& j) { j["core"]["rotMtx"].push_back(j["core"]["rotMtx"][0]); }, "core.rotMtx must have 2 rows", nullptr},
    {"matrix row of 15", [](Json& j) { j["core"]["rotMtx"][1].erase(0); }, "core.rotMtx rows must have 16 numbers", nullptr},
    {"rot row of 3", [](Json& j) { j["core"]["rot"][0].push_back(1); }, "core.rot rows must have 2 numbers", nullptr},
    {"seven meteors", [](Json& j) { j["meteo"]["meteo"].erase(7); }, "meteo.meteo must be a list of 8 objects", nullptr},
    {"meteor list missing", [](Json& j) { j["meteo"].erase("meteo"); }, "meteo.meteo must be a list of 8 objects", nullptr},
    {"meteor not an object", [](Json& j) { j["meteo"]["meteo"][3] = 5; }, "meteo.meteo[3] must be an object", nullptr},
    {"meteor pos element", [](Json& j) { j["meteo"]["meteo"][2]["pos"][1] = "x"; }, "meteo.meteo[2].pos: bad bit pattern", nullptr},
    {"meteor size missing", [](Json& j) { j["meteo"]["meteo"][0].erase("size"); }, "missing field meteo.meteo[0].size", nullptr},
    {"first problem wins", [](Json& j) { j["camz"] = nullptr; j.erase("score"); }, "missing field score", nullptr},
    {"extra members ignored", [](Json& j) { j["extra"] = 1; j["core"]["more"] = Json::array(); }, "",
     [](const auto& b) { return b == suspendedImage(); }},
    {"wrong format", [](Json& j) { j["format"] = "other"; }, "!This .json file is not a Orvanta save export (no \"format\": \"orvanta-save\").", nullptr},
    {"format missing", [](Json& j) { j.erase("format"); }, "!This .json file is not a Orvanta save export (no \"format\": \"orvanta-save\").", nullptr},
};

// Parameterised over kEdits, one test per edit.
class SaveJsonEdits : public ::testing::TestWithParam<Edit> {};

TEST_P(SaveJsonEdits, ImportAsTheRulesSay) {
    const Edit& e = GetParam();
    const std::string text = sj::exportText(suspendedImage());
    // The false argument turns off exceptions, so unreadable text gives a discarded value that the
    // is_object check rejects.
    Json j = Json::parse(text, nullptr, false);
    ASSERT_TRUE(j.is_object());
    e.change(j);
    // Dumped again with one-space indents, so the decoder reads a layout other than the export's
    // own joined one.
    const std::string edited = j.dump(1);
    std::vector<uint8_t> image;
    std::string error;
    const bool ok = sj::decodeFile(std::vector<uint8_t>(edited.begin(), edited.end()), image, &error);
    const std::string want = e.error;
    if (want.empty()) {
        ASSERT_TRUE(ok) << error;
        EXPECT_TRUE(e.check(image));
    } else if (want[0] == '!') {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, want.substr(1));
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "The save export is incomplete or damaged: " + want + ".");
    }
}

// Test names may hold only letters, digits and underscores, so every other character of an edit's
// name becomes '_': "level 3.0" gives level_3_0.
INSTANTIATE_TEST_SUITE_P(Table, SaveJsonEdits, ::testing::ValuesIn(kEdits), [](const auto& info) {
    std::string n;
    // isalnum gets the char as unsigned char, since a negative value other than EOF is undefined
    // for it.
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Blanks and a UTF-8 byte-order mark before the text are both accepted.
TEST(SaveJsonFiles, LeadingBytesChooseThePath) {
    const std::string text = sj::exportText(scoresImage(7));
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(sj::decodeFile(bytesOf(" \r\n\t" + text), image, &error)) << error;
    EXPECT_TRUE(sj::decodeFile(bytesOf("\xEF\xBB\xBF" + text), image, &error)) << error;
    // Checks the image from the second decode, the one read past the mark.
    EXPECT_EQ(image, scoresImage(7));
    // The JSON reader takes a byte-order mark only at the very start.
    EXPECT_FALSE(sj::decodeFile(bytesOf("  \xEF\xBB\xBF" + text), image, &error));
    EXPECT_EQ(error, "This .json file can't be read (it is not valid JSON).");
    // Text cut off after the first member's name gets the same not-valid-JSON sentence.
    EXPECT_FALSE(sj::decodeFile(bytesOf("{\"format\": "), image, &error));
    EXPECT_EQ(error, "This .json file can't be read (it is not valid JSON).");
}

TEST(SaveJsonFiles, RawSavesOfEverySize) {
    std::vector<uint8_t> image;
    std::string error;
    // Bytes of 1 are neither blank nor a brace, so these files are judged as raw saves and refused
    // by their size.
    for (size_t size : {0u, 675u, 677u}) {
        EXPECT_FALSE(sj::decodeFile(std::vector<uint8_t>(size, 1), image, &error));
        EXPECT_EQ(error, "This file has " + std::to_string(size) + " bytes; a Orvanta save (orvanta102.dat) has exactly 676.");
    }
    // A last score of 123 makes the first byte '{': still a raw save.
    const std::vector<uint8_t> brace = scoresImage(123);
    // The score's low byte leads the file, and 123 is the code of '{'.
    ASSERT_EQ(brace[0], '{');
    // A 676-byte file starting with '{' still decodes as a raw save, unchanged.
    ASSERT_TRUE(sj::decodeFile(brace, image, &error)) << error;
    EXPECT_EQ(image, brace);
    std::vector<uint8_t> blankBrace = scoresImage(0x7B20);  // " {" then zeros
    ASSERT_TRUE(sj::decodeFile(blankBrace, image, &error)) << error;
}

// `count` members "x0", "x1", ... put into an export's text right after the
// opening brace that `at` ends with (the top level for "{").
std::string withMembers(std::string text, size_t count, const std::string& at = "{") {
    // Two members put into {"last": 0} give {"x0": 0, "x1": 0, "last": 0}: each new member ends in
    // ", " and goes ahead of the first old one.
    std::string members;
    for (size_t k = 0; k < count; ++k) members += "\"x" + std::to_string(k) + "\": 0, ";
    const size_t where = text.find(at);
    text.insert(where + at.size(), members);
    return text;
}

// `depth` arrays nested in one extra top-level member.
std::string withNesting(const std::string& text, size_t depth) {
    // Counting the top object as one level, 15 arrays make 16 levels and 16 make 17; two arrays
    // read {"deep": [[]], followed by the export's members without its opening brace.
    return "{\"deep\": " + std::string(depth, '[') + std::string(depth, ']') + ", " + text.substr(1);
}

const std::string kTooMany =
    "This .json file is not a Orvanta save export: it has more than 4096 fields, or more than 256 in one object "
    "(an export has about 370, at most 11 in one object).";
const std::string kTooDeep = "This .json file is not a Orvanta save export: it nests more than 16 levels deep (an export nests 6).";

// The bounds that keep the import linear: an export has 367 members, 11 at most in
// one object (the top level), nested 6 deep; a swollen text is refused before it is
// built, at the first member or level beyond them.
TEST(SaveJsonFiles, MembersAndNestingBeyondAnyExportAreRefused) {
    const std::string text = sj::exportText(suspendedImage());
    // Many objects of 250 members each: within the bound per object, beyond the one in all.
    std::string padded = "{\"pad\": [";
    // Seventeen objects of 249 added members plus "last", 250 each, stay within 256 per object but
    // add 4250 members, past the 4096 allowed in all.
    for (int k = 0; k < 17; ++k) padded += withMembers("{\"last\": 0}", 249) + (k < 16 ? ", " : "");
    padded += "], " + text.substr(1);
    struct Case { const char* label; std::string text; std::string error; };  // error "": imports
    // 256 - 11 added to the export's 11 top members makes exactly 256, which is allowed, and one
    // more is refused; camz's object already has value and bits, so 255 more make 257. The
    // 330000-member text is refused here by count, but through importFile below by its size.
    const Case cases[] = {
        {"256 members at the top", withMembers(text, 256 - 11), ""},
        {"257 members at the top", withMembers(text, 257 - 11), kTooMany},
        {"257 members in a float object", withMembers(text, 255, "\"camz\": {"), kTooMany},
        {"330000 members at the top", withMembers(text, 330000), kTooMany},
        {"4250 members in all", padded, kTooMany},
        {"nested 16 deep", withNesting(text, 15), ""},
        {"nested 17 deep", withNesting(text, 16), kTooDeep},
        {"nested 100000 deep", withNesting(text, 100000), kTooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> image;
        std::string error;
        const bool ok = sj::decodeFile(bytesOf(c.text), image, &error);
        if (c.error.empty()) {
            EXPECT_TRUE(ok) << error;
            // Members beyond the export's are ignored, so an accepted text gives the suspended
            // image back.
            EXPECT_EQ(image, suspendedImage());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
        }
    }
}

// Each ASCII character becomes one two-byte unit with a zero high byte, in the chosen order, after
// an optional FF FE or FE FF mark.
std::vector<uint8_t> utf16(const std::string& ascii, bool bigEndian, bool mark) {
    std::vector<uint8_t> out;
    if (mark) out = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (char c : ascii) {
        out.push_back(bigEndian ? 0 : uint8_t(c));
        out.push_back(bigEndian ? uint8_t(c) : 0);
    }
    return out;
}

const std::string kUtf16 =
    "This file is not a Orvanta save export in UTF-8 JSON: it is saved as UTF-16 (\"Unicode\" in some editors). "
    "Save it again as UTF-8 and import it.";
const std::string kNoObject =
    "This file is not a Orvanta save export in UTF-8 JSON: it is JSON, but not one object ({ ... }) at the top.";

// Text that is no export in UTF-8 JSON says so, instead of counting its bytes
// against a raw save's; a raw save of the right size stays one whatever its bytes.
TEST(SaveJsonFiles, ExportsInUtf16AndJsonOtherThanAnObjectAreNamed) {
    const std::string text = sj::exportText(scoresImage(7));
    std::vector<uint8_t> markedRaw = scoresImage(0xFEFF);  // a last score whose low bytes read FF FE
    ASSERT_EQ(markedRaw[0], 0xFF);
    // A list around a 5000-member object is refused by the member bound, not as a non-object, so
    // the bounds apply while reading, before the top-level kind is judged; five bytes of plain
    // text are not JSON and fall back to the size sentence.
    struct Case { const char* label; std::vector<uint8_t> file; std::string error; };  // error "": a raw save
    const Case cases[] = {
        {"UTF-16 LE with its mark", utf16(text, false, true), kUtf16},
        {"UTF-16 BE with its mark", utf16(text, true, true), kUtf16},
        {"UTF-16 LE without a mark", utf16(text, false, false), kUtf16},
        {"UTF-16 BE without a mark", utf16(text, true, false), kUtf16},
        {"UTF-16 LE after blanks", utf16(" \r\n" + text, false, false), kUtf16},
        {"a list around the export", bytesOf("[" + text + "]"), kNoObject},
        {"a string", bytesOf("\"orvanta-save\"\n"), kNoObject},
        {"a number", bytesOf(" 42"), kNoObject},
        {"null", bytesOf("null"), kNoObject},
        {"a list holding an object of 5000 members", bytesOf("[" + withMembers("{\"last\": 0}", 5000) + "]"), kTooMany},
        {"plain text", bytesOf("hello"), "This file has 5 bytes; a Orvanta save (orvanta102.dat) has exactly 676."},
        {"a raw save that starts like a UTF-16 mark", markedRaw, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> image;
        std::string error;
        const bool ok = sj::decodeFile(c.file, image, &error);
        if (c.error.empty()) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(image, c.file);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
        }
    }
}

using SaveJsonStore = SavesTest;

// Without a save, export fails with the store's path in the sentence, and no output file appears.
TEST_F(SaveJsonStore, ExportNeedsASaveAndWritesNothingWithout) {
    std::string error;
    EXPECT_FALSE(ov::SaveStore::exportJson(tmp / "out.json", &error));
    EXPECT_EQ(error, "There is no save file yet (" + ov::SaveStore::path() + ").");
    EXPECT_FALSE(ov::fileExists(tmp / "out.json"));
}

TEST_F(SaveJsonStore, ExportOverTheSaveItselfIsRefusedAndTheSaveKept) {
    putSave(scoresImage(5));
    // The same file, once as the store names it and once by another spelling.
    for (const std::string& target : {ov::SaveStore::path(), dataDir() + "Documents/../Documents/orvanta102.dat"}) {
        std::string error;
        EXPECT_FALSE(ov::SaveStore::exportJson(target, &error));
        EXPECT_EQ(error, "Can't export to " + target + ": that is the save file itself. Choose another file.");
        EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(5));
    }
}

TEST_F(SaveJsonStore, ExportOfAnInvalidSaveSaysSoAndImportRefusesIt) {
    // The fifth high score of -2 makes the save invalid; the export still goes ahead and says so
    // in its summary, with bestScore 1, the largest of 1, 0, 0, 0 and -2.
    putSave(scoresImage(5, {1, 0, 0, 0, -2}));
    ASSERT_TRUE(ov::SaveStore::exportJson(tmp / "out.json", nullptr));
    const std::string text = readText(tmp / "out.json");
    EXPECT_NE(text.find("\"summary\": {\"valid\": false, \"suspendedGame\": false, \"bestScore\": 1},"), std::string::npos);
    // No .tmp file is left beside the export.
    EXPECT_FALSE(ov::fileExists(tmp / "out.json.tmp"));
    std::string error;
    EXPECT_FALSE(ov::SaveStore::importFile(tmp / "out.json", &error));
    // The import refuses the same image, naming the score by its place counted from 1.
    EXPECT_EQ(error, "Not a valid Orvanta save: High score 5 (-2) is not between 0 and 99999.");
}

// A JSON export replaces the save after one backup of the old one and logs the imported path; a
// raw 676-byte save then imports the same way.
TEST_F(SaveJsonStore, ImportStoresTheSaveAfterABackup) {
    LogCapture log;
    putSave(scoresImage(1));
    writeText(tmp / "in.json", sj::exportText(suspendedImage()));
    std::string error;
    ASSERT_TRUE(ov::SaveStore::importFile(tmp / "in.json", &error)) << error;
    EXPECT_EQ(readBytes(ov::SaveStore::path()), suspendedImage());
    ASSERT_EQ(ov::SaveStore::backups().size(), 1u);
    EXPECT_TRUE(log.contains("save: imported " + (tmp / "in.json")));

    writeBytes(tmp / "raw.dat", scoresImage(123));
    ASSERT_TRUE(ov::SaveStore::importFile(tmp / "raw.dat", &error)) << error;
    EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(123));

    EXPECT_FALSE(ov::SaveStore::importFile(tmp / "nope.json", &error));
    EXPECT_EQ(error, "File not found: " + (tmp / "nope.json"));
}

// Picked files that are no export in UTF-8 JSON, or far larger than one, are
// refused with their own sentence and the save stays as it was.
TEST_F(SaveJsonStore, ImportOfUtf16SwollenAndOversizedFilesKeepsTheSave) {
    putSave(scoresImage(1));
    const std::string text = sj::exportText(suspendedImage());
    struct Case { const char* name; std::vector<uint8_t> bytes; std::string error; };
    // swollen has 3000 top-level members, past 256 in one object; oversized is refused by its
    // size, past 65536 bytes, rather than by counting its members.
    const Case cases[] = {
        {"unicode.json", utf16(text, false, true), kUtf16},
        {"list.json", bytesOf("[" + text + "]"), kNoObject},
        {"swollen.json", bytesOf(withMembers(text, 3000)), kTooMany},
        {"oversized.json", bytesOf(withMembers(text, 330000)),
         "This file has more than 65536 bytes; a Orvanta save export has about 7500 and a save (orvanta102.dat) "
         "exactly 676."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(tmp / c.name, c.bytes);
        std::string error;
        EXPECT_FALSE(ov::SaveStore::importFile(tmp / c.name, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(readBytes(ov::SaveStore::path()), scoresImage(1));
        // Every refusal leaves no backup, so a backup is taken only once a file is accepted.
        EXPECT_TRUE(ov::SaveStore::backups().empty());
    }
}

}  // namespace
}  // namespace ovtest
