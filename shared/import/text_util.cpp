/*
 * Builds the counted phrases, short lists and path pieces used in the import's sentences, and
 * checks a name before it is joined to a folder.
 */
#include "import/text_util.h"

#include "import/dump_check.h"

namespace ov {

std::string plural(long long count, const std::string& singular, const std::string& pluralPhrase) {
    return std::to_string(count) + " " + (count == 1 ? singular : pluralPhrase);
}

std::string listSome(const std::vector<std::string>& items, size_t limit) {
    std::string out;
    // Items {a, b, c, d} with limit 2 give "a, b and 2 more"; with limit 4 or more they give "a,
    // b, c, d".
    const size_t shown = items.size() < limit ? items.size() : limit;
    for (size_t i = 0; i < shown; ++i) {
        if (i) out += ", ";
        out += items[i];
    }
    if (items.size() > limit) out += " and " + std::to_string(items.size() - limit) + " more";
    return out;
}

std::string nameOf(const std::string& path) {
    // Both separators count, so "C:\\x/y.txt" gives "y.txt".
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string extOf(const std::string& path) {
    const std::string name = nameOf(path);
    // Searches only the last component, so a dot in a folder name is ignored: "Dir.V2/A.PNG" gives
    // ".png", and "Dir.V2/readme" gives "".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : asciiLower(std::string_view(name).substr(dot));
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trimTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool isArchiveExt(const std::string& e) {
    return e == ".zip" || e == ".rar" || e == ".7z" || e == ".gz" || e == ".tar" || e == ".tgz" ||
           e == ".bz2" || e == ".xz" || e == ".zipx";
}

// Case-insensitive for ASCII only; a suffix longer than the text never matches.
bool endsWithI(const std::string& text, const std::string& suffix) {
    if (suffix.size() > text.size()) return false;
    return asciiLower(std::string_view(text).substr(text.size() - suffix.size())) == asciiLower(suffix);
}

}  // namespace ov
