#pragma once
// The about tab's fixed text: four titled sections in the order the tab shows them.
#include <string>
#include <vector>

namespace ol {

struct AboutSection {
    const char* title;
    std::string text;
};

// The game, this port, the licences, the disclaimer.
const std::vector<AboutSection>& aboutSections();

}  // namespace ol
