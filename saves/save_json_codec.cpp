// The schema walk of the save's JSON export: exact floats (readable value plus
// bit pattern), strict import that names the first bad field by its path.
#include "saves/save_json_codec.h"
#include "saves/save_store.h"
#include "saves/save_words.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ov::save_json {

namespace {

using Json = nlohmann::ordered_json;
using namespace save_words;

// Every export carries this note as its note field; the import never reads it.
const char* const kNote =
    "Orvanta orvanta102.dat (676 bytes). Floats: \"bits\" is the exact IEEE-754 pattern, \"value\" is "
    "readable; edit \"value\" to change one. Import with the launcher.";

// memcpy takes over the bit pattern as it is, NaN payloads included, without reading one type
// through a pointer to the other.
float bitsToFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Always ten characters, "0x" and eight lowercase digits; for example 42 gives "0x0000002a".
std::string hexBits(uint32_t bits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(bits));
    return buf;
}

// The readable value: the shortest "%.*g" text that reads back to the same
// float, kept as the double it parses to, so 0.1f shows as 0.1.
Json floatJson(uint32_t bits) {
    const float f = bitsToFloat(bits);
    Json out = Json::object();
    // Stays null for NaN and the infinities, which a JSON number can't hold; "bits" still carries
    // them.
    out["value"] = nullptr;
    if (std::isfinite(f)) {
        // Nine significant digits always bring a float back exactly, so a finite value is always
        // set. Example: for 0.1f, p = 1 gives "0.1", which reads back as the same float, so 0.1 is
        // kept.
        for (int p = 1; p <= 9; ++p) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(f));
            const double d = std::strtod(buf, nullptr);
            // == finds 0 and -0 equal, so the sign test keeps -0.0f from showing as 0.
            if (toFloat(d) == f && std::signbit(toFloat(d)) == std::signbit(f)) {
                out["value"] = d;
                break;
            }
        }
    }
    out["bits"] = hexBits(bits);
    return out;
}

// One walk over the schema, writing (export) or reading (import).
struct Codec {
    // True for export (words to JSON), false for import (JSON to words); each helper below
    // branches on it.
    bool writing;
    // The image being read from or written to, indexed by word; it is owned by the caller.
    std::vector<uint8_t>& words;
    // Empty while the import is fine; it holds only the first problem.
    std::string error;
    // Enclosing field names, pushed and popped around each section so that messages name a full
    // path.
    std::vector<std::string> stack;

    // Later problems are dropped, but the walk goes on, so the message names the first bad field
    // in walk order.
    void fail(const std::string& problem) {
        if (error.empty()) error = problem;
    }

    // Example: stack {"meteo", "meteo[2]"} and name "pos" give "meteo.meteo[2].pos".
    std::string path(const std::string& name) const {
        std::string p;
        for (const std::string& s : stack) p += s + ".";
        return p + name;
    }

