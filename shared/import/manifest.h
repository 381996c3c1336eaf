#pragma once
// The 47 files of the iPhone app that the game needs, in the order every
// manifest loop runs (checking, copying, progress, lists of names, log lines),
// with the SHA-256 digest each has in the known version of the app.
//
// The digests are data of the original app. While they are not filled in,
// `kManifestDigestsKnown` is false and every row's digest is empty: no copy can
// verify, and a real copy checks as an unknown version that the user may
// import anyway.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace ov {

struct ManifestEntry {
    std::string_view name;    // file name inside the app folder, flat, case as listed
    std::string_view sha256;  // 64 lower-case hex characters; empty while unknown
};

constexpr size_t kManifestSize = 47;

// The known version's table (manifest_data.cpp).
extern const std::array<ManifestEntry, kManifestSize> kManifest;

// False while the table's digests are placeholders.
extern const bool kManifestDigestsKnown;

// Any manifest in manifest order: the product table, or one a test built.
using Manifest = std::span<const ManifestEntry>;

// The game's bundle identifier, its name word and the version the table describes.
inline constexpr std::string_view kBundleId = "com.quillfen.orvanta";
inline constexpr std::string_view kGameWord = "orvanta";
inline constexpr std::string_view kKnownVersion = "1.0";

// The executable's row: its digest is taken over the executable's 39200-byte
// data segment, not the whole file. The iOS runtime compares the data segment
// it maps with the same digest.
inline constexpr std::string_view kExecutableName = "orvanta";
const ManifestEntry& executableManifestEntry();

}  // namespace ov
