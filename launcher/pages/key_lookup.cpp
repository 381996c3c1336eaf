// Key names through the current keyboard layout, with seams for tests.
#include "key_lookup.h"

#include <SDL3/SDL.h>

namespace ol {

namespace {

// These wrap SDL's layout queries behind plain integer types, so the seam signatures and the
// header need no SDL types; a null modifier-state pointer means the needed modifiers are not asked
// for.
uint32_t realKeyFromName(const char* name) { return uint32_t(SDL_GetKeyFromName(name)); }
int realScancodeFromKey(uint32_t key) { return int(SDL_GetScancodeFromKey(SDL_Keycode(key), nullptr)); }
const char* realNameOfKey(uint32_t key) { return SDL_GetKeyName(SDL_Keycode(key)); }

// The functions every lookup calls; they start at the real SDL calls and only key_lookup_seam::set
// replaces them.
key_lookup_seam::KeyFromName g_keyFromName = realKeyFromName;
key_lookup_seam::ScancodeFromKey g_scancodeFromKey = realScancodeFromKey;
key_lookup_seam::NameOfKey g_nameOfKey = realNameOfKey;

}  // namespace

int scancodeForKeyName(const std::string& name) {
    if (name.empty()) return 0;
    uint32_t key = g_keyFromName(name.c_str());
    // A key code of 0 means SDL did not know the name, so it stops here before the scancode query.
    if (key == 0) return 0;
    int sc = g_scancodeFromKey(key);
    // Any scancode at or below 0 becomes 0, so callers test one value for "no key".
    return sc > 0 ? sc : 0;
}

std::string keyNameOf(uint32_t keycode) {
    const char* n = g_nameOfKey(keycode);
    // A null name becomes "" because building a std::string from a null pointer is undefined.
    return n ? std::string(n) : std::string();
}

namespace key_lookup_seam {
void set(KeyFromName keyFromName, ScancodeFromKey scancodeFromKey, NameOfKey nameOfKey) {
    // A null argument restores the real call, so set(nullptr, nullptr, nullptr) undoes every
    // override.
    g_keyFromName = keyFromName ? keyFromName : realKeyFromName;
    g_scancodeFromKey = scancodeFromKey ? scancodeFromKey : realScancodeFromKey;
    g_nameOfKey = nameOfKey ? nameOfKey : realNameOfKey;
}
}  // namespace key_lookup_seam

}  // namespace ol
