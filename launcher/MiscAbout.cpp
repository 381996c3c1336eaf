// The about tab: the game, this port, the licences and the disclaimer, scrolling in the page.
#include <algorithm>
#include <string>

#include "App.h"
#include "pages/support_info.h"
#include "ui/Input.h"
#include "ui/OrvUI.h"

namespace ol {

void App::pageAbout(const oui::Rect& r) {
    oui::UI& ui = oui::ui();
    struct Section {
        const char* title;
        std::string text;
        oui::Color colour;
    };
    static const std::vector<Section> sections{
        {"orvanta", std::string("Orvanta (iPhone) was made by Quillfen Inc. (") + "quillfen.com" + "). ",
         oui::pal::textSoft},
        {"this port",
         std::string("Orvanta PC port and launcher, version ") + kLauncherVersion +
             ". An unofficial fan project that rebuilds the game for Windows from your own copy. It is not affiliated "
             "with or endorsed by Quillfen, and it includes no files of the game: they are read from your copy at "
             "runtime.",
         oui::pal::textSoft},
        {"licences",
         std::string("SDL3: zlib licence.  stb_image, stb_image_write, stb_truetype: MIT or public domain.  "
                     "nlohmann/json: MIT.  Poiret One (") +
             "The Poiret One Project Authors" + ") and Josefin Sans (" + "The Josefin Sans Project Authors" +
             "): SIL Open Font License 1.1, see the fonts folder.",
         oui::pal::textSoft},
        {"disclaimer", "", oui::pal::textDim},
    };
    const int s = ui.beginScroll("about", r);
    int t = r.y;
    for (const Section& sec : sections) {
        ui.section({r.x, t - s, r.w, 26}, sec.title);
        const int hb = ui.textBlock({r.x + 16, t + 30 - s, r.w - 40, 400}, sec.text, 16, sec.colour, oui::Align::Left,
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
