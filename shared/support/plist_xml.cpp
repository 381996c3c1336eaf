// The XML property-list reader. Tolerant where real files differ (declarations,
// document types, comments, attributes, entity and base64 details), strict about the
// structure; every search moves forward through the text, so the work is linear,
// and what a document may build is bounded like the binary reader's.
#include <charconv>
#include <string_view>

#include "support/plist_readers.h"

namespace ov {
namespace {

constexpr int kMaxDepth = 64;  // containers nested 64 levels below the top value read; 65 fail

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class XReader {
public:
    explicit XReader(std::string_view doc) : doc_(doc) {}

    // Positions the reader after the "<plist ...>" start tag. 0 when there is none,
    // -1 when the tag never closes, 1 on success.
    int start();

    // Reads the next element's reduced tag (see reduce); false when none is left.
    bool next(std::string& tag);

    // Reads the element whose start tag `tag` was just read.
    bool value(const std::string& tag, PlistValue& out, int depth);

private:
    // The decoded text up to "</name>"; the reader continues after that end tag.
    bool text(const std::string& name, std::string& out);

    static std::string_view trim(std::string_view s);
    static std::string reduce(std::string_view raw);
    static std::string decode(std::string_view raw);
    static std::string base64(std::string_view text);
    static int64_t toInt(std::string_view s);
    static double toReal(std::string_view s);

    std::string_view doc_;
    size_t pos_ = 0;
    // What the document may still build (see kPlistMaxElements).
    uint64_t elementsLeft_ = kPlistMaxElements;
    uint64_t bytesLeft_ = kPlistMaxBytes;
};

int XReader::start() {
    size_t p = doc_.find("<plist");
    if (p == std::string_view::npos) return 0;
    size_t gt = doc_.find('>', p);
    if (gt == std::string_view::npos) return -1;
    pos_ = gt + 1;
    return 1;
}

bool XReader::next(std::string& tag) {
    for (;;) {
        size_t lt = doc_.find('<', pos_);
        if (lt == std::string_view::npos) return false;
        if (doc_.substr(lt, 4) == "<!--") {
            size_t end = doc_.find("-->", lt + 4);
            if (end == std::string_view::npos) return false;
            pos_ = end + 3;
            continue;
        }
        size_t gt = doc_.find('>', lt + 1);
        if (gt == std::string_view::npos) return false;
        pos_ = gt + 1;
        if (lt + 1 < doc_.size() && (doc_[lt + 1] == '?' || doc_[lt + 1] == '!')) continue;
        tag = reduce(doc_.substr(lt + 1, gt - lt - 1));
        return true;
    }
}

// Drops attributes: "dict /" and "dict/" both become "dict/", "plist version=..." "plist".
std::string XReader::reduce(std::string_view raw) {
    bool empty = !raw.empty() && raw.back() == '/';
    if (empty) raw.remove_suffix(1);
    size_t cut = 0;
    while (cut < raw.size() && !isSpace(raw[cut])) ++cut;
    std::string name(raw.substr(0, cut));
    if (empty) name += '/';
    return name;
}

std::string_view XReader::trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool XReader::text(const std::string& name, std::string& out) {
    std::string close = "</" + name + ">";
    size_t end = doc_.find(close, pos_);
    if (end == std::string_view::npos) return false;
    // Decoding never makes text longer, so the raw length bounds what is built.
    if (end - pos_ > bytesLeft_) return false;
    bytesLeft_ -= end - pos_;
    out = decode(doc_.substr(pos_, end - pos_));
    pos_ = end + close.size();
    return true;
}

std::string XReader::decode(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    bool semicolonsLeft = true;  // once none is found, none lies further on either
    size_t k = 0;
    while (k < raw.size()) {
        char c = raw[k];
        size_t semi = semicolonsLeft && c == '&' ? raw.find(';', k + 1) : std::string_view::npos;
        if (c != '&' || semi == std::string_view::npos) {
            if (c == '&') semicolonsLeft = false;
            out += c;
            ++k;
            continue;
        }
        std::string_view name = raw.substr(k + 1, semi - k - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            bool hex = name[1] == 'x';
            uint32_t cp = 0;
            for (size_t d = hex ? 2 : 1; d < name.size(); ++d) {
                char ch = name[d];
                int digit;
                if (ch >= '0' && ch <= '9') digit = ch - '0';
                else if (hex && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
                else if (hex && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
                else break;
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
                if (cp > 0x10FFFF) cp = 0x110000;  // saturate: no wrap back into range
            }
            appendUtf8(out, cp);
        } else {
            out.append(raw.substr(k, semi - k + 1));  // unknown: kept as written
        }
        k = semi + 1;
    }
    return out;
}

std::string XReader::base64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int have = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;  // spaces, line breaks and padding
        bits = (bits << 6) | static_cast<uint32_t>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            out += static_cast<char>((bits >> have) & 0xFF);
        }
    }
    return out;
}

// A signed decimal number as far as its digits go; no digits give 0, and a number
// beyond 64 bits gives the nearest limit.
int64_t XReader::toInt(std::string_view s) {
    bool neg = false;
    size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
    const uint64_t limit = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t v = 0;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
        unsigned digit = static_cast<unsigned>(s[k] - '0');
        if (v > (limit - digit) / 10) {
            v = limit;
            break;
        }
        v = v * 10 + digit;
    }
    if (!neg) return static_cast<int64_t>(v);
    return v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(v);
}