    const Json* find(const Json& obj, const std::string& name) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            fail("missing field " + path(name));
            return nullptr;
        }
        return &*it;
    }

    // Writing: a new empty member object. Reading: the member when it is an object.
    Json* child(Json& obj, const std::string& name) {
        if (writing) {
            obj[name] = Json::object();
            return &obj[name];
        }
        auto it = obj.find(name);
        if (it == obj.end() || !it->is_object()) {
            fail("missing object " + path(name));
            return nullptr;
        }
        return &*it;
    }

    // Unsigned fields take up to 4294967295 and signed fields up to 2147483647; both take values
    // down to the int32 minimum, so -1 in an unsigned field is stored as 0xFFFFFFFF.
    void intValue(const Json& v, const std::string& name, size_t word, bool isUnsigned) {
        if (!v.is_number_integer()) {
            fail(path(name) + " must be a whole number");
            return;
        }
        const int64_t lo = std::numeric_limits<int32_t>::min();
        const int64_t hi = isUnsigned ? int64_t(std::numeric_limits<uint32_t>::max())
                                      : int64_t(std::numeric_limits<int32_t>::max());
        bool inRange = false;
        int64_t value = 0;
        // nlohmann keeps non-negative integers as unsigned, so this branch handles every positive
        // value, including those above the int64 maximum; for example 4294967296 is above hi and
        // fails.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            inRange = u <= uint64_t(hi);
            value = inRange ? int64_t(u) : 0;
        } else {
            value = v.get<int64_t>();
            inRange = value >= lo && value <= hi;
        }
        if (!inRange) {
            fail(path(name) + " is out of range");
            return;
        }
        // The conversion goes through uint64 as two's complement: -5 becomes 0xFFFFFFFB.
        setU32(words, word, static_cast<uint32_t>(static_cast<uint64_t>(value)));
    }

    // Three forms are accepted: a plain number, a bare hex pattern string, or the exported object
    // holding "value" and/or "bits".
    void floatValue(const Json& v, const std::string& name, size_t word) {
        if (v.is_number()) {
            // Goes through toFloat, so a number too large for a float, such as 1e39, is stored as
            // infinity, not refused.
            setF32(words, word, toFloat(v.get<double>()));
        } else if (v.is_string()) {
            uint32_t bits = 0;
            if (parseBits(v.get_ref<const std::string&>(), bits))
                setU32(words, word, bits);
            else
                fail(path(name) + ": bad bit pattern");
        } else if (v.is_object()) {
            auto b = v.find("bits");
            const bool hasBits = b != v.end();
            uint32_t bits = 0;
            // A "bits" that is present but no valid pattern fails, even when "value" is fine.
            if (hasBits && !(b->is_string() && parseBits(b->get_ref<const std::string&>(), bits))) {
                fail(path(name) + ".bits is not a hex bit pattern");
                return;
            }
            // A null value, as exported for NaN and the infinities, is not a number, so the
            // pattern from "bits" is written instead.
            auto val = v.find("value");
            if (val != v.end() && val->is_number()) {
                const float edited = toFloat(val->get<double>());
                // An unchanged value keeps the exact pattern (the sign of a zero, a payload).
                if (hasBits && edited == bitsToFloat(bits))
                    setU32(words, word, bits);
                else
                    setF32(words, word, edited);
            } else if (hasBits) {
                setU32(words, word, bits);
            } else {
                fail(path(name) + " needs \"value\" or \"bits\"");
            }
        } else {
            fail(path(name) + " must be a number");
        }
    }

    // Export writes the word read as signed or unsigned; import looks the field up, and a missing
    // field only records the problem.
    void i(Json& obj, const std::string& name, size_t word, bool isUnsigned) {
        if (writing) {
            if (isUnsigned)
                obj[name] = u32(words, word);
            else
                obj[name] = i32(words, word);
            return;
        }
        if (const Json* v = find(obj, name)) intValue(*v, name, word, isUnsigned);
    }

    void f(Json& obj, const std::string& name, size_t word) {
        if (writing) {
            obj[name] = floatJson(u32(words, word));
            return;
        }
        if (const Json* v = find(obj, name)) floatValue(*v, name, word);
    }

    // The elements are always signed; n consecutive words starting at word.
    void iarr(Json& obj, const std::string& name, size_t word, size_t n) {
        if (writing) {
            Json a = Json::array();
            for (size_t k = 0; k < n; ++k) a.push_back(i32(words, word + k));
            obj[name] = std::move(a);
            return;
        }
        const Json* v = find(obj, name);
        if (!v) return;
        if (!v->is_array() || v->size() != n) {
            fail(path(name) + " must be a list of " + std::to_string(n) + " numbers");
            return;
        }
        // A bad element records its problem, but the remaining elements are still read.
        for (size_t k = 0; k < n; ++k) intValue((*v)[k], name, word + k, false);
    }

    void farr(Json& obj, const std::string& name, size_t word, size_t n) {
        if (writing) {
            Json a = Json::array();
            for (size_t k = 0; k < n; ++k) a.push_back(floatJson(u32(words, word + k)));
            obj[name] = std::move(a);
            return;
        }
        const Json* v = find(obj, name);
        if (!v) return;
        if (!v->is_array() || v->size() != n) {
            fail(path(name) + " must be a list of " + std::to_string(n) + " numbers");
            return;
        }
        for (size_t k = 0; k < n; ++k) floatValue((*v)[k], name, word + k);
    }

    // The words are row-major: element (r, c) is word + r*cols + c; for rotMtx (2 by 16), row 1
    // column 3 is word + 19.
    void fmat(Json& obj, const std::string& name, size_t word, size_t rows, size_t cols) {
        if (writing) {
            Json m = Json::array();
            for (size_t r = 0; r < rows; ++r) {
                Json row = Json::array();
                for (size_t c = 0; c < cols; ++c) row.push_back(floatJson(u32(words, word + r * cols + c)));
                m.push_back(std::move(row));
            }
            obj[name] = std::move(m);
            return;
        }
        const Json* v = find(obj, name);
        if (!v) return;
        if (!v->is_array() || v->size() != rows) {
            fail(path(name) + " must have " + std::to_string(rows) + " rows");
            return;
        }
        for (size_t r = 0; r < rows; ++r) {
            const Json& row = (*v)[r];
            if (!row.is_array() || row.size() != cols) {
                fail(path(name) + " rows must have " + std::to_string(cols) + " numbers");
                return;
            }
            for (size_t c = 0; c < cols; ++c) floatValue(row[c], name, word + r * cols + c);
        }
    }

    // Meteor k begins at kMeteoFirst + kMeteorWords*k, and its fields take offsets 0 to 13 from
    // there.
    void meteor(Json& m, size_t k) {
        const size_t b = kMeteoFirst + kMeteorWords * k;
        stack.push_back("meteo[" + std::to_string(k) + "]");
        i(m, "stat", b, true);
        i(m, "type", b + 1, true);
        f(m, "dist", b + 2);
        f(m, "spd", b + 3);
        farr(m, "pos", b + 4, 3);
        farr(m, "axis", b + 7, 3);
        farr(m, "rot", b + 10, 3);
        f(m, "size", b + 13);
        stack.pop_back();
    }

    void meteors(Json& field) {
        if (writing) {
            Json list = Json::array();
            for (size_t k = 0; k < kMeteors; ++k) {
                Json m = Json::object();
                meteor(m, k);
                list.push_back(std::move(m));
            }
            field["meteo"] = std::move(list);
            return;
        }
        auto it = field.find("meteo");
        // The list's size is checked before any element is read, so a list of the wrong length
        // writes no meteor word.
        if (it == field.end() || !it->is_array() || it->size() != kMeteors) {
            fail("meteo.meteo must be a list of 8 objects");
            return;
        }
        for (size_t k = 0; k < kMeteors; ++k) {
            Json& m = (*it)[k];
            if (!m.is_object()) {
                fail("meteo.meteo[" + std::to_string(k) + "] must be an object");
                return;
            }
            meteor(m, k);
        }
    }
};

