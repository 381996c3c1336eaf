#pragma once
// The game's web page and where a public web archive keeps a copy of it.
// The site is long gone, so the title's WEB button opens the archived copy
// unless the player's settings ask otherwise.
namespace host {

// What the game asks the system to open when its WEB button has faded out.
inline constexpr const char* kGameWebPage = "http://www.quillfen.com/orvanta/";
// Text that marks an address as the game's own site.
inline constexpr const char* kGameWebDomain = "quillfen.com";
// The archived copy opened instead (web_button "archive").
inline constexpr const char* kArchivedWebPage =
    "https://web.archive.org/web/2010/http://www.quillfen.com/orvanta/";

}  // namespace host
