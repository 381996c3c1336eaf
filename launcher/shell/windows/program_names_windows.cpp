// Program file names on Windows.
#include "shell/program_names.h"

namespace ol {

const char* gameProgramName() { return "orvanta.exe"; }
const char* launcherProgramName() { return "OrvantaLauncher.exe"; }

}  // namespace ol
