// The text of a freedesktop launcher (.desktop) file: value escapes and the
// quoting rules of its Exec key.
#include "saves/shortcuts.h"

#include <string_view>
#include <vector>

namespace ov::desktop_entry {

namespace {

// Characters that make an Exec argument need double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Splits on spaces and tabs outside double quotes. Each quote toggles quoting and is dropped, and
// there is no backslash escape. A quote also marks a word as started, so `a "b c" ""` yields three
// words: a, b c and an empty one.
std::vector<std::string> splitWords(const std::string& arguments) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::string quoteArg(const std::string& arg) {
    std::string out;
    const bool needsQuotes = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
    if (needsQuotes) out += '"';
    for (char c : arg) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        if (c == '%') out += '%';  // a lone % would start a field code
        out += c;
    }
    if (needsQuotes) out += '"';
    return out;
}

}  // namespace

// The target is always the first word. The argument text is re-split with splitWords, so quoting
// in it only groups words and is rebuilt by quoteArg.
std::string execLine(const std::string& target, const std::string& arguments) {
    std::string line = quoteArg(target);
    for (const std::string& w : splitWords(arguments)) line += " " + quoteArg(w);
    return line;
}

// Only a space at index 0 becomes \s; later spaces stay. Exec values pass through here after
// quoteArg, so a quoted backslash doubles twice: `a b\c` becomes "a b\\c", then "a b\\\\c".
std::string escapeValue(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == ' ' && i == 0) out += "\\s";
        else out += c;
    }
    return out;
}

// Path is left out when workingDir is empty. Icon is written even when iconPath is empty.
std::string text(const std::string& target, const std::string& arguments, const std::string& workingDir,
                 const std::string& iconPath) {
    std::string t = "[Desktop Entry]\n";
    t += "Type=Application\n";
    t += "Version=1.0\n";
    t += "Name=Orvanta\n";
    t += "Comment=Orvanta (unofficial fan port)\n";
    t += "Exec=" + escapeValue(execLine(target, arguments)) + "\n";
    if (!workingDir.empty()) t += "Path=" + escapeValue(workingDir) + "\n";
    t += "Icon=" + escapeValue(iconPath) + "\n";
    t += "Terminal=false\n";
    t += "Categories=Game;\n";
    return t;
}

}  // namespace ov::desktop_entry
