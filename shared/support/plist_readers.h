#pragma once
// Internal to the property-list module: the two readers and the UTF-8 encoder they share.
#include "support/plist.h"

namespace ov {

// Appends one code point as UTF-8. Lone surrogates are encoded by themselves (as
// UTF-16 text from Apple's writers may hold them); values above U+10FFFF, which no
// encoding can hold, become U+FFFD.
void appendUtf8(std::string& out, uint32_t cp);

// What one parse may build, in either format. A real Info.plist or backup
// Manifest.plist holds a few hundred values and some KiB of text; a small
// hostile file can describe millions of values (shared references in the
// binary form, plain repetition in XML), each of which costs a PlistValue.
// Past either limit the parse fails as damaged.
constexpr uint64_t kPlistMaxElements = 64 * 1024;   // values read, keys included
constexpr uint64_t kPlistMaxBytes = 8ull << 20;      // text and data bytes built

// Each reader leaves `out` as it is on failure; parsePlist resets it.
bool parseBinaryPlist(const unsigned char* data, size_t size, PlistValue& out, std::string* error);
bool parseXmlPlist(const char* data, size_t size, PlistValue& out, std::string* error);

}  // namespace ov
