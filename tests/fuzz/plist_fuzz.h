#pragma once
// Property lists, XML and binary (chosen by the first eight bytes as in real
// use). A tree that reads must also survive the binary writer: what it writes
// reads back, and after one pass (which settles text into UTF-8) a second
// write gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "support/plist.h"

namespace ovfuzz {

inline const char* plistOne(const uint8_t* data, size_t size) {
    ov::PlistValue tree;
    tree.type = ov::PlistValue::Int;
    std::string error;
    if (!ov::parsePlist(data, size, tree, &error)) {
        if (tree.type != ov::PlistValue::Null) return "failed parse left a value";
        return error.empty() ? "parse failed without an error" : nullptr;
    }
    // The lookups every caller makes.
    tree.str("CFBundleIdentifier");
    tree.boolean("UIStatusBarHidden", false);

    const std::vector<uint8_t> first = ov::writeBinaryPlist(tree);
    ov::PlistValue back;
    if (!ov::parsePlist(first, back)) return "the writer's output does not read back";
    const std::vector<uint8_t> second = ov::writeBinaryPlist(back);
    ov::PlistValue again;
    if (!ov::parsePlist(second, again)) return "the second write does not read back";
    if (ov::writeBinaryPlist(again) != second) return "writing a read-back tree changes it";
    return nullptr;
}

}  // namespace ovfuzz
