// The about tab's text.
#include "pages/about_texts.h"

#include "pages/support_info.h"

namespace ol {

// The sections are built once, on the first call, into a function-local static. Every later call
// returns a reference to that same vector, so the version text is read only at that first call.
const std::vector<AboutSection>& aboutSections() {
    // The tab shows the entries in vector order. Each title is a string literal, so the const
    // char* it holds stays valid for the whole run while the text is an owned std::string built
    // from concatenated pieces.
    static const std::vector<AboutSection> sections{
        {"orvanta", std::string("Orvanta (iPhone) was made by Quillfen Inc. (") + "quillfen.com" + "). "},
        {"this port",
         std::string("Orvanta PC port and launcher, version ") + kLauncherVersion +
             ". An unofficial fan project that rebuilds the game for Windows from your own copy. It is not affiliated "
             "with or endorsed by Quillfen, and it includes no files of the game: they are read from your copy at "
             "runtime."},
        {"licences",
         std::string("SDL3: zlib licence.  stb_image, stb_image_write, stb_truetype: MIT or public domain.  "
                     "nlohmann/json: MIT.  Poiret One (") +
             "The Poiret One Project Authors" + ") and Josefin Sans (" + "The Josefin Sans Project Authors" +
             "): SIL Open Font License 1.1, see the fonts folder."},
        {"disclaimer",
         "This port is provided as is, without warranty of any kind; you use it at your own risk. Orvanta, its "
         "name, pictures, sounds and music belong to their owners, as do the other names and marks mentioned "
         "here. No file of the game is included with the port: it plays only from the copy you bring."},
    };
    return sections;
}

}  // namespace ol
