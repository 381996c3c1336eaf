#pragma once
// Small decisions of the game host, kept pure so tables can test them: the
// fake tilt's wanted orientation and gravity, the rumble cues, the scripted
// tap of a preview run and what the WEB button opens.
#include <string>
#include <vector>

#include "platform/touch_event.h"

namespace host {

// [SECTION] Orientation and tilt

// Steps the wanted orientation along 180, 90, 0 by `tilt` places (positive
// toward 0), stopping at the ends. Any value other than 180 and 90 counts as 0.
int stepWantOrient(int want, int tilt);

struct Gravity {
    double x, y, z;
};
// The gravity of a phone held in the wanted orientation (in g).
Gravity fakeGravity(int want);

// The platform's display orientation for the game's screen rotation.
int orientForRotation(int scrnRot);

// [SECTION] Rumble

enum class RumbleCue { None, Death, Miss, Catch };

struct RumbleParams {
    float low, high;
    int ms;
};
RumbleParams rumbleParams(RumbleCue cue);

// Watches the core's counters from tick to tick.
class RumbleWatch {
public:
    // `playing`: a title exists and is not active. The counters are
    // remembered in every case, so the start of a game never rumbles.
    RumbleCue update(bool playing, int goodCount, int missCount, bool dead);

private:
    int good_ = 0;
    int miss_ = 0;
    bool dead_ = false;
};

// [SECTION] Preview run

struct ScriptedTap {
    double start = 0;       // game seconds
    double duration = 0;
    float fromX = 0, fromY = 0;
    float toX = 0, toY = 0;
    int state = 0;          // 0 waiting, 1 down, 2 done
};

// The preview's one tap on START at 2 s for 0.12 s; START's place is in
// centred coordinates with y up. Without a START button: the point (60, 240).
ScriptedTap startTap(bool haveStart, float startX, float startY);

// Appends the touches (finger 9) the taps produce at game time `game`.
void stepScript(std::vector<ScriptedTap>& taps, double game, std::vector<plat::TouchEvent>& out);

// [SECTION] Web button

// The address to open for `url` under the "web_button" setting: "archive"
// swaps the game's own site for its archived copy, "off" opens nothing (an
// empty result), anything else opens the address as it is.
std::string urlToOpen(const std::string& url, const std::string& webButton);

}  // namespace host
