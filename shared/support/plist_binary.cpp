// The binary property-list reader ("bplist00").
//
// Every count, offset and reference in the file is a claim: each is checked against
// the file's length before use, with arithmetic that cannot wrap. Objects may share
// children, so a small file can describe a tree of astronomical size (each level an
// array referring to the next level many times); the reader therefore keeps a budget
// of objects read and bytes copied, refuses to re-enter an
// object it is already inside (a cycle), and stops 64 levels below the top value.
#include <cstring>

#include "support/plist_readers.h"

namespace ov {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;
constexpr int kMaxDepth = 64;  // containers nested 64 levels below the top value read; 65 fail

// Work budget: every object read (keys included) counts against
// kPlistMaxElements and every byte of text or data copied against
// kPlistMaxBytes, whatever the file's size, so shared children cannot
// multiply a small file into a huge tree.
// A container's claimed size may be honoured up front only this far: every container
// on the current path reserves before its children can fail.
constexpr uint64_t kReserveCap = 1024;

class BReader {
public:
    BReader(const unsigned char* data, size_t size) : d_(data), n_(size) {}

    // Reads and checks the trailer; false for a bad one.
    bool trailer();
    uint64_t top() const { return top_; }

    // Reads object `k` at nesting depth `depth` into `out`.
    bool obj(uint64_t k, PlistValue& out, int depth);

private:
    // True when [pos, pos + len) lies inside the file.
    bool inside(uint64_t pos, uint64_t len) const { return pos <= n_ && len <= n_ - pos; }

    // Big-endian unsigned number of `width` bytes (1..16; wider numbers keep their
    // low 8 bytes). The caller has checked the range.
    uint64_t be(uint64_t pos, unsigned width) const {
        uint64_t v = 0;
        for (unsigned k = 0; k < width; ++k) v = (v << 8) | d_[pos + k];
        return v;
    }

    // The count of a data, string or container object: the low nibble, or for 15 the
    // integer object that follows the marker. Advances `pos` past it.
    bool count(unsigned low, uint64_t& pos, uint64_t& n) const;

    bool spendBytes(uint64_t n) {
        if (n > bytesLeft_) return false;
        bytesLeft_ -= n;
        return true;
    }

    bool utf16(uint64_t pos, uint64_t units, std::string& out);
    bool refs(uint64_t pos, uint64_t n, std::vector<PlistValue>& out, int depth);
    bool dict(uint64_t pos, uint64_t n, PlistValue& out, int depth);

    const unsigned char* d_;
    uint64_t n_;
    unsigned offWidth_ = 0;
    unsigned refWidth_ = 0;
    uint64_t objects_ = 0;
    uint64_t top_ = 0;
    uint64_t table_ = 0;
    uint64_t visitsLeft_ = 0;
    uint64_t bytesLeft_ = 0;
    std::vector<uint8_t> onPath_;  // containers currently being read, by object index
};

bool BReader::trailer() {
    const unsigned char* t = d_ + n_ - kTrailerSize;
    offWidth_ = t[6];
    refWidth_ = t[7];
    uint64_t pos = n_ - kTrailerSize;
    objects_ = be(pos + 8, 8);
    top_ = be(pos + 16, 8);
    table_ = be(pos + 24, 8);
    if (offWidth_ < 1 || offWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return false;
    if (objects_ == 0 || objects_ > n_) return false;
    if (table_ > n_ - kTrailerSize) return false;
    uint64_t tableBytes = n_ - kTrailerSize - table_;
    if (objects_ > tableBytes / offWidth_) return false;

    visitsLeft_ = kPlistMaxElements;
    bytesLeft_ = kPlistMaxBytes;
    onPath_.assign(static_cast<size_t>(objects_), 0);
    return true;
}

bool BReader::count(unsigned low, uint64_t& pos, uint64_t& n) const {
    if (low != 15) {
        n = low;
        return true;
    }
    if (!inside(pos, 1)) return false;
    unsigned marker = d_[pos];
    if ((marker >> 4) != 1 || (marker & 15) > 3) return false;
    unsigned width = 1u << (marker & 15);
    if (!inside(pos + 1, width)) return false;
    n = be(pos + 1, width);
    pos += 1 + width;
    return true;
}

bool BReader::utf16(uint64_t pos, uint64_t units, std::string& out) {
    if (units > (n_ - pos) / 2) return false;
    // Up to three UTF-8 bytes per unit.
    if (!spendBytes(units * 3)) return false;
    out.reserve(static_cast<size_t>(units * 3));
    for (uint64_t k = 0; k < units; ++k) {
        uint32_t u = static_cast<uint32_t>(be(pos + 2 * k, 2));
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            uint32_t lo = static_cast<uint32_t>(be(pos + 2 * (k + 1), 2));
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++k;
            }
        }
        appendUtf8(out, u);
    }
    return true;
}

