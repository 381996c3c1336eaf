#pragma once
// Every widget of the toolkit on one canvas, bound to its own values: the launcher's first
// page until the shell's main frame takes its place, and the fixture of toolkit tests and
// benchmarks.
#include <string>
#include <vector>

namespace ol {

struct Sampler {
    int tab = 0;
    bool music = true;
    bool stillBackground = false;
    int scale = 1;
    float volume = 0.7f;
    int listSel = 0;
    float progress = 0.35f;
    bool boxOpen = false;
    int boxAnswer = -1;
    int activations = 0;
    std::string lastActivated;
};

// Draws one frame's widgets (between the UI's beginFrame and endFrame).
void drawSampler(Sampler& s);

}  // namespace ol
