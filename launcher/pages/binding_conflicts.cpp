// Counting the bindings of a remapping page and wording its conflict lines.
#include "binding_conflicts.h"

#include <map>

namespace ol {

namespace {

// For each listed action, counts how often its non-empty binding text occurs. Actions missing from
// the map or bound to "" are skipped. Texts counted more than once come out in std::map key order;
// for example, touch and zoom_in both on "a" give {"a"}.
template <typename Actions>
std::vector<std::string> repeated(const ov::BindingMap& map, const Actions& actions) {
    std::map<std::string, int> count;  // byte order of the binding text
    for (const ActionLabel& a : actions) {
        auto it = map.find(std::string(a.id));
        if (it != map.end() && !it->second.empty()) ++count[it->second];
    }
    std::vector<std::string> out;
    for (const auto& [text, n] : count)
        if (n > 1) out.push_back(text);
    return out;
}

std::string line(const std::string& name) {
    return "conflict: " + name + " is used by more than one action";
}

}  // namespace

std::vector<std::string> padConflictLines(const ov::BindingMap& bindings, Family family) {
    std::vector<std::string> out;
    // Labels are applied after counting, so conflicts are found on raw binding names, not on their
    // family words.
    for (const std::string& t : repeated(bindings, kPadActions)) out.push_back(line(padLabel(t, family)));
    return out;
}

std::vector<std::string> keyConflictLines(const ov::BindingMap& keys) {
    std::vector<std::string> out;
    for (const std::string& t : repeated(keys, kKeyActions)) out.push_back(line(lowerAscii(t)));
    return out;
}

// For example, 2 conflict lines and a note 40 high give 224 + 52 + 40 = 316.
int padPageContentHeight(int conflictLines, int noteHeight) {
    return kPadConflictTop + kConflictPitch * conflictLines + noteHeight;
}

// For example, one conflict line gives 332 + 26 = 358.
int keyPageContentHeight(int conflictLines) {
    return kKeyConflictTop + kConflictPitch * conflictLines;
}

}  // namespace ol
