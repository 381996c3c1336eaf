#pragma once
// Property lists in XML and in the binary "bplist00" form, read into a value tree.
// Both readers are meant for files from outside: every offset and count is checked
// against the input, nesting is limited to 64 levels below the top value, and the
// work of a binary file whose objects share children is bounded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ov {

struct PlistValue {
    enum Type : uint8_t { Null = 0, Bool = 1, Int = 2, Real = 3, Date = 4, String = 5, Data = 6, Array = 7, Dict = 8 };

    Type type = Null;
    bool b = false;     // Bool
    int64_t i = 0;      // Int (binary UIDs too)
    double r = 0;       // Real; a binary Date as seconds since 2001-01-01 00:00 UTC
    std::string s;      // String as UTF-8, Data bytes, an XML Date's text as written
    std::vector<PlistValue> arr;                                // Array (binary sets too)
    std::vector<std::pair<std::string, PlistValue>> dict;       // Dict in file order, duplicates kept

    // Defined where PlistValue is complete: the dictionary's pairs hold PlistValues.
    PlistValue();
    ~PlistValue();
    PlistValue(const PlistValue&);
    PlistValue(PlistValue&&) noexcept;
    PlistValue& operator=(const PlistValue&);
    PlistValue& operator=(PlistValue&&) noexcept;

    // The value of the first pair whose key equals `key` byte for byte; null when
    // there is none or this value is not a Dict.
    const PlistValue* get(const std::string& key) const;

    // The text of the first pair with that key when it is a String; "" otherwise.
    std::string str(const std::string& key) const;

    // The first pair with that key: a Bool gives its value, an Int true when not 0,
    // a String true exactly for "true", "YES" or "1"; anything else gives `def`.
    bool boolean(const std::string& key, bool def) const;

    static PlistValue makeString(std::string text);
    static PlistValue makeBool(bool value);
    static PlistValue makeInt(int64_t value);
};

// At least 8 bytes beginning with "bplist00".
bool isBinaryPlist(const void* data, size_t size);

// Reads a property list (binary or XML, chosen by the first eight bytes) into `out`.
// On failure `out` is Null, `error` (when given) gets one of "not a binary plist",
// "damaged binary plist (bad trailer)", "damaged binary plist", "not a property list"
// or "damaged XML plist", and the result is false. On success `error` is untouched.
bool parsePlist(const void* data, size_t size, PlistValue& out, std::string* error = nullptr);
bool parsePlist(const std::vector<uint8_t>& bytes, PlistValue& out, std::string* error = nullptr);

// The tree in the binary form, one object per value (no sharing).
std::vector<uint8_t> writeBinaryPlist(const PlistValue& root);

}  // namespace ov
