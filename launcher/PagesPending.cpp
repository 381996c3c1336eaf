// The tabs' pages until each lands in its own file: an empty page.
#include "App.h"

namespace ol {

void App::pageShortcuts(const oui::Rect&) {}
void App::pageAbout(const oui::Rect&) {}

}  // namespace ol
