#pragma once
// The executable's data window: one block of memory standing for the iPhone
// executable's memory from address 0x17BE0 up to and including 0x2196F. Its
// start holds the game's own constant table (kOvConst); the executable's data
// segment, read from the user's imported copy, goes to address 0x18000. The
// block is created on first use and never moves, so the game may keep the
// pointers it gets for the whole run. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ios {

constexpr uint32_t kOvConstBase = 0x17BE0;     // first address of the window
constexpr uint32_t kOvWindowEnd = 0x21970;     // one past the last address
constexpr size_t kOvWindowSize = kOvWindowEnd - kOvConstBase;  // 40336
constexpr uint32_t kOvSegmentAddress = 0x18000;
constexpr size_t kOvSegmentOffset = kOvSegmentAddress - kOvConstBase;  // 1056
constexpr size_t kOvSegmentRoom = kOvWindowSize - kOvSegmentOffset;    // 39280
constexpr size_t kOvConstSize = 396;

// The constant table: 99 little-endian floats from address 0x17BE0.
extern const uint8_t (&kOvConst)[kOvConstSize];

// Reads the executable at `path`, extracts its data segment and copies it to
// address 0x18000 of the window (creating the window first when needed). A
// segment whose digest differs from the known version's is logged and used
// all the same. False, logged, with the window unchanged when the file cannot
// be read or holds no usable data segment.
bool loadExecutableData(const std::string& path);

// Sets the assets root (ios::g_assets, with '/' appended unless empty or already
// ending in a separator), then loads the data window from root + "orvanta". An
// empty root (no copy imported) reads nothing and says nothing.
void setAssetsDir(const std::string& dir);

// Whether a data segment has been copied into the window.
bool executableDataLoaded();

// The window's first byte (creates the window when needed).
uint8_t* dataWindow();

// The digest the loader compares against (64 lower-case hex characters), the
// executable's row of the import's manifest; empty while that row is unknown,
// and then no segment is logged as an unknown version.
const char* knownDataSegmentDigest();

namespace detail {
// Test seam: the digest loadExecutableData compares against (copied; null
// restores the known version's).
void setKnownDigestForTests(const char* digest);
}  // namespace detail

}  // namespace ios

// A pointer to the byte of the window standing for `address`; null, with the
// line "OVDATA: address 0x<hex> out of range" logged, outside the window.
void* OVDATA(unsigned address);