// The order of calls sets the key order of the export (ordered_json keeps insertion order) and the
// order of the checks on import. A missing "core" or "meteo" records a problem, and that section's
// words stay zero.
void walk(Codec& c, Json& root) {
    c.i(root, "score", kScore, false);
    c.iarr(root, "hiscore", kHiscore, 5);
    c.i(root, "iscontinue", kContinue, false);
    if (Json* core = c.child(root, "core")) {
        c.stack.push_back("core");
        c.i(*core, "stat", kCore, true);
        c.farr(*core, "axis", kCoreAxis, 3);
        c.fmat(*core, "rot", kCoreRot, 2, 2);
        c.fmat(*core, "rotMtx", kCoreRotMtx, 2, 16);
        c.f(*core, "life", kCoreLife);
        c.i(*core, "level", kCoreLevel, false);
        c.i(*core, "score", kCoreScore, false);
        c.i(*core, "count", kCoreCount, false);
        c.i(*core, "miss", kCoreMiss, false);
        c.stack.pop_back();
    }
    if (Json* meteo = c.child(root, "meteo")) {
        c.stack.push_back("meteo");
        c.i(*meteo, "count", kMeteo, false);
        c.f(*meteo, "radian", kMeteoRadian);
        c.i(*meteo, "launch", kMeteoLaunch, false);
        c.meteors(*meteo);
        c.stack.pop_back();
    }
    c.i(root, "hiyoko", kHiyoko, false);
    c.f(root, "camz", kCamz);
}

