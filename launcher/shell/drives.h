#pragma once
// The drive roots the file browser offers as places.
#include <string>
#include <vector>

namespace ol {

// Every existing drive from C to Z as "C:/", in letter order. Empty on
// systems without drive letters.
std::vector<std::string> driveRoots();

}  // namespace ol
