#pragma once
// Key names to the keys of the user's own layout. A stored name such as "Q",
// "Ö" or "=" names the character printed on a key, so it is turned into a key
// code first and then into the physical key that produces it in the current
// layout; a scancode looked up by name would only know the US layout.
#include <cstdint>
#include <string>

namespace ol {

// The scancode of the key that produces the named key in the current layout;
// 0 for an empty or unknown name or a key the layout lacks.
int scancodeForKeyName(const std::string& name);

// The name SDL gives a key code ("" for a key without a name).
std::string keyNameOf(uint32_t keycode);

// Test seams over SDL's layout queries; null restores the real call.
namespace key_lookup_seam {
using KeyFromName = uint32_t (*)(const char* name);
using ScancodeFromKey = int (*)(uint32_t key);
using NameOfKey = const char* (*)(uint32_t key);
void set(KeyFromName keyFromName, ScancodeFromKey scancodeFromKey, NameOfKey nameOfKey);
}  // namespace key_lookup_seam

}  // namespace ol
