// Button labels per controller family and the small lookups over the tables.
#include "binding_tables.h"

namespace ol {

namespace {

// One table row: the SDL button name and how each of the three families words it.
struct PadWords {
    std::string_view name, xbox, playstation, nintendo;
};

// Holds every non-empty name of kPadNames, so only unknown names fall through padLabel unchanged.
// The empty name is answered before this table is searched.
constexpr std::array<PadWords, 16> kWords = {{
    {"a", "a", "cross", "b"},
    {"b", "b", "circle", "a"},
    {"x", "x", "square", "y"},
    {"y", "y", "triangle", "x"},
    {"leftshoulder", "lb", "l1", "l"},
    {"rightshoulder", "rb", "r1", "r"},
    {"lefttrigger", "lt", "l2", "zl"},
    {"righttrigger", "rt", "r2", "zr"},
    {"leftstick", "left stick click", "l3", "left stick click"},
    {"rightstick", "right stick click", "r3", "right stick click"},
    {"back", "view", "create", "minus"},
    {"start", "menu", "options", "plus"},
    {"dpup", "d-pad up", "d-pad up", "d-pad up"},
    {"dpdown", "d-pad down", "d-pad down", "d-pad down"},
    {"dpleft", "d-pad left", "d-pad left", "d-pad left"},
    {"dpright", "d-pad right", "d-pad right", "d-pad right"},
}};

}  // namespace

std::string padLabel(std::string_view name, Family family) {
    if (name.empty()) return "none";
    for (const PadWords& w : kWords) {
        // A linear search of the 16 rows. Keyboard and the first family both land in the default
        // branch.
        if (w.name != name) continue;
        switch (family) {
            case Family::PlayStation: return std::string(w.playstation);
            case Family::Nintendo: return std::string(w.nintendo);
            default: return std::string(w.xbox);
        }
    }
    // A name outside the table, e.g. "misc1", comes back as given.
    return std::string(name);
}

// The empty binding matches entry 16, the same as kPadNoneIndex, and so does any unknown binding,
// so both show as "none".
int padChoiceIndex(std::string_view binding) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (kPadNames[i] == binding) return int(i);
    return kPadNoneIndex;
}

std::array<std::string, 17> padChoices(Family family) {
    std::array<std::string, 17> out;
    // Entry 16 is the empty name, so the last choice is always labelled "none".
    for (size_t i = 0; i < kPadNames.size(); ++i) out[i] = padLabel(kPadNames[i], family);
    return out;
}

// Only bytes A to Z change; every other byte, including those of multi-byte UTF-8 characters, is
// copied as is.
std::string lowerAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string keyValueText(std::string_view keyName) {
    return keyName.empty() ? std::string("none") : lowerAscii(keyName);
}

}  // namespace ol
