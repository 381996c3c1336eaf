// The binary property-list writer: every value (and every dictionary key) becomes one
// object; nothing is shared.
#include <cstring>

#include "support/plist.h"

namespace ov {
namespace {

// Bytes needed for an unsigned number (1 to 8).
unsigned widthFor(uint64_t v) {
    // Starts at one byte and widens while any bits remain above the current width, so 0 gives 1
    // and 0x100 gives 2, since 0x100 >> 8 is nonzero and 0x100 >> 16 is zero.
    unsigned w = 1;
    while (w < 8 && (v >> (8 * w)) != 0) ++w;
    return w;
}

// Emits the low `width` bytes of v, most significant first, and drops any higher bytes; for
// example v = 0x1234 with width 2 gives 0x12 then 0x34.
void putBe(std::vector<uint8_t>& out, uint64_t v, unsigned width) {
    for (unsigned k = width; k-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// UTF-8 to UTF-16. Sequences that are not UTF-8 become U+FFFD; a surrogate encoded
// by itself (as the reader produces for a lone one) goes back as that unit.
std::vector<uint16_t> toUtf16(const std::string& s) {
    // The lead byte sets the sequence length and its payload bits, and each continuation byte then
    // adds six more bits.
    std::vector<uint16_t> out;
    size_t k = 0;
    while (k < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[k]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { cp = 0xFFFD; len = 0; }
        // A sequence is accepted only when its lead byte is recognised and every byte it claims
        // lies inside the string.
        bool ok = len > 0 && k + len <= s.size();
        for (size_t j = 1; ok && j < len; ++j) {
            unsigned char cc = static_cast<unsigned char>(s[k + j]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // On failure only one byte is consumed, so each following byte is judged on its own. A
        // truncated "\xE2\x82" at the end therefore gives two U+FFFD units, one for the lead byte
        // and one for the stray continuation byte.
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++k;
            continue;
        }
        k += len;
        // Code points above the BMP become a surrogate pair; for example U+1F600 leaves 0xF600
        // after the subtraction, which gives 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
    }
    return out;
}

// flatten() must run on the root before write(). The object list keeps pointers into the caller's
// value tree and its dictionary keys, so that tree must outlive write().
class BWriter {
public:
    // Numbers the objects: a value, then (for containers) its children; a dictionary's
    // keys before its values. Returns the index of `v`.
    uint64_t flatten(const PlistValue& v);
    std::vector<uint8_t> write();

private:
    // Exactly one of value and key is set. refs holds object numbers, and for a dictionary its
    // keys come before its values.
    struct Obj {
        const PlistValue* value = nullptr;
        const std::string* key = nullptr;  // a dictionary key written as a string
        std::vector<uint64_t> refs;
    };
    uint64_t addKey(const std::string& key);
    void marker(std::vector<uint8_t>& out, unsigned kind, uint64_t count) const;
    void string(std::vector<uint8_t>& out, const std::string& s) const;

    // An object's position in this list is its object number, and objects and offset-table entries
    // are written in this order.
    std::vector<Obj> objs_;
    // Set by write() from the highest object number and then used for every reference it writes.
    unsigned refWidth_ = 1;
};

// A key becomes a leaf string object with no references.
uint64_t BWriter::addKey(const std::string& key) {
    Obj o;
    o.key = &key;
    objs_.push_back(std::move(o));
    return objs_.size() - 1;
}

// The index is taken before recursing, so a parent numbers before its children. The refs are
// gathered in a local and stored afterwards because the recursion's push_back can reallocate
// objs_. For {a: 1, b: [2]} the numbers are: 0 dict, 1 key a, 2 key b, 3 the 1, 4 the array, 5 the
// 2.
uint64_t BWriter::flatten(const PlistValue& v) {
    const uint64_t index = objs_.size();
    Obj o;
    o.value = &v;
    objs_.push_back(std::move(o));
    std::vector<uint64_t> refs;
    if (v.type == PlistValue::Array) {
        for (const auto& child : v.arr) refs.push_back(flatten(child));
    } else if (v.type == PlistValue::Dict) {
        std::vector<uint64_t> values;
        for (const auto& kv : v.dict) refs.push_back(addKey(kv.first));
        for (const auto& kv : v.dict) values.push_back(flatten(kv.second));
        // The dictionary's refs are all key numbers followed by all value numbers, so write()
        // halves the count.
        refs.insert(refs.end(), values.begin(), values.end());
    }
    objs_[index].refs = std::move(refs);
    return index;
}

// A count below 15 fits in the marker's low nibble. Otherwise the nibble is 15 and an integer
// follows. For example, count 300 needs 2 bytes, giving the marker, then 0x11, then 0x01 0x2C.
void BWriter::marker(std::vector<uint8_t>& out, unsigned kind, uint64_t count) const {
    if (count < 15) {
        out.push_back(static_cast<uint8_t>((kind << 4) | count));
        return;
    }
    out.push_back(static_cast<uint8_t>((kind << 4) | 15));
    unsigned w = widthFor(count);
    // Rounds the byte width up to 1, 2, 4 or 8; for example a width of 3 becomes log 2, which is 4
    // bytes.
    unsigned log = w <= 1 ? 0 : w <= 2 ? 1 : w <= 4 ? 2 : 3;
    out.push_back(static_cast<uint8_t>(0x10 | log));
    putBe(out, count, 1u << log);
}

// All-ASCII text is written one byte per character. Other text is written as big-endian UTF-16,
// and its count is in units, not bytes.
void BWriter::string(std::vector<uint8_t>& out, const std::string& s) const {
    bool ascii = true;
    for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        marker(out, 0x5, s.size());
        out.insert(out.end(), s.begin(), s.end());
        return;
    }
    auto units = toUtf16(s);
    marker(out, 0x6, units.size());
    for (uint16_t u : units) putBe(out, u, 2);
}

std::vector<uint8_t> BWriter::write() {
    // The widest reference is the highest object number. 256 objects fit in 1 byte each, 257 need
    // 2, and an empty list still gets width 1.
    refWidth_ = widthFor(objs_.empty() ? 0 : objs_.size() - 1);
    std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint64_t> offsets;
    offsets.reserve(objs_.size());
    for (const Obj& o : objs_) {
        // Objects are written in index order, so offsets[i] is object i's start.
        offsets.push_back(out.size());
        if (o.key) {
            string(out, *o.key);
            continue;
        }
        const PlistValue& v = *o.value;
        uint64_t bits;
        switch (v.type) {
        case PlistValue::Null: out.push_back(0x00); break;
        case PlistValue::Bool: out.push_back(v.b ? 0x09 : 0x08); break;
        case PlistValue::Int: {
            // Negative integers are always written as 8 bytes of two's complement under marker
            // 0x13.
            if (v.i < 0) {
                out.push_back(0x13);
                putBe(out, static_cast<uint64_t>(v.i), 8);
                break;
            }
            // Nonnegative integers use the smallest power-of-two width; for example 70000 needs 3
            // bytes, so it is written as 4 bytes under marker 0x12.
            unsigned w = widthFor(static_cast<uint64_t>(v.i));
            unsigned log = w <= 1 ? 0 : w <= 2 ? 1 : w <= 4 ? 2 : 3;
            out.push_back(static_cast<uint8_t>(0x10 | log));
            putBe(out, static_cast<uint64_t>(v.i), 1u << log);
            break;
        }
        case PlistValue::Real:
        case PlistValue::Date:
            // Real and Date values both store the raw bit pattern of v.r, big-endian, and differ
            // only in their marker.
            out.push_back(v.type == PlistValue::Real ? 0x23 : 0x33);
            std::memcpy(&bits, &v.r, 8);
            putBe(out, bits, 8);
            break;
        case PlistValue::String: string(out, v.s); break;
        case PlistValue::Data:
            marker(out, 0x4, v.s.size());
            out.insert(out.end(), v.s.begin(), v.s.end());
            break;
        case PlistValue::Array:
        case PlistValue::Dict:
            marker(out, v.type == PlistValue::Array ? 0xA : 0xD,
                   v.type == PlistValue::Array ? o.refs.size() : o.refs.size() / 2);
            for (uint64_t r : o.refs) putBe(out, r, refWidth_);
            break;
        }
    }
    // The offset table starts right after the last object, so its position is larger than every
    // offset and its width can hold them all.
    const uint64_t table = out.size();
    const unsigned offWidth = widthFor(table);
    for (uint64_t off : offsets) putBe(out, off, offWidth);
    // The trailer is 32 bytes: six zero bytes, the offset width, the reference width, the object
    // count, the top object number and the table position.
    for (int k = 0; k < 6; ++k) out.push_back(0);
    out.push_back(static_cast<uint8_t>(offWidth));
    out.push_back(static_cast<uint8_t>(refWidth_));
    putBe(out, objs_.size(), 8);
    putBe(out, 0, 8);  // the top object comes first
    putBe(out, table, 8);
    return out;
}

}  // namespace

// A new writer per call, because objs_ is never cleared.
std::vector<uint8_t> writeBinaryPlist(const PlistValue& root) {
    BWriter w;
    w.flatten(root);
    return w.write();
}

}  // namespace ov
