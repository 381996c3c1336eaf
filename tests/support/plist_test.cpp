// Property lists: files written by Python's plistlib (tests/fixtures/plists.py), binary
// forms that writer never produces, damaged and hostile files, and the XML details real
// files vary in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/plist.h"
#include "testkit.h"

namespace {

using ov::PlistValue;
using Bytes = std::vector<uint8_t>;

const char* const kNotBinary = "not a binary plist";
const char* const kBadTrailer = "damaged binary plist (bad trailer)";
const char* const kDamagedBinary = "damaged binary plist";
const char* const kNotPlist = "not a property list";
const char* const kDamagedXml = "damaged XML plist";

Bytes fixture(const std::string& name) { return ovtest::readBytes(ovtest::fixtureDir() + "plists/" + name); }

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Parses and expects success; the tree is returned.
PlistValue parseOk(const Bytes& b) {
    PlistValue v;
    // err starts as "untouched" so the check also proves a successful parse leaves the error
    // string alone.
    std::string err = "untouched";
    EXPECT_TRUE(ov::parsePlist(b, v, &err)) << err;
    EXPECT_EQ(err, "untouched");
    return v;
}

PlistValue parseXml(const std::string& body) {
    // Wraps a body in a minimal XML declaration and plist element so XML tests give only the
    // value.
    return parseOk(bytesOf("<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>"));
}

// Parses and expects failure; the error text is returned, and the output must be Null.
std::string parseFail(const Bytes& b) {
    // The output starts as a non-empty string so the checks prove a failure resets it to Null with
    // every member cleared.
    PlistValue v = PlistValue::makeString("stale");
    std::string err;
    EXPECT_FALSE(ov::parsePlist(b, v, &err));
    EXPECT_EQ(v.type, PlistValue::Null);
    EXPECT_TRUE(v.s.empty() && v.arr.empty() && v.dict.empty());
    return err;
}

// Deep equality with a path to the first difference.
bool sameTree(const PlistValue& a, const PlistValue& b, std::string& where, const std::string& path = "/") {
    // Records the path and the kind of mismatch, then returns false, so each check below ends the
    // comparison in one statement.
    auto differ = [&](const char* what) {
        where = path + ": " + what;
        return false;
    };
    if (a.type != b.type) return differ("type");
    if (a.b != b.b || a.i != b.i || a.s != b.s) return differ("value");
    // NaN never equals itself, so two NaNs count as equal here; any other reals must compare
    // equal.
    if (!(a.r == b.r) && !(a.r != a.r && b.r != b.r)) return differ("real");
    if (a.arr.size() != b.arr.size()) return differ("array size");
    for (size_t k = 0; k < a.arr.size(); ++k)
        if (!sameTree(a.arr[k], b.arr[k], where, path + std::to_string(k) + "/")) return false;
    if (a.dict.size() != b.dict.size()) return differ("dict size");
    for (size_t k = 0; k < a.dict.size(); ++k) {
        // Pairs are compared in order, so the same pairs in a different order count as a
        // difference.
        if (a.dict[k].first != b.dict[k].first) return differ("key");
        if (!sameTree(a.dict[k].second, b.dict[k].second, where, path + a.dict[k].first + "/")) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// A binary property list put together byte by byte.

void putBe(Bytes& out, uint64_t v, unsigned width) {
    // Writes the low `width` bytes of v, most significant first; `k-- > 0` runs k from width-1
    // down to 0 without underflowing the unsigned counter.
    for (unsigned k = width; k-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Marker of kind `kind` with count `n` (an 8-byte count object when it does not fit).
Bytes head(unsigned kind, uint64_t n) {
    // Counts 0 to 14 fit in the marker's low nibble. A nibble of 15 means an integer object
    // follows with the count; 0x13 is an 8-byte integer, so n = 300 takes ten bytes after the
    // marker.
    if (n < 15) return {static_cast<uint8_t>((kind << 4) | n)};
    Bytes b = {static_cast<uint8_t>((kind << 4) | 15), 0x13};
    putBe(b, n, 8);
    return b;
}

Bytes ascii(const std::string& s) {
    // Kind 5 is an ASCII string whose count is its byte length.
    Bytes b = head(0x5, s.size());
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

Bytes utf16(const std::vector<uint16_t>& units) {
    // Kind 6 is a UTF-16 string whose count is in 16-bit units, each written big-endian.
    Bytes b = head(0x6, units.size());
    for (uint16_t u : units) putBe(b, u, 2);
    return b;
}

Bytes container(unsigned kind, const std::vector<uint64_t>& refs, unsigned refWidth = 1) {
    // For kind 0xD, refs lists all keys and then all values, and the marker counts pairs, hence
    // half the list size.
    Bytes b = head(kind, kind == 0xD ? refs.size() / 2 : refs.size());
    for (uint64_t r : refs) putBe(b, r, refWidth);
    return b;
}

// Builds a binary property list from whole objects. An object's index in `objects` is the number
// references use, and `top` names the root.
struct BinPlist {
    std::vector<Bytes> objects;
    unsigned refWidth = 1;
    unsigned offWidth = 0;  // 0: the smallest that fits
    uint64_t top = 0;

    // Returns the new object's number so later containers can refer to it.
    uint64_t add(Bytes b) {
        objects.push_back(std::move(b));
        return objects.size() - 1;
    }

    Bytes build() const {
        Bytes out = bytesOf("bplist00");
        std::vector<uint64_t> offsets;
        for (const auto& o : objects) {
            // Each offset is taken before the object is appended, so entry k points at object k's
            // marker; the first is always 8, right after the header.
            offsets.push_back(out.size());
            out.insert(out.end(), o.begin(), o.end());
        }
        uint64_t table = out.size();
        unsigned ow = offWidth;
        // With no width given, the loop picks the fewest bytes that hold the table offset, the
        // largest value to be written; a table at 300 needs 2.
        if (ow == 0)
            for (ow = 1; ow < 8 && (table >> (8 * ow)) != 0; ++ow) {}
        for (uint64_t off : offsets) putBe(out, off, ow);
        // The 32-byte trailer holds six unused bytes, the offset width, the reference width, then
        // object count, top object and table offset as 8-byte integers.
        for (int k = 0; k < 6; ++k) out.push_back(0);
        out.push_back(static_cast<uint8_t>(ow));
        out.push_back(static_cast<uint8_t>(refWidth));
        putBe(out, objects.size(), 8);
        putBe(out, top, 8);
        putBe(out, table, 8);
        return out;
    }
};

// Trailer fields, counted from the end of the file.
enum TrailerField { kOffWidth = 6, kRefWidth = 7, kObjectCount = 8, kTopObject = 16, kTableOffset = 24 };

void setTrailer(Bytes& b, TrailerField f, uint64_t v) {
    // Field values are distances from the trailer's start, which is 32 bytes before the end. The
    // two width fields are one byte and the rest eight, all big-endian.
    size_t at = b.size() - 32 + f;
    unsigned width = f <= kRefWidth ? 1 : 8;
    for (unsigned k = 0; k < width; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * (width - 1 - k)));
}

// Reads a field back with the same layout that setTrailer writes.
uint64_t trailer(const Bytes& b, TrailerField f) {
    size_t at = b.size() - 32 + f;
    unsigned width = f <= kRefWidth ? 1 : 8;
    uint64_t v = 0;
    for (unsigned k = 0; k < width; ++k) v = (v << 8) | b[at + k];
    return v;
}

// ["ab", 5, {"k": true}]: a small valid file for the damage tables, as objects
// so a case can replace one of them.
BinPlist smallBinaryObjects() {
    // Object 0 is the root array of objects 1 to 3. Object 3 is a one-pair dictionary with key
    // object 4 and value object 5.
    BinPlist p;
    p.add(container(0xA, {1, 2, 3}));
    p.add(ascii("ab"));
    p.add({0x10, 5});
    p.add(container(0xD, {4, 5}));
    p.add(ascii("k"));
    p.add({0x09});
    return p;
}

Bytes smallBinary() { return smallBinaryObjects().build(); }

// ---------------------------------------------------------------------------------------
// Files from Python's plistlib.

TEST(PlistFixtures, InfoPlistReadsTheSameInBothForms) {
    // Both fixtures hold the same data, so parsing each and comparing the trees checks that the
    // two readers agree.
    PlistValue xml = parseOk(fixture("info.xml"));
    PlistValue bin = parseOk(fixture("info.bplist"));
    std::string where;
    EXPECT_TRUE(sameTree(xml, bin, where)) << where;

    for (const PlistValue* v : {&xml, &bin}) {
        EXPECT_EQ(v->str("CFBundleIdentifier"), "com.quillfen.orvanta");
        // UTF-16 in the binary form, with a surrogate pair for the chick.
        EXPECT_EQ(v->str("CFBundleDisplayName"), "Orvanta \xC3\xA9\xE6\x98\x9F \xF0\x9F\x90\xA3");
        EXPECT_EQ(v->str("Escapes"), "a < b & c > d \"q\" 'a'");
        EXPECT_TRUE(v->boolean("LSRequiresIPhoneOS", false));
        const PlistValue* icons = v->get("CFBundleIcons");
        ASSERT_NE(icons, nullptr);
        const PlistValue* primary = icons->get("CFBundlePrimaryIcon");
        ASSERT_NE(primary, nullptr);
        const PlistValue* files = primary->get("CFBundleIconFiles");
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->arr.size(), 2u);
        EXPECT_EQ(files->arr[1].s, "Icon@2x.png");
        // Keys stay in file order.
        ASSERT_GE(v->dict.size(), 2u);
        EXPECT_EQ(v->dict[0].first, "CFBundleIdentifier");
        EXPECT_EQ(v->dict[1].first, "CFBundleDisplayName");
    }
}

TEST(PlistFixtures, EveryKindInBothForms) {
    // Boundaries where an integer needs one more byte, plus both 64-bit extremes and -1.
    const int64_t ints[] = {0, 1, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL, INT64_MAX, -1, INT64_MIN};
    for (const char* name : {"kinds.xml", "kinds.bplist"}) {
        SCOPED_TRACE(name);
        const bool binary = std::string(name).find("bplist") != std::string::npos;
        PlistValue v = parseOk(fixture(name));
        ASSERT_EQ(v.type, PlistValue::Dict);

        const PlistValue* list = v.get("ints");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->arr.size(), std::size(ints));
        for (size_t k = 0; k < std::size(ints); ++k) {
            EXPECT_EQ(list->arr[k].type, PlistValue::Int);
            EXPECT_EQ(list->arr[k].i, ints[k]) << "index " << k;
        }
        // 2^64 - 1: the binary form holds 16 bytes and keeps the low 8; the XML text is
        // beyond 64 bits and gives the nearest limit.
        EXPECT_EQ(v.get("huge")->i, binary ? -1 : INT64_MAX);

        const PlistValue* reals = v.get("reals");
        ASSERT_EQ(reals->arr.size(), 3u);
        EXPECT_EQ(reals->arr[0].type, PlistValue::Real);
        EXPECT_EQ(reals->arr[0].r, 0.5);
        EXPECT_EQ(reals->arr[1].r, -1.25);
        EXPECT_EQ(reals->arr[2].r, 1e300);

        const PlistValue* date = v.get("date");
        EXPECT_EQ(date->type, PlistValue::Date);
        if (binary) EXPECT_EQ(date->r, 299939415.0);  // seconds since 2001-01-01 UTC
        else EXPECT_EQ(date->s, "2010-07-04T12:30:15Z");

        const PlistValue* data = v.get("data");
        EXPECT_EQ(data->type, PlistValue::Data);
        ASSERT_EQ(data->s.size(), 256u);
        // Every byte value 0 to 255 must survive, including zero and high bytes, so data bytes are
        // kept in s unchanged.
        for (int k = 0; k < 256; ++k) EXPECT_EQ(static_cast<uint8_t>(data->s[k]), k);
        EXPECT_EQ(v.get("empty_data")->type, PlistValue::Data);
        EXPECT_TRUE(v.get("empty_data")->s.empty());

        EXPECT_EQ(v.get("yes")->type, PlistValue::Bool);
        EXPECT_TRUE(v.get("yes")->b);
        EXPECT_FALSE(v.get("no")->b);
        EXPECT_EQ(v.get("empty_dict")->type, PlistValue::Dict);
        EXPECT_EQ(v.get("empty_array")->type, PlistValue::Array);
        EXPECT_EQ(v.get("empty_string")->type, PlistValue::String);
        EXPECT_EQ(v.str("long_string"), std::string(300, 'x'));

        const PlistValue* nested = v.get("nested");
        ASSERT_NE(nested, nullptr);
        // Walks nested.a[0].b[1], an array whose elements are 2 and an array starting with 3.
        const PlistValue& b = nested->get("a")->arr.at(0).get("b")->arr.at(1);
        ASSERT_EQ(b.arr.size(), 2u);
        EXPECT_EQ(b.arr[0].i, 2);
        EXPECT_EQ(b.arr[1].arr.at(0).i, 3);
    }
}

TEST(PlistFixtures, UidsReadAsIntegers) {
    PlistValue v = parseOk(fixture("uid.bplist"));
    // UIDs of 1, 2 and 4 bytes all come back as plain integer values.
    EXPECT_EQ(v.get("uid1")->i, 7);
    EXPECT_EQ(v.get("uid2")->i, 0x1234);
    EXPECT_EQ(v.get("uid4")->i, 0x12345678);
}

TEST(PlistFixtures, NestingLimitInBothForms) {
    // The top value plus 64 nested arrays reads; one more level fails.
    for (const char* name : {"nest64.xml", "nest64.bplist"}) {
        SCOPED_TRACE(name);
        PlistValue v = parseOk(fixture(name));
        int depth = 0;
        // Depth counts the arrays below the top value by following the first element down to an
        // empty array.
        for (const PlistValue* p = &v; !p->arr.empty(); p = &p->arr[0]) ++depth;
        EXPECT_EQ(depth, 64);
    }
    EXPECT_EQ(parseFail(fixture("nest65.xml")), kDamagedXml);
    EXPECT_EQ(parseFail(fixture("nest65.bplist")), kDamagedBinary);
}

TEST(PlistFixtures, SharedKeysAndValuesAreNotMistakenForABomb) {
    // 1500 dictionaries that all refer to the same 20 key strings and the same true.
    PlistValue v = parseOk(fixture("shared.bplist"));
    ASSERT_EQ(v.arr.size(), 1500u);
    EXPECT_EQ(v.arr.back().dict.size(), 20u);
    EXPECT_TRUE(v.arr.back().boolean("key19", false));
}

// ---------------------------------------------------------------------------------------
// Binary forms Python's writer does not produce.

TEST(PlistBinary, FormsBeyondPythonsWriter) {
    BinPlist p;
    // Object 0 is a placeholder so keys can take numbers 1 to 8 and values 9 to 16 before the root
    // dictionary is written.
    p.add({});  // the dictionary, filled in below
    const char* keys[] = {"f32", "set", "i128", "null", "fill", "lone", "pair", "ext1"};
    for (const char* k : keys) p.add(ascii(k));
    p.add({0x22, 0x3F, 0xC0, 0x00, 0x00});  // 1.5f
    p.add(container(0xC, {2, 3}));             // a set reads as an array
    p.add({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0x80, 0, 0, 0, 0, 0, 0, 7});  // low 8 bytes kept
    p.add({0x00});
    p.add({0x0F});
    p.add(utf16({0x41, 0xDC00, 0xD800, 0x42, 0xD83D}));  // lone low, lone high, lone high at the end
    p.add(utf16({0xD83D, 0xDC23}));
    Bytes ext = {0x5F, 0x10, 16};  // a 1-byte extended count
    for (int k = 0; k < 16; ++k) ext.push_back('a' + k);
    p.add(ext);
    // Keys of other kinds: a data key gives its bytes, an integer key "".
    p.add({0x42, 'd', 'k'});
    p.add({0x10, 1});
    // Nineteen objects: the root, eight key strings, eight values, and the data and integer keys
    // at 17 and 18.
    ASSERT_EQ(p.objects.size(), 19u);
    // The refs list ten keys (1 to 8, then 17 and 18) and then ten values (9 to 16, then 3 twice).
    // Both odd keys therefore map to the string "i128", and the set at 10 holds "set" and "i128".
    p.objects[0] = container(0xD, {1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 9, 10, 11, 12, 13, 14, 15, 16, 3, 3});

    PlistValue v = parseOk(p.build());
    // Ten pairs in file order, so dict[8] and dict[9] are the data key and the integer key.
    ASSERT_EQ(v.dict.size(), 10u);
    EXPECT_EQ(v.get("f32")->type, PlistValue::Real);
    EXPECT_EQ(v.get("f32")->r, 1.5);
    const PlistValue* set = v.get("set");
    EXPECT_EQ(set->type, PlistValue::Array);
    ASSERT_EQ(set->arr.size(), 2u);
    EXPECT_EQ(set->arr[0].s, "set");
    // Only the low eight of the 16 bytes are kept, and their top bit set makes the value negative.
    EXPECT_EQ(v.get("i128")->i, static_cast<int64_t>(0x8000000000000007ULL));
    EXPECT_EQ(v.get("null")->type, PlistValue::Null);
    // Both the null object and the fill object read as Null.
    EXPECT_EQ(v.get("fill")->type, PlistValue::Null);
    // A surrogate outside a pair is encoded by itself.
    EXPECT_EQ(v.str("lone"), "A\xED\xB0\x80\xED\xA0\x80" "B\xED\xA0\xBD");
    EXPECT_EQ(v.str("pair"), "\xF0\x9F\x90\xA3");
    EXPECT_EQ(v.str("ext1"), "abcdefghijklmnop");
    EXPECT_EQ(v.dict[8].first, "dk");
    EXPECT_EQ(v.dict[9].first, "");
}

TEST(PlistBinary, WideReferencesOffsetsAndCounts) {
    // Reference width 2, offset width 4, and 2- and 4-byte extended counts.
    BinPlist p;
    // Fixed widths larger than needed, so the reader must use the widths the trailer states rather
    // than assume the smallest.
    p.refWidth = 2;
    p.offWidth = 4;
    // All 300 references point at object 1, so every slot shares one data object.
    std::vector<uint64_t> refs(300, 1);
    Bytes arr = {0xAF, 0x11, 0x01, 0x2C};  // 300 as a 2-byte count
    for (uint64_t r : refs) putBe(arr, r, 2);
    p.add(arr);
    p.add({0x4F, 0x12, 0, 0, 0, 3, 'x', 'y', 'z'});  // data with a 4-byte count
    PlistValue v = parseOk(p.build());
    ASSERT_EQ(v.arr.size(), 300u);
    EXPECT_EQ(v.arr[299].type, PlistValue::Data);
    EXPECT_EQ(v.arr[299].s, "xyz");
}

// ---------------------------------------------------------------------------------------
// Damaged binary files.

TEST(PlistBinary, TooShortForATrailer) {
    Bytes b = bytesOf("bplist00");
    // 40 bytes is the least a binary file can be: the 8-byte header plus the 32-byte trailer. At
    // 39 the header matches but there is no room for a trailer.
    b.resize(39, 0);
    EXPECT_EQ(parseFail(b), kNotBinary);
    // Shorter than the header: not binary at all, so the XML reader answers.
    EXPECT_EQ(parseFail(bytesOf("bplist0")), kNotPlist);
    EXPECT_EQ(parseFail({}), kNotPlist);
}

TEST(PlistBinary, BadTrailers) {
    const Bytes good = smallBinary();
    // The table offset is needed by the last case to find an offset width too large for the space
    // before the trailer.
    const uint64_t table = trailer(good, kTableOffset);
    // Each case corrupts one trailer field. Widths must be 1 to 8, and there must be at least one
    // object but no more than the bytes or the table can hold. The table must lie between header
    // and trailer even when a raw value is near 2^64. The last case picks the smallest offset
    // width for which six entries no longer fit.
    struct Case {
        const char* name;
        TrailerField field;
        uint64_t value;
    } cases[] = {
        {"reference width 0", kRefWidth, 0},
        {"reference width 9", kRefWidth, 9},
        {"offset width 0", kOffWidth, 0},
        {"offset width 9", kOffWidth, 9},
        {"no objects", kObjectCount, 0},
        {"more objects than bytes", kObjectCount, good.size() + 1},
        {"more objects than the table holds", kObjectCount, 7},
        {"object count near 2^64", kObjectCount, ~uint64_t(0)},
        {"table overlaps the trailer", kTableOffset, good.size() - 31},
        {"table offset past the end", kTableOffset, good.size() + 100},
        {"table offset near 2^64", kTableOffset, ~uint64_t(0) - 5},
        {"table too short for its width", kOffWidth, (good.size() - 32 - table) / 6 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = good;
        setTrailer(b, c.field, c.value);
        // A trailer fault must give the bad-trailer error, not the general damaged one.
        EXPECT_EQ(parseFail(b), kBadTrailer);
    }
}

TEST(PlistBinary, DamagedObjects) {
    const Bytes good = smallBinary();
    // The whole file is under 256 bytes, so offsets are one byte wide and b[table + 1] is object
    // 1's entry in the offset table.
    const uint64_t table = trailer(good, kTableOffset);
    // count is 6 here, so a top index equal to it is one past the last object.
    const uint64_t count = trailer(good, kObjectCount);
    // The unpatched file must read, so each failure below comes from its patch alone.
    parseOk(good);

    // Each case patches one object of smallBinary() (offsets: object 1 is "ab" at 12).
    auto withObject = [](size_t index, Bytes obj) {
        // Rebuilding instead of patching bytes lets a replacement object have another length;
        // offsets and trailer are recomputed to match.
        BinPlist p = smallBinaryObjects();
        p.objects[index] = std::move(obj);
        return p.build();
    };
    // Each case damages one thing: the top index, an offset landing in the offset table or past
    // it, an unknown or unsupported marker, a reference past the last object, a malformed extended
    // count, or a count whose byte length exceeds the file or overflows.
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    } cases[] = {
        {"top index equal to the object count", [&] { Bytes b = good; setTrailer(b, kTopObject, count); return b; }},
        {"top index near 2^64", [&] { Bytes b = good; setTrailer(b, kTopObject, ~uint64_t(0)); return b; }},
        {"offset into the offset table", [&] { Bytes b = good; b[table + 1] = static_cast<uint8_t>(table); return b; }},
        {"offset past the table", [&] { Bytes b = good; b[table + 1] = 0xFF; return b; }},
        {"marker 0x70", [&] { return withObject(2, {0x70}); }},
        {"marker 0x15 (32-byte integer)", [&] { return withObject(2, {0x15}); }},
        {"marker 0x21 (2-byte real)", [&] { return withObject(2, {0x21, 0, 0}); }},
        {"marker 0x90", [&] { return withObject(2, {0x90}); }},
        {"marker 0xB0", [&] { return withObject(2, {0xB0}); }},
        {"marker 0xE0", [&] { return withObject(2, {0xE0}); }},
        {"marker 0xFF", [&] { return withObject(2, {0xFF}); }},
        {"reference to a missing object", [&] { return withObject(0, container(0xA, {1, 2, 6})); }},
        {"reference far beyond", [&] { return withObject(0, container(0xA, {1, 2, 255})); }},
        {"extended count that is not an integer", [&] { return withObject(1, {0x5F, 0x22, 0, 0, 0, 0}); }},
        {"extended count of 16 bytes", [&] { return withObject(1, {0x5F, 0x14, 0, 0}); }},
        {"string longer than the file", [&] { Bytes s = head(0x5, 1000); return withObject(1, s); }},
        {"string count near 2^64", [&] { Bytes s = head(0x5, ~uint64_t(0)); return withObject(1, s); }},
        {"UTF-16 count near 2^63", [&] { Bytes s = head(0x6, uint64_t(1) << 63); return withObject(1, s); }},
        {"array count near 2^64", [&] { Bytes s = head(0xA, ~uint64_t(0)); return withObject(0, s); }},
        // 2 x count x width wraps to a small number if multiplied naively.
        {"dict count that wraps when doubled", [&] { Bytes s = head(0xD, uint64_t(1) << 63); return withObject(3, s); }},
        {"data count near 2^64", [&] { Bytes s = head(0x4, ~uint64_t(0) - 3); return withObject(1, s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must fail with the damaged-binary error and leave the output Null.
        EXPECT_EQ(parseFail(c.make()), kDamagedBinary);
    }
}

TEST(PlistBinary, EveryPatchedByteFailsCleanlyOrReads) {
    // A one-byte patch anywhere in a real file must either read or fail with a binary
    // error, never crash or run away (this test is most useful under the sanitizers).
    const Bytes good = fixture("info.bplist");
    ASSERT_GT(good.size(), 40u);
    const uint8_t values[] = {0x00, 0x01, 0x0F, 0x7F, 0x80, 0xAF, 0xDF, 0xFF};
    // Starting at 8 leaves the header intact, so every patched file is still taken as binary and
    // any error must be a binary one.
    for (size_t at = 8; at < good.size(); ++at) {
        for (uint8_t val : values) {
            Bytes b = good;
            b[at] = val;
            PlistValue v;
            std::string err;
            if (!ov::parsePlist(b, v, &err)) {
                EXPECT_TRUE(err == kBadTrailer || err == kDamagedBinary) << "byte " << at << ": " << err;
                // Even a failure deep in the tree must leave the output reset to Null.
                EXPECT_EQ(v.type, PlistValue::Null);
            }
        }
    }
    // Every truncation: the trailer is then read from the wrong bytes.
    for (size_t len = 8; len < good.size(); ++len) {
        Bytes b(good.begin(), good.begin() + static_cast<long>(len));
        PlistValue v;
        std::string err;
        // A truncated file can still parse when its last 32 bytes happen to form a usable trailer,
        // but never below the 40-byte minimum.
        if (!ov::parsePlist(b, v, &err))
            EXPECT_TRUE(err == kNotBinary || err == kBadTrailer || err == kDamagedBinary) << len << ": " << err;
        else
            EXPECT_GE(len, 40u);
    }
}

// ---------------------------------------------------------------------------------------
// Hostile sharing and cycles.

// Levels of arrays, each holding `refs` references to the next level; a string at the bottom.
Bytes referenceChain(unsigned levels, unsigned refs) {
    // With 2-byte references, level k is an array whose `refs` slots all point to level k + 1, and
    // the leaf string is the last object. The file stays small while the tree it describes has
    // refs^levels leaves.
    BinPlist p;
    p.refWidth = 2;
    for (unsigned level = 0; level < levels; ++level)
        p.add(container(0xA, std::vector<uint64_t>(refs, level + 1), 2));
    p.add(ascii("leaf"));
    return p.build();
}

TEST(PlistBinary, ModestSharingOfContainersReads) {
    // The same shape as the bombs below, small enough to be read: 4^7 leaves.
    PlistValue v = parseOk(referenceChain(7, 4));
    const PlistValue* p = &v;
    // Following the last element six times reaches the bottom array, whose four slots all hold the
    // leaf.
    for (int level = 0; level < 6; ++level) p = &p->arr.at(3);
    ASSERT_EQ(p->arr.size(), 4u);
    EXPECT_EQ(p->arr[3].s, "leaf");
}

// 4^60, 60000^2 and 64^12 leaves are all far beyond the 64 Ki value limit, so each must stop with
// the damaged error instead of expanding.
TEST(PlistBinary, ReferenceBombsFailWithTheDamagedError) {
    struct Case {
        const char* name;
        unsigned levels;
        unsigned refsPerLevel;
    } cases[] = {
        {"deep: 60 levels of 4 references", 60, 4},
        {"wide: 2 levels of 60000 references", 2, 60000},
        {"mixed: 12 levels of 64 references", 12, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFail(referenceChain(c.levels, c.refsPerLevel)), kDamagedBinary);
    }
}

TEST(PlistBinary, OneLargeStringReferencedManyTimesFails) {
    // 200000 references to one 100 KB string would copy 20 GB.
    BinPlist p;
    p.refWidth = 1;
    // The count of 200000 needs the extended form, which head writes; every one-byte reference
    // names the string at object 1.
    p.add(container(0xA, std::vector<uint64_t>(200000, 1)));
    p.add(ascii(std::string(100000, 's')));
    EXPECT_EQ(parseFail(p.build()), kDamagedBinary);
}

TEST(PlistBinary, CyclesFail) {
    // Each file leads back to an object that is still being read, and the reader must fail instead
    // of recursing without end.
    struct Case {
        const char* name;
        std::vector<Bytes> objects;
    } cases[] = {
        {"array holding itself", {container(0xA, {0})}},
        {"array holding itself many times", {container(0xA, std::vector<uint64_t>(200, 0))}},
        {"two arrays holding each other", {container(0xA, {1}), container(0xA, {0})}},
        {"dict whose value is the dict", {container(0xD, {1, 0}), ascii("self")}},
        {"set holding itself deep down", {container(0xC, {1}), container(0xA, {2}), container(0xD, {3, 0}), ascii("k")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinPlist p;
        // top stays 0, so object 0 is the root in every case.
        p.objects = c.objects;
        EXPECT_EQ(parseFail(p.build()), kDamagedBinary);
    }
}

TEST(PlistBinary, SharedSubtreeThatIsNoCycleReads) {
    // The same dictionary twice in one array is sharing, not a cycle.
    BinPlist p;
    // Both slots refer to dictionary 1: a repeated reference that never leads back to itself.
    p.add(container(0xA, {1, 1}));
    p.add(container(0xD, {2, 3}));
    p.add(ascii("k"));
    p.add({0x10, 9});
    PlistValue v = parseOk(p.build());
    ASSERT_EQ(v.arr.size(), 2u);
    // The second slot holds the shared dictionary in full.
    EXPECT_EQ(v.arr[1].get("k")->i, 9);
}

// ---------------------------------------------------------------------------------------
// XML.

TEST(PlistXml, DeclarationsCommentsAttributesAndSpaces) {
    // Covers what the reader skips or accepts: declaration, DOCTYPE, comments anywhere,
    // attributes, and self-closing tags with a space or tab. It also covers an empty key, spaces
    // kept inside keys and strings, and anything after </plist>.
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
        "<!-- a comment with <tags> inside -->\n"
        "<plist version=\"1.0\">\n"
        "<!-- before the top value -->\n"
        "<dict>\n"
        "  <key>a</key> <!-- between --> <string attr=\"x\">one</string>\n"
        "  <key>empty</key><dict />\n"
        "  <key>list</key><array/>\n"
        "  <key/><true/>\n"
        "  <key>t</key><true />\n"
        "  <key>s</key><string/>\n"
        "  <key>d</key><data\t/>\n"
        "  <key> spaced </key><string> kept </string>\n"
        "  <key>markup</key><string>a<b>c</b></string>\n"
        "</dict>\n"
        "</plist>\n"
        "anything after is not examined <<<";
    PlistValue v = parseOk(bytesOf(doc));
    ASSERT_EQ(v.type, PlistValue::Dict);
    EXPECT_EQ(v.str("a"), "one");
    EXPECT_EQ(v.get("empty")->type, PlistValue::Dict);
    EXPECT_EQ(v.get("list")->type, PlistValue::Array);
    // The <key/> pair stores its value under the empty key.
    EXPECT_TRUE(v.boolean("", false));
    EXPECT_TRUE(v.boolean("t", false));
    EXPECT_EQ(v.get("s")->type, PlistValue::String);
    EXPECT_EQ(v.get("d")->type, PlistValue::Data);
    EXPECT_EQ(v.str(" spaced "), " kept ");
    EXPECT_EQ(v.str("markup"), "a<b>c</b>");  // markup inside text is text
}

TEST(PlistXml, Entities) {
    // The five named XML entities and numeric references are decoded. Unknown names, a lone '&'
    // and malformed references stay as written. Digits stop at the first non-digit, so &#12ab;
    // gives code point 12, and values past Unicode give U+FFFD.
    struct Case {
        const char* written;
        const char* read;
    } cases[] = {
        {"&#x41;", "A"},
        {"&#65;", "A"},
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&amp;lt;", "&lt;"},
        {"&copy;", "&copy;"},
        {"a & b", "a & b"},
        {"a & b; c", "a & b; c"},
        {"&;", "&;"},
        {"&#;", "&#;"},
        {"&#x1F423;", "\xF0\x9F\x90\xA3"},
        {"&#xe9;&#233;", "\xC3\xA9\xC3\xA9"},
        {"&#12ab;", "\x0C"},
        {"&#99999999999999999999;", "\xEF\xBF\xBD"},
        {"&#x110000;", "\xEF\xBF\xBD"},
        {"tail &", "tail &"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Each case is read as the top-level string value.
        PlistValue v = parseXml(std::string("<string>") + c.written + "</string>");
        EXPECT_EQ(v.s, c.read);
    }
    // A character reference with no digits gives code point 0.
    EXPECT_EQ(parseXml("<string>&#x;</string>").s, std::string(1, '\0'));
}

TEST(PlistXml, ManyAmpersandsWithoutSemicolonStayLinear) {
    // Each ampersand would search the rest of the text for a semicolon.
    std::string text(2 << 20, '&');
    // 2 << 20 is 2 MiB of '&', all kept as written; the test finishes in reasonable time only if
    // the reader stays linear.
    PlistValue v = parseXml("<string>" + text + "</string>");
    EXPECT_EQ(v.s.size(), text.size());
}

TEST(PlistXml, NumbersDatesAndData) {
    // Integers skip surrounding whitespace and accept a sign. They stop at the first non-digit,
    // read no digits as 0, and clamp out-of-range text to INT64_MAX or INT64_MIN.
    struct IntCase {
        const char* text;
        int64_t value;
    } ints[] = {
        {"42", 42},           {" \n\t-17 \r\n", -17},     {"+5", 5},
        {"12abc", 12},        {"abc", 0},                 {"", 0},
        {"9223372036854775807", INT64_MAX},               {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},              {"-99999999999999999999999", INT64_MIN},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        PlistValue v = parseXml(std::string("<integer>") + c.text + "</integer>");
        EXPECT_EQ(v.type, PlistValue::Int);
        EXPECT_EQ(v.i, c.value);
    }
    // Reals likewise accept whitespace, signs, exponents and a bare leading point, and give 0 when
    // nothing parses.
    struct RealCase {
        const char* text;
        double value;
    } reals[] = {{"1.5", 1.5}, {" 2.5e3 ", 2500.0}, {"+0.25", 0.25}, {"-3", -3.0}, {"x", 0.0}, {".5", 0.5}};
    for (const auto& c : reals) {
        SCOPED_TRACE(c.text);
        PlistValue v = parseXml(std::string("<real>") + c.text + "</real>");
        EXPECT_EQ(v.type, PlistValue::Real);
        EXPECT_EQ(v.r, c.value);
    }
    // XML date text is kept exactly as written, leading space included; only the binary form
    // stores seconds.
    PlistValue date = parseXml("<date> 2010-07-04T12:30:15Z</date>");
    EXPECT_EQ(date.type, PlistValue::Date);
    EXPECT_EQ(date.s, " 2010-07-04T12:30:15Z");

    // Base64 whitespace between groups is skipped. In the next case the '-' is skipped as well,
    // and the last two characters give one more byte.
    PlistValue data = parseXml("<data>\n\tT3J2\n YW50YQ==\n</data>");
    EXPECT_EQ(data.type, PlistValue::Data);
    EXPECT_EQ(data.s, "Orvanta");
    EXPECT_EQ(parseXml("<data>QUJD-RA</data>").s, "ABCD");  // leftover bits dropped
}

TEST(PlistXml, Failures) {
    // Without a <plist> element the error is "not a property list". Once one is found, every
    // structural fault is "damaged XML": an empty or unclosed plist, content in <true>, empty
    // numbers or dates, and unknown elements. So are keys outside a dictionary or without a value,
    // values without a key, unterminated comments or tags, and mismatched end tags.
    struct Case {
        const char* name;
        std::string doc;
        const char* error;
    } cases[] = {
        {"no plist tag", "<dict></dict>", kNotPlist},
        {"plain text", "hello", kNotPlist},
        {"plist tag never closes", "<plist version=\"1.0\"", kDamagedXml},
        {"empty property list", "<plist></plist>", kDamagedXml},
        {"nothing after the plist tag", "<plist>", kDamagedXml},
        {"true with content", "<plist><true></true></plist>", kDamagedXml},
        {"integer empty", "<plist><integer/></plist>", kDamagedXml},
        {"real empty", "<plist><real/></plist>", kDamagedXml},
        {"date empty", "<plist><date/></plist>", kDamagedXml},
        {"unknown element", "<plist><number>1</number></plist>", kDamagedXml},
        {"key outside a dictionary", "<plist><array><key>a</key></array></plist>", kDamagedXml},
        {"key as the top value", "<plist><key>a</key></plist>", kDamagedXml},
        {"value without key", "<plist><dict><string>a</string></dict></plist>", kDamagedXml},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", kDamagedXml},
        {"unclosed string", "<plist><string>abc</plist>", kDamagedXml},
        {"unclosed array", "<plist><array><true/>", kDamagedXml},
        {"unclosed dict", "<plist><dict><key>a</key><true/>", kDamagedXml},
        {"unterminated comment", "<plist><!-- <true/>", kDamagedXml},
        {"unterminated tag", "<plist><true/", kDamagedXml},
        {"wrong end tag in array", "<plist><array></dict></plist>", kDamagedXml},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFail(bytesOf(c.doc)), c.error);
    }
}

TEST(PlistXml, NestingLimitWithDictionaries) {
    // Builds `levels` dictionaries, each holding the next under key "k", with true at the bottom.
    auto nested = [](int levels) {
        std::string open, close;
        for (int k = 0; k < levels; ++k) {
            open += "<dict><key>k</key>";
            close += "</dict>";
        }
        return "<plist>" + open + "<true/>" + close + "</plist>";
    };
    // The top dict plus 63 below holds the true at depth 64.
    parseOk(bytesOf(nested(64)));
    EXPECT_EQ(parseFail(bytesOf(nested(65))), kDamagedXml);
    // Far deeper input fails without exhausting the stack.
    EXPECT_EQ(parseFail(bytesOf(nested(100000))), kDamagedXml);
}

// ---------------------------------------------------------------------------------------
// Lookups and the parse contract.

TEST(PlistValue, Lookups) {
    // Holds values of several kinds for boolean() and str(); Dup and Kind appear twice to show
    // duplicate keys are kept and lookups take the first.
    PlistValue v = parseXml(
        "<dict>"
        "<key>IsEncrypted</key><string>yes</string>"
        "<key>Upper</key><string>YES</string>"
        "<key>One</key><string>1</string>"
        "<key>TrueWord</key><string>true</string>"
        "<key>Int0</key><integer>0</integer>"
        "<key>Int7</key><integer>7</integer>"
        "<key>Real</key><real>1</real>"
        "<key>Flag</key><false/>"
        "<key>Dup</key><string>first</string>"
        "<key>Dup</key><string>second</string>"
        "<key>Kind</key><integer>3</integer>"
        "<key>Kind</key><string>late</string>"
        "<key>Sub</key><dict><key>x</key><string>y</string></dict>"
        "</dict>");
    // "YES", "1" and "true" read as true, and integers are true when nonzero. A real, a dictionary
    // or a missing key gives the default.
    struct BoolCase {
        const char* key;
        bool def;
        bool expected;
    } bools[] = {
        {"IsEncrypted", true, false}, {"Upper", false, true}, {"One", false, true}, {"TrueWord", false, true},
        {"Int0", true, false},        {"Int7", false, true},  {"Real", true, true}, {"Real", false, false},
        {"Flag", true, false},        {"Missing", true, true}, {"Missing", false, false},
        {"Sub", true, true},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(std::string(c.key) + (c.def ? " default true" : " default false"));
        EXPECT_EQ(v.boolean(c.key, c.def), c.expected);
    }
    ASSERT_EQ(v.dict.size(), 13u);  // duplicates kept
    EXPECT_EQ(v.str("Dup"), "first");
    EXPECT_EQ(v.str("Kind"), "");  // the first pair is no string
    EXPECT_EQ(v.str("Missing"), "");
    EXPECT_EQ(v.get("Sub")->str("x"), "y");
    EXPECT_EQ(v.get("Sub")->get("x")->get("anything"), nullptr);  // not a dict
    EXPECT_EQ(v.get("Missing"), nullptr);
}

TEST(PlistValue, ParseWithoutErrorStringAndResetOnFailure) {
    // v starts as an Int so the successful parse is seen to replace it with the dictionary.
    PlistValue v = PlistValue::makeInt(3);
    EXPECT_TRUE(ov::parsePlist(fixture("info.xml"), v));
    EXPECT_EQ(v.type, PlistValue::Dict);
    EXPECT_FALSE(ov::parsePlist(bytesOf("<plist><dict><key>a</key>"), v));
    EXPECT_EQ(v.type, PlistValue::Null);
    EXPECT_TRUE(v.dict.empty());
    // A null pointer with length 0 fails without reading anything.
    EXPECT_FALSE(ov::parsePlist(nullptr, 0, v));
    // isBinaryPlist needs the whole eight-byte header, and another final character fails.
    EXPECT_TRUE(ov::isBinaryPlist("bplist00", 8));
    EXPECT_FALSE(ov::isBinaryPlist("bplist0", 7));
    EXPECT_FALSE(ov::isBinaryPlist("bplist01", 8));
}

TEST(PlistWriter, RoundTripsThroughTheReader) {
    // Each fixture is parsed, written back in binary form and parsed again, and the two trees must
    // be equal.
    for (const char* name : {"kinds.bplist", "info.bplist", "nest64.bplist"}) {
        SCOPED_TRACE(name);
        PlistValue first = parseOk(fixture(name));
        PlistValue second = parseOk(ov::writeBinaryPlist(first));
        std::string where;
        EXPECT_TRUE(sameTree(first, second, where)) << where;
    }
    // Enough objects for 2-byte references, as many as the reader builds.
    PlistValue big;
    big.type = PlistValue::Array;
    // Multiplying by 1000003 makes every value distinct and spreads them over several integer
    // widths.
    for (int k = 0; k < 60000; ++k) big.arr.push_back(PlistValue::makeInt(k * 1000003LL));
    // The first three bytes are what the reader produces for a lone surrogate, followed by a valid
    // 4-byte character; both must come back unchanged.
    big.arr.push_back(PlistValue::makeString("\xED\xA0\x80 lone surrogate, \xF0\x9F\x90\xA3"));
    PlistValue back = parseOk(ov::writeBinaryPlist(big));
    std::string where;
    EXPECT_TRUE(sameTree(big, back, where)) << where;
}

// A small file can describe millions of values; each costs a PlistValue, so
// both readers stop at 64 Ki values (keys included) and 8 MiB of text.
TEST(PlistLimits, BothFormatsBuildAtMost64KiValues) {
    for (const size_t extra : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(extra);
        // The top array plus its elements.
        const size_t elements = 64 * 1024 - 1 + extra;
        PlistValue wide;
        wide.type = PlistValue::Array;
        wide.arr.resize(elements, PlistValue::makeBool(true));
        std::string xml = "<plist><array>";
        for (size_t k = 0; k < elements; ++k) xml += "<true/>";
        xml += "</array></plist>";
        // The same tree goes in as binary from the writer and as XML text; a failure must report
        // that format's own damaged error.
        for (const Bytes& doc : {ov::writeBinaryPlist(wide), bytesOf(xml)}) {
            PlistValue v;
            std::string err;
            const bool ok = ov::parsePlist(doc, v, &err);
            EXPECT_EQ(ok, extra == 0) << err;
            if (extra == 0) EXPECT_EQ(v.arr.size(), elements);
            else EXPECT_EQ(err, ov::isBinaryPlist(doc.data(), doc.size()) ? kDamagedBinary : "damaged XML plist");
        }
    }
}

TEST(PlistLimits, SharedTrueReferencesFailFastAndSmall) {
    // One true object referred to by a million array slots: a file of 1 MB
    // that used to become a million PlistValues.
    BinPlist p;
    const uint32_t n = 1000000;
    // 0xAF, 0x12 mark an array whose count follows as a 4-byte integer. Each of the n one-byte
    // references then points at object 1, the single true.
    Bytes arr = {0xAF, 0x12, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    arr.insert(arr.end(), n, 1);
    p.add(arr);
    p.add({0x09});
    EXPECT_EQ(parseFail(p.build()), kDamagedBinary);
}

TEST(PlistLimits, TextBeyondEightMebibytesFails) {
    // 9 MiB of text is over the 8 MiB limit, while 1 MiB still reads.
    const std::string big(9u << 20, 'a');
    EXPECT_EQ(parseFail(bytesOf("<plist><string>" + big + "</string></plist>")), "damaged XML plist");
    PlistValue ok;
    EXPECT_TRUE(ov::parsePlist(bytesOf("<plist><string>" + std::string(1u << 20, 'a') + "</string></plist>"), ok));
}

}  // namespace

