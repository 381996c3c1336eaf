#pragma once
// Small text and path helpers of the import's sentences and searches.
// Internal to the import module.
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// "1 file", "3 files": the count, a blank, then the singular phrase for
// exactly 1 and the plural phrase otherwise.
std::string plural(long long count, const std::string& singular, const std::string& pluralPhrase);

// The first min(count, limit) texts joined by ", "; a longer list goes on with
// " and <n> more".
std::string listSome(const std::vector<std::string>& items, size_t limit);

// The last component of a path ('/' and '\' both separate); empty for an
// empty path or one that ends with a separator.
std::string nameOf(const std::string& path);

// The extension of the last component with its dot, ASCII lower-cased; empty
// when there is none.
std::string extOf(const std::string& path);

std::string asciiLower(std::string_view text);

// The path without trailing '/' and '\' while it is longer than one character.
std::string trimTrailingSeparators(std::string path);

// A bare file name that cannot leave the folder it is looked up in: not
// empty, not "." or "..", and no '/', '\' or ':' (drive letters, streams).
bool isPlainFileName(std::string_view name);

// ".zip", ".rar", ".7z", ".gz", ".tar", ".tgz", ".bz2", ".xz", ".zipx".
bool isArchiveExt(const std::string& lowerExt);

}  // namespace ov
