// Program file names on Linux and other POSIX systems: no extension.
#include "shell/program_names.h"

namespace ol {

const char* gameProgramName() { return "orvanta"; }
const char* launcherProgramName() { return "OrvantaLauncher"; }

}  // namespace ol
