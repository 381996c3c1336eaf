#pragma once
// The process-wide sound, music and font objects. The app delegate sets them;
// where no delegate exists (the launcher's background) they stay null and
// every object skips its sounds.
class CSfx;
class CBgm;
class CFont;

extern CSfx* sfx;
extern CBgm* bgm;
extern CFont* font;
