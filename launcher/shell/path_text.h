#pragma once
// Texts made from paths: the home folder and user name hidden before a text
// is shown or copied, long paths shortened at their start, and file URLs.
#include <cstddef>
#include <string>

namespace ol {

// The home folder (either separator spelling) becomes "~" and the user name,
// the home folder's last component, becomes "<user>". Names of one or two
// bytes are left alone, as is the text when there is no home folder.
std::string anonymizePath(const std::string& text);
// The same with the home folder given, for tests and callers that know it.
std::string anonymizePathForHome(const std::string& text, const std::string& home);

// The text itself when it fits in `max` bytes; otherwise "..." and its tail,
// at most `max` bytes in all, cut where a UTF-8 character starts.
std::string shortPath(const std::string& text, size_t max);

// "file:///" and the path with '/' separators, without a leading '/', every
// byte but letters, digits and "-./:_~" written as %XX (UTF-8 byte by byte).
std::string fileUrl(const std::string& path);

}  // namespace ol
