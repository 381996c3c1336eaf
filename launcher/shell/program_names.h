#pragma once
// File names of the two programs as this system spells them.

namespace ol {

// "orvanta.exe" on Windows, "orvanta" elsewhere.
const char* gameProgramName();
// "OrvantaLauncher.exe" on Windows, "OrvantaLauncher" elsewhere.
const char* launcherProgramName();

}  // namespace ol
