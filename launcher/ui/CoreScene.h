#pragma once
// The game's own rotating core, drawn by the game's code into an offscreen multisampled
// target and added to the launcher's frame in a given viewport (the part of it the window shows).
#include <cstdint>

class CCore;

namespace scene {

class CoreScene {
public:
    // Seam: how GL entry points are found (SDL's lookup by default).
    using LookupFn = void* (*)(const char* name);
    static void setLookupForTests(LookupFn fn);

    CoreScene() = default;
    ~CoreScene() { shutdown(); }
    CoreScene(const CoreScene&) = delete;
    CoreScene& operator=(const CoreScene&) = delete;

    bool init();
    // A software driver sets up its multisample resolve on first use, tens of milliseconds:
    // one resolve of the drawable's size lets that happen at start-up rather than in the frame
    // that first shows the core. Only while the scene is not started; once is enough.
    void prepareResolve();
    void shutdown();
    void tick();
    void kick(float amount);
    void render(int x, int y, int w, int h, float visibility);

    bool started() const { return started_; }
    float spinSpeed() const;
    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }
    // How many times the core was drawn into the target (a core that has not moved is not redrawn).
    int coreDraws() const { return coreDraws_; }

private:
    bool lookupFunctions();
    void deleteTargets();
    bool makeTargets(int w, int h);
    // Draws the core into the target and resolves it: the target holds the tw x th pixels at
    // (sx, sy) of a w x h viewport.
    void drawCore(int w, int h, int sx, int sy, int tw, int th);

    bool started_ = false;
    // The core moved (or the target changed) since the target was last drawn.
    bool stale_ = true;
    int coreDraws_ = 0;
    // What the target holds: the viewport's width and height and the target's offset in it.
    int shown_[4] = {};
    CCore* core_ = nullptr;
    int width_ = 0, height_ = 0, samples_ = 0;
    uint32_t msFbo_ = 0, msColour_ = 0, msDepth_ = 0, resolveFbo_ = 0, resolveTex_ = 0;
    void* fn_[11] = {};
};

}  // namespace scene
