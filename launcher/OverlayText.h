#pragma once
// The modal boxes' texts and decisions as pure functions: the keep countdown, the save
// preview sentence, and whether the imported files lie inside the data folder.
#include <string>

#include "saves/save_store.h"

namespace ol {

// Whole seconds left of the keep countdown, rounded up, never below 0.
int keepSecondsLeft(double deadline, double now);
std::string keepText(int secondsLeft);
std::string importSaveText(const ov::SaveInfo& save);
// True when `assets` lies strictly inside `data`: `data`'s components are a leading run of
// `assets`' components and the two differ. Both are canonical absolute paths.
bool strictlyInside(const std::string& assets, const std::string& data);
// Canonical form (absolute, "." and ".." resolved, existing links followed); empty on error.
std::string canonicalPath(const std::string& path);

}  // namespace ol