bool BReader::refs(uint64_t pos, uint64_t n, std::vector<PlistValue>& out, int depth) {
    if (n > (n_ - pos) / refWidth_) return false;
    out.reserve(static_cast<size_t>(n < kReserveCap ? n : kReserveCap));
    for (uint64_t k = 0; k < n; ++k) {
        PlistValue child;
        if (!obj(be(pos + k * refWidth_, refWidth_), child, depth + 1)) return false;
        out.push_back(std::move(child));
    }
    return true;
}

bool BReader::dict(uint64_t pos, uint64_t n, PlistValue& out, int depth) {
    if (n > (n_ - pos) / refWidth_ / 2) return false;
    const uint64_t values = pos + n * refWidth_;
    out.dict.reserve(static_cast<size_t>(n < kReserveCap ? n : kReserveCap));
    for (uint64_t k = 0; k < n; ++k) {
        PlistValue key, value;
        if (!obj(be(pos + k * refWidth_, refWidth_), key, depth + 1)) return false;
        if (!obj(be(values + k * refWidth_, refWidth_), value, depth + 1)) return false;
        // The key is the text of a string (or the bytes of a data object); other kinds give "".
        out.dict.emplace_back(std::move(key.s), std::move(value));
    }
    return true;
}

bool BReader::obj(uint64_t k, PlistValue& out, int depth) {
    if (depth > kMaxDepth || k >= objects_) return false;
    if (visitsLeft_ == 0) return false;
    --visitsLeft_;

    const uint64_t off = be(table_ + k * offWidth_, offWidth_);
    if (off >= table_) return false;
    const unsigned marker = d_[off];
    const unsigned low = marker & 15;
    uint64_t pos = off + 1;
    uint64_t n = 0;

    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09) {
            out.type = PlistValue::Bool;
            out.b = marker == 0x09;
        } else {
            out.type = PlistValue::Null;
        }
        return true;
    case 0x1: {
        if (low > 4) return false;
        unsigned width = 1u << low;
        if (!inside(pos, width)) return false;
        out.type = PlistValue::Int;
        // 1, 2 and 4 bytes are unsigned, 8 bytes signed, 16 bytes keep their low 8 bytes.
        out.i = static_cast<int64_t>(be(pos, width));
        return true;
    }
    case 0x2: {
        if (marker != 0x22 && marker != 0x23) return false;
        unsigned width = marker == 0x22 ? 4 : 8;
        if (!inside(pos, width)) return false;
        out.type = PlistValue::Real;
        if (width == 4) {
            uint32_t bits = static_cast<uint32_t>(be(pos, 4));
            float f;
            std::memcpy(&f, &bits, 4);
            out.r = f;
        } else {
            uint64_t bits = be(pos, 8);
            std::memcpy(&out.r, &bits, 8);
        }
        return true;
    }
    case 0x3: {
        if (!inside(pos, 8)) return false;
        uint64_t bits = be(pos, 8);
        out.type = PlistValue::Date;
        std::memcpy(&out.r, &bits, 8);
        return true;
    }
    case 0x4:
    case 0x5:
        if (!count(low, pos, n) || !inside(pos, n) || !spendBytes(n)) return false;
        out.type = (marker >> 4) == 0x4 ? PlistValue::Data : PlistValue::String;
        out.s.assign(reinterpret_cast<const char*>(d_ + pos), static_cast<size_t>(n));
        return true;
    case 0x6:
        if (!count(low, pos, n) || !utf16(pos, n, out.s)) return false;
        out.type = PlistValue::String;
        return true;
    case 0x8: {
        unsigned width = low + 1;
        if (!inside(pos, width)) return false;
        out.type = PlistValue::Int;
        out.i = static_cast<int64_t>(be(pos, width));
        return true;
    }
    case 0xA:
    case 0xC:
    case 0xD: {
        if (onPath_[static_cast<size_t>(k)]) return false;  // a cycle
        if (!count(low, pos, n)) return false;
        onPath_[static_cast<size_t>(k)] = 1;
        bool ok;
        if ((marker >> 4) == 0xD) {
            out.type = PlistValue::Dict;
            ok = dict(pos, n, out, depth);
        } else {
            out.type = PlistValue::Array;
            ok = refs(pos, n, out.arr, depth);
        }
        onPath_[static_cast<size_t>(k)] = 0;
        return ok;
    }
    default:
        return false;
    }
}

}  // namespace

bool parseBinaryPlist(const unsigned char* data, size_t size, PlistValue& out, std::string* error) {
    if (size < kHeaderSize + kTrailerSize) {
        if (error) *error = "not a binary plist";
        return false;
    }
    BReader reader(data, size);
    if (!reader.trailer()) {
        if (error) *error = "damaged binary plist (bad trailer)";
        return false;
    }
    if (!reader.obj(reader.top(), out, 0)) {
        if (error) *error = "damaged binary plist";
        return false;
    }
    return true;
}

}  // namespace ov
