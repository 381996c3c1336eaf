// The game host's pure decisions: orientation steps, fake gravity, rumble
// cues, the preview's scripted tap and the web button's address.
#include "game/app/host_rules.h"

#include <algorithm>

#include "game/app/web_addresses.h"

namespace host {

int stepWantOrient(int want, int tilt) {
    static constexpr int kList[3] = {180, 90, 0};
    // Turns `want` into an index into kList, clamps tilt to ±2 and then the index to 0..2. For
    // example, 180 with +1 gives 90, and 90 with -5 gives index -1, clamped to 0, which is 180.
    int pos = want == 180 ? 0 : want == 90 ? 1 : 2;
    pos = std::clamp(pos + std::clamp(tilt, -2, 2), 0, 2);
    return kList[pos];
}

Gravity fakeGravity(int want) {
    // Gravity lies along +x for 0, along -y for 90 and along -x for anything else, with z at -0.3
    // in every case.
    if (want == 0) return {0.9, -0.05, -0.3};
    if (want == 90) return {0.0, -0.9, -0.3};
    return {-0.9, -0.05, -0.3};
}

// Any rotation other than 0 or 90 maps to 180.
int orientForRotation(int scrnRot) { return scrnRot == 0 ? 0 : scrnRot == 90 ? 90 : 180; }

RumbleParams rumbleParams(RumbleCue cue) {
    switch (cue) {
        case RumbleCue::Death: return {1.0f, 0.6f, 650};
        case RumbleCue::Miss: return {0.75f, 0.75f, 160};
        case RumbleCue::Catch: return {0.25f, 0.15f, 60};
        // None, and any other value, gives zero strength for 0 ms.
        default: return {0, 0, 0};
    }
}

RumbleCue RumbleWatch::update(bool playing, int goodCount, int missCount, bool dead) {
    RumbleCue cue = RumbleCue::None;
    if (playing) {
        const int missRise = missCount - miss_;
        const int goodRise = goodCount - good_;
        // Death beats Miss, and Miss beats Catch. A rise greater than 3 in one tick, or a fall,
        // gives no cue: misses going 2 to 3 give Miss, goods going 0 to 10 give nothing.
        if (dead && !dead_)
            cue = RumbleCue::Death;
        else if (missRise >= 1 && missRise <= 3)
            cue = RumbleCue::Miss;
        else if (goodRise >= 1 && goodRise <= 3)
            cue = RumbleCue::Catch;
    }
    good_ = goodCount;
    miss_ = missCount;
    dead_ = dead;
    return cue;
}

ScriptedTap startTap(bool haveStart, float startX, float startY) {
    ScriptedTap t;
    t.start = 2.0;
    t.duration = 0.12;
    // Moves centred, y-up coordinates to a 320x480 top-left origin with y down; START at (0, -200)
    // becomes (160, 440).
    t.fromX = t.toX = haveStart ? 160.0f + startX : 60.0f;
    t.fromY = t.toY = haveStart ? 240.0f - startY : 240.0f;
    return t;
}

void stepScript(std::vector<ScriptedTap>& taps, double game, std::vector<plat::TouchEvent>& out) {
    for (ScriptedTap& t : taps) {
        // Each call moves a tap on by at most one state, so Began and Ended arrive on separate
        // passes even when game time has jumped past both.
        if (t.state == 0 && game >= t.start) {
            t.state = 1;
            out.push_back({plat::kTouchBegan, plat::kFingerScripted, t.fromX, t.fromY});
        } else if (t.state == 1 && game >= t.start + t.duration) {
            t.state = 2;
            out.push_back({plat::kTouchEnded, plat::kFingerScripted, t.toX, t.toY});
        } else if (t.state == 1 && (t.fromX != t.toX || t.fromY != t.toY)) {
            const double f = (game - t.start) / std::max(t.duration, 0.000001);
            out.push_back({plat::kTouchMoved, plat::kFingerScripted,
                           static_cast<float>(t.fromX + (t.toX - t.fromX) * f),
                           static_cast<float>(t.fromY + (t.toY - t.fromY) * f)});
        }
    }
}

std::string urlToOpen(const std::string& url, const std::string& webButton) {
    if (webButton == "off") return {};
    // Matches the game's domain anywhere inside the address, as a substring.
    if (webButton == "archive" && url.find(kGameWebDomain) != std::string::npos) return kArchivedWebPage;
    return url;
}

}  // namespace host
