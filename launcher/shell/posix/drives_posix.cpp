// No drive letters here: one tree under "/", reached through the user's places.
#include "shell/drives.h"

namespace ol {

std::vector<std::string> driveRoots() { return {}; }

}  // namespace ol