// Copies a string literal starting at s[i] == '"'; returns the index after it.
size_t copyLiteral(const std::string& s, size_t i, std::string& out) {
    // A backslash and the character after it are copied as a pair, so an escaped quote doesn't end
    // the literal; an unterminated literal runs to the end of the text.
    out += s[i++];
    while (i < s.size()) {
        const char c = s[i++];
        out += c;
        if (c == '\\' && i < s.size()) {
            out += s[i++];
        } else if (c == '"') {
            break;
        }
    }
    return i;
}

// Index of the first bracket at or after `from` outside string literals, or npos.
size_t nextBracket(const std::string& s, size_t from) {
    // A literal is copied only to be skipped; scratch is thrown away.
    std::string scratch;
    size_t i = from;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            scratch.clear();
            i = copyLiteral(s, i, scratch);
        } else if (c == '[' || c == ']' || c == '{' || c == '}') {
            return i;
        } else {
            ++i;
        }
    }
    return std::string::npos;
}

// Each line break and the spaces after it become one space, none at the start, and trailing spaces
// are cut. Example: "\n  1,\n  2\n " gives "1, 2".
std::string rewriteInner(const std::string& s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            i = copyLiteral(s, i, out);
        } else if (c == '\n') {
            ++i;
            while (i < s.size() && s[i] == ' ') ++i;
            if (!out.empty()) out += ' ';
        } else {
            out += c;
            ++i;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Bounds on the shape of a text taken for an export. An export has 367
// members in all, at most 11 in one object, nested 6 deep; these leave room
// for hand edits and keep the parse linear (the ordered objects look a new
// member up among the ones before it) and its memory small.
constexpr size_t kMaxMembers = 4096;
// The per-object bound keeps the lookup of a new key among the keys before it short.
constexpr size_t kMaxMembersPerObject = 256;
constexpr int kMaxNesting = 16;

enum class Shape {
    Valid,        // JSON within the bounds
    Damaged,      // not JSON
    TooMany,      // more members than an export could hold
    TooDeep,      // nested deeper than an export could be
};

// Walks the text once without building anything and stops at the first
// syntax error or the first member or level beyond the bounds.
class ShapeCheck final : public nlohmann::json_sax<Json> {
public:
    Shape shape = Shape::Valid;
    bool rootIsObject = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Objects and arrays share one depth count; members_ holds one member count per open object.
    bool start_object(std::size_t) override {
        // True only when the outermost value is an object; a top-level array or scalar leaves it
        // false.
        if (depth_ == 0) rootIsObject = true;
        members_.push_back(0);
        return enter();
    }
    bool key(string_t&) override {
        // total_ counts over the whole text; for example the 257th key of a single object fails
        // even if the total is small.
        if (++total_ > kMaxMembers || ++members_.back() > kMaxMembersPerObject) {
            shape = Shape::TooMany;
            return false;
        }
        return true;
    }
    bool end_object() override {
        members_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        shape = Shape::Damaged;
        return false;
    }

private:
    bool enter() {
        if (++depth_ > kMaxNesting) {
            shape = Shape::TooDeep;
            return false;
        }
        return true;
    }
    int depth_ = 0;
    size_t total_ = 0;
    std::vector<size_t> members_;
};

// The verdict is in the returned shape and rootIsObject; nothing is built.
ShapeCheck checkShape(const std::vector<uint8_t>& file) {
    ShapeCheck check;
    Json::sax_parse(file.begin(), file.end(), &check);
    return check;
}

// A text file saved as UTF-16 (what an editor's "Unicode" writes): a byte-order
// mark, or a first character that is '{' or '[' with a zero byte beside it.
bool looksUtf16(const std::vector<uint8_t>& file) {
    if (file.size() < 2) return false;
    if ((file[0] == 0xFF && file[1] == 0xFE) || (file[0] == 0xFE && file[1] == 0xFF)) return true;
    // Leading whitespace is read one byte pair at a time: "{\0" is taken as little-endian and
    // "\0{" as big-endian, while plain ASCII such as "ab" fails on its first pair.
    for (size_t k = 0; k + 1 < file.size(); k += 2) {
        const bool littleEndian = file[k + 1] == 0;
        const uint8_t c = littleEndian ? file[k] : file[k + 1];
        if ((littleEndian ? file[k + 1] : file[k]) != 0) return false;
        if (c == '{' || c == '[') return true;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return false;
}

const char* const kUtf16Sentence =
    "This file is not a Orvanta save export in UTF-8 JSON: it is saved as UTF-16 (\"Unicode\" in some "
    "editors). Save it again as UTF-8 and import it.";
const char* const kNoObjectSentence =
    "This file is not a Orvanta save export in UTF-8 JSON: it is JSON, but not one object ({ ... }) at the top.";

std::string shapeSentence(Shape shape) {
    if (shape == Shape::TooDeep)
        return "This .json file is not a Orvanta save export: it nests more than " + std::to_string(kMaxNesting) +
               " levels deep (an export nests 6).";
    return "This .json file is not a Orvanta save export: it has more than " + std::to_string(kMaxMembers) +
           " fields, or more than " + std::to_string(kMaxMembersPerObject) +
           " in one object (an export has about 370, at most 11 in one object).";
}

// JSON whitespace and the three bytes of the UTF-8 byte order mark; each byte is skipped on its
// own, in any order, among the leading bytes.
bool isSkipped(uint8_t b) {
    return b == 0x09 || b == 0x0A || b == 0x0D || b == 0x20 || b == 0xEF || b == 0xBB || b == 0xBF;
}

std::string sizeSentence(size_t size) {
    return "This file has " + std::to_string(size) + " bytes; a Orvanta save (orvanta102.dat) has exactly 676.";
}

}  // namespace

float toFloat(double d) {
    // Halfway between FLT_MAX and 2^128: from here on round-to-nearest gives infinity.
    constexpr double kOverflow = 3.4028235677973366e38;
    // Any NaN becomes the float quiet NaN; its payload is not kept.
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    // Example: 1e39 gives +infinity and -1e39 gives -infinity; smaller magnitudes go through the
    // cast.
    if (std::fabs(d) >= kOverflow) return d < 0 ? -std::numeric_limits<float>::infinity()
                                                : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

bool parseBits(const std::string& text, uint32_t& bits) {
    if (text.empty()) return false;
    // errno is reset first, since strtoull sets it only on failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 16);
    // Example: "0x0000002a" gives 42; "0x1zz" fails on the end test, and "100000000" fails because
    // it is above 0xFFFFFFFF.
    if (end != text.c_str() + text.size() || errno == ERANGE || v > 0xFFFFFFFFull) return false;
    bits = static_cast<uint32_t>(v);
    return true;
}

// A container is joined only when the first bracket after its opener is its own closer, so it
// holds no other container; outer brackets are copied one character at a time. Example: "[\n [\n
// 1,\n  2\n ]\n]" keeps the outer lines and gives "[1, 2]" inside.
std::string joinInnermost(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            i = copyLiteral(s, i, out);
            continue;
        }
        if (c == '[' || c == '{') {
            const size_t j = nextBracket(s, i + 1);
            const char closer = c == '[' ? ']' : '}';
            if (j != std::string::npos && s[j] == closer) {
                out += c;
                out += rewriteInner(s.substr(i + 1, j - i - 1));
                out += closer;
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

std::string exportText(const std::vector<uint8_t>& image) {
    // The copy is padded with zeros or cut to kSize, so the walk stays in bounds for an image of
    // any length; the summary is still taken from the image as given.
    std::vector<uint8_t> words = image;
    words.resize(kSize, 0);
    const SaveInfo info = SaveStore::parse(image);
    Json root = Json::object();
    root["format"] = "orvanta-save";
    root["formatVersion"] = 1;
    root["note"] = kNote;
    Json summary = Json::object();
    summary["valid"] = info.valid;
    summary["suspendedGame"] = info.suspended;
    summary["bestScore"] = info.highScores[0];
    root["summary"] = std::move(summary);
    Codec codec{true, words, {}, {}};
    walk(codec, root);
    // Indent one space, no escaping of non-ASCII characters, and invalid UTF-8 replaced instead of
    // throwing; the innermost lists are then joined onto single lines.
    return joinInnermost(root.dump(1, ' ', false, Json::error_handler_t::replace)) + "\n";
}

bool decodeFile(const std::vector<uint8_t>& file, std::vector<uint8_t>& image, std::string* error) {
    auto refuse = [&](const std::string& sentence) {
        if (error) *error = sentence;
        return false;
    };
    // k ends on the first significant byte, or at the end of a file holding only skipped bytes.
    size_t k = 0;
    while (k < file.size() && isSkipped(file[k])) ++k;
    // A raw save can hold any bytes, '{' or a UTF-16 mark among them (a last
    // score whose low byte is 123): a file of exactly a save's size that is
    // no export within the bounds is taken for one.
    const bool saveSized = file.size() == kSize;
    if (k < file.size() && file[k] == '{') {
        const ShapeCheck shape = checkShape(file);
        if (shape.shape == Shape::Valid) {
            // Within the bounds, so the ordered parse stays linear.
            Json root = Json::parse(file.begin(), file.end(), nullptr, false, false);
            auto format = root.find("format");
            if (format == root.end() || !format->is_string() ||
                format->get_ref<const std::string&>() != "orvanta-save")
                return refuse("This .json file is not a Orvanta save export (no \"format\": \"orvanta-save\").");
            // The walk fills fresh zero words, so a word that no field covers stays zero.
            std::vector<uint8_t> words(kSize, 0);
            Codec codec{false, words, {}, {}};
            walk(codec, root);
            if (!codec.error.empty()) return refuse("The save export is incomplete or damaged: " + codec.error + ".");
            image = std::move(words);
            return true;
        }
        // A save-sized file that fails the shape check falls through and is taken as a raw save.
        if (!saveSized) {
            if (shape.shape != Shape::Damaged) return refuse(shapeSentence(shape.shape));
            if (looksUtf16(file)) return refuse(kUtf16Sentence);
            return refuse("This .json file can't be read (it is not valid JSON).");
        }
    }
    // The UTF-16 test comes first, since such a text is no JSON to the shape check. Example: a
    // 700-byte binary file is Damaged and gets the size sentence naming 700.
    if (!saveSized) {
        if (looksUtf16(file)) return refuse(kUtf16Sentence);
        const ShapeCheck shape = checkShape(file);
        if (shape.shape == Shape::Valid && !shape.rootIsObject) return refuse(kNoObjectSentence);
        if (shape.shape == Shape::TooMany || shape.shape == Shape::TooDeep) return refuse(shapeSentence(shape.shape));
        return refuse(sizeSentence(file.size()));
    }
    // A raw image is taken as it is; the save rules are not checked here.
    image = file;
    return true;
}

}  // namespace ov::save_json
