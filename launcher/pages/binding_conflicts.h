#pragma once
// Conflict lines of the remapping pages: a button or key bound to more than
// one action of the page is named once, in byte order of its binding text.
#include <string>
#include <vector>

#include "support/config.h"

#include "binding_tables.h"

namespace ol {

// Layout of the lines below the rows (canvas units from the content top).
inline constexpr int kPadConflictTop = 224;  // 8 below the sixth row's slot
inline constexpr int kKeyConflictTop = 332;  // 8 below the ninth row's slot
inline constexpr int kConflictPitch = 26;

// The six controller actions' bindings counted by exact text (empty ones
// skipped): "conflict: <label in the family's words> is used by more than one
// action". A binding outside the table is named unchanged.
std::vector<std::string> padConflictLines(const ov::BindingMap& bindings, Family family);

// The nine keyboard actions' keys, counted the same way; the key is named with
// A to Z lower-cased.
std::vector<std::string> keyConflictLines(const ov::BindingMap& keys);

// Content heights the pages hand to their scroll region.
int padPageContentHeight(int conflictLines, int noteHeight);
int keyPageContentHeight(int conflictLines);

}  // namespace ol