// Independent of the C locale (a decimal comma locale must not change the value).
double XReader::toReal(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() ? v : 0.0;
}

bool XReader::value(const std::string& tag, PlistValue& out, int depth) {
    if (depth > kMaxDepth || elementsLeft_ == 0) return false;
    --elementsLeft_;
    if (tag == "dict") {
        out.type = PlistValue::Dict;
        std::string t;
        for (;;) {
            if (!next(t)) return false;
            if (t == "/dict") return true;
            std::string key;
            if (t == "key") {
                if (!text("key", key)) return false;
            } else if (t != "key/") {
                return false;
            }
            PlistValue v;
            if (!next(t) || !value(t, v, depth + 1)) return false;
            out.dict.emplace_back(std::move(key), std::move(v));
        }
    }
    if (tag == "array") {
        out.type = PlistValue::Array;
        std::string t;
        for (;;) {
            if (!next(t)) return false;
            if (t == "/array") return true;
            PlistValue v;
            if (!value(t, v, depth + 1)) return false;
            out.arr.push_back(std::move(v));
        }
    }
    if (tag == "dict/") {
        out.type = PlistValue::Dict;
        return true;
    }
    if (tag == "array/") {
        out.type = PlistValue::Array;
        return true;
    }
    if (tag == "string/" || tag == "data/") {
        out.type = tag == "data/" ? PlistValue::Data : PlistValue::String;
        return true;
    }
    if (tag == "true/" || tag == "false/") {
        out.type = PlistValue::Bool;
        out.b = tag == "true/";
        return true;
    }
    std::string t;
    if (tag == "string") {
        if (!text(tag, out.s)) return false;
        out.type = PlistValue::String;
        return true;
    }
    if (tag == "date") {
        if (!text(tag, out.s)) return false;
        out.type = PlistValue::Date;
        return true;
    }
    if (tag == "data") {
        if (!text(tag, t)) return false;
        out.type = PlistValue::Data;
        out.s = base64(t);
        return true;
    }
    if (tag == "integer") {
        if (!text(tag, t)) return false;
        out.type = PlistValue::Int;
        out.i = toInt(trim(t));
        return true;
    }
    if (tag == "real") {
        if (!text(tag, t)) return false;
        out.type = PlistValue::Real;
        out.r = toReal(trim(t));
        return true;
    }
    return false;
}

}  // namespace

bool parseXmlPlist(const char* data, size_t size, PlistValue& out, std::string* error) {
    XReader reader(std::string_view(data ? data : "", data ? size : 0));
    int started = reader.start();
    if (started == 0) {
        if (error) *error = "not a property list";
        return false;
    }
    std::string tag;
    if (started < 0 || !reader.next(tag) || !reader.value(tag, out, 0)) {
        if (error) *error = "damaged XML plist";
        return false;
    }
    return true;
}

}  // namespace ov
