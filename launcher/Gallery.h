#pragma once
// The widget gallery program mode: every widget of the toolkit on one page with sample values
// that live only for the run; "t" switches the look, "m" opens a box, "p" the button names.
#include <functional>
#include <set>
#include <string>

#include <SDL3/SDL.h>

#include "Options.h"
#include "ui/Gfx.h"

namespace ol {

struct GalleryState {
    int choice = 1;
    bool vsync = true;
    bool hitBox = false;
    bool disabledToggle = true;
    int tab = 0;
    int listSel = 2;
    float volume = 0.7f;
    float effects = 0.1f;
    float sensitivity = 1.25f;
    bool boxOpen = false;
    int glyphs = 0;
    oui::Tex fade;
    double fadeStart = 0;
};

// The frame's keys: "m" opens the box, "p" steps the forced button-name family, "t" switches
// the look (only with the game theme); F11 is the caller's.
void galleryKeys(GalleryState& st, const std::set<SDL_Keycode>& keys, double now);

// Draws one gallery page (between the UI's beginFrame and endFrame).
void galleryPage(GalleryState& st, double now);

// The program mode; `beforePresent` (tests) sees every finished frame and ends the run by
// returning false. Exit code 1 when the window cannot be made, else 0.
int runGalleryWith(const Options& options, const std::function<bool(int frame)>& beforePresent);

}  // namespace ol
