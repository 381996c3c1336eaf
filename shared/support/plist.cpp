/*
 * Holds PlistValue's lookups and builders, the UTF-8 encoder both readers share, and parsePlist,
 * which picks the binary or XML reader by the "bplist00" prefix. Lookups scan the dictionary pairs
 * in file order, so among duplicate keys the first one wins. parsePlist clears `out`, parses into
 * a local tree and moves it across only on success, so a failing reader's partial tree never
 * reaches the caller.
 */
#include "support/plist.h"

#include <cstring>

#include "support/plist_readers.h"

namespace ov {

PlistValue::PlistValue() = default;
PlistValue::~PlistValue() = default;
PlistValue::PlistValue(const PlistValue&) = default;
PlistValue::PlistValue(PlistValue&&) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue&) = default;
PlistValue& PlistValue::operator=(PlistValue&&) noexcept = default;

const PlistValue* PlistValue::get(const std::string& key) const {
    if (type != Dict) return nullptr;
    for (const auto& kv : dict)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

std::string PlistValue::str(const std::string& key) const {
    const PlistValue* v = get(key);
    return v && v->type == String ? v->s : std::string();
}

bool PlistValue::boolean(const std::string& key, bool def) const {
    const PlistValue* v = get(key);
    if (!v) return def;
    switch (v->type) {
    case Bool: return v->b;
    case Int: return v->i != 0;
    // The comparison is byte for byte, so "yes", "True" or "TRUE" give false rather than `def`.
    case String: return v->s == "true" || v->s == "YES" || v->s == "1";
    // A Real, Date, Data, Array, Dict or Null value gives `def` even though the key exists.
    default: return def;
    }
}

PlistValue PlistValue::makeString(std::string text) {
    PlistValue v;
    v.type = String;
    v.s = std::move(text);
    return v;
}

PlistValue PlistValue::makeBool(bool value) {
    PlistValue v;
    v.type = Bool;
    v.b = value;
    return v;
}

PlistValue PlistValue::makeInt(int64_t value) {
    PlistValue v;
    v.type = Int;
    v.i = value;
    return v;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isBinaryPlist(const void* data, size_t size) {
    // The size test comes first, so memcmp never reads beyond a short buffer, and null data gives
    // false.
    return size >= 8 && data && std::memcmp(data, "bplist00", 8) == 0;
}

bool parsePlist(const void* data, size_t size, PlistValue& out, std::string* error) {
    out = PlistValue();
    PlistValue tree;
    bool ok = isBinaryPlist(data, size)
                  ? parseBinaryPlist(static_cast<const unsigned char*>(data), size, tree, error)
                  : parseXmlPlist(static_cast<const char*>(data), size, tree, error);
    if (ok) out = std::move(tree);
    return ok;
}

bool parsePlist(const std::vector<uint8_t>& bytes, PlistValue& out, std::string* error) {
    return parsePlist(bytes.data(), bytes.size(), out, error);
}

}  // namespace ov
