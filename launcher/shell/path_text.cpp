// Anonymised, shortened and URL forms of paths shown to the user.
#include "shell/path_text.h"

#include "shell/user_folders.h"

namespace ol {

namespace {

// Replaces every occurrence of `what`, resuming after each replacement so the
// inserted text is never searched again.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty pattern would match at every position without ever advancing, so it replaces
    // nothing.
    if (what.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos) {
        text.replace(pos, what.size(), with);
        // Resuming after the inserted text stops a replacement that contains the pattern from
        // being matched again: replacing "a" with "aa" in "a" gives "aa" and ends.
        pos += with.size();
    }
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// UTF-8 continuation bytes have 10 as their top two bits; ASCII and lead bytes never do.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string anonymizePathForHome(const std::string& text, const std::string& homeIn) {
    std::string home = homeIn;
    while (!home.empty() && isSeparator(home.back())) home.pop_back();
    // Trailing separators are dropped first, so "/" becomes empty and "C:\" becomes "C:". A home
    // of two bytes or fewer leaves the text unchanged.
    if (home.size() <= 2) return text;
    std::string swapped = home;
    for (char& c : swapped) {
        if (c == '/') c = '\\';
        else if (c == '\\') c = '/';
    }
    std::string out = text;
    replaceAll(out, home, "~");
    // The home with its separators flipped is hidden too, so a home of "C:\Users\name" also hides
    // "C:/Users/name" in the text.
    replaceAll(out, swapped, "~");
    size_t cut = home.find_last_of("/\\");
    const std::string user = cut == std::string::npos ? home : home.substr(cut + 1);
    // This runs after both home replacements, so it only catches the user name where it stands
    // outside a full home path.
    if (user.size() > 2) replaceAll(out, user, "<user>");
    return out;
}

std::string anonymizePath(const std::string& text) {
    const std::string home = userFolder(UserFolder::Home);
    if (home.empty()) return text;
    return anonymizePathForHome(text, home);
}

std::string shortPath(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    if (max <= 3) return std::string("...").substr(0, max);
    // With a 10-byte text and max 6, start is 7 and the result is "..." plus 3 bytes. Skipping
    // continuation bytes can only make it shorter.
    size_t start = text.size() - (max - 3);
    // A cut inside a multi-byte character would show a broken character.
    while (start < text.size() && isContinuationByte(text[start])) ++start;
    return "..." + text.substr(start);
}

std::string fileUrl(const std::string& path) {
    std::string p = path;
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file:///";
    for (unsigned char c : p) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '/' || c == ':' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble is written first, then the low one, so a space (0x20) becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace ol
