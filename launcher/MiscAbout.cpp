// The about tab: the game, this port, the licences and the disclaimer, scrolling in the page.
#include <algorithm>
#include <string>

#include "App.h"
#include "pages/about_texts.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"

namespace ol {

void App::pageAbout(const oui::Rect& r) {
    oui::UI& ui = oui::ui();
    const std::vector<AboutSection>& sections = aboutSections();
    const int s = ui.beginScroll("about", r);
    int t = r.y;
    for (const AboutSection& sec : sections) {
        // The disclaimer, last, is the quieter text.
        const oui::Color colour = &sec == &sections.back() ? oui::pal::textDim : oui::pal::textSoft;
        ui.section({r.x, t - s, r.w, 26}, sec.title);
        const int hb = ui.textBlock({r.x + 16, t + 30 - s, r.w - 40, 400}, sec.text, 16, colour, oui::Align::Left,
                                    oui::Role::Body);
        t += 30 + hb + 10;
    }
    const int H = t - r.y;
    ui.area("about.text", {r.x, r.y, r.w, std::min(H, r.h)}, "The wheel scrolls; right / left scroll too.", false);
    if (ui.focused("about.text")) {
        const oui::Input& in = oui::input();
        const float step = (in.right ? 120.0f : 0.0f) - (in.left ? 120.0f : 0.0f);
        if (step != 0) ui.scrollBy("about", step);
    }
    ui.endScroll(H);
    if (ui.focusId.empty()) ui.focus("about.text");
}

}  // namespace ol
