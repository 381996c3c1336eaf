// Binds the app delegate to the host: lifecycle, tick, touches and the
// readings the host's rumble and preview tap need.
#include "game/app/orvanta_game.h"

#include <vector>

#include "game/app/orvanta.h"
#include "game/button.h"
#include "game/core.h"
#include "game/font.h"
#include "game/game_globals.h"
#include "game/sound_tables.h"
#include "game/save_file.h"
#include "game/title.h"
#include "ios/foundation.h"

namespace host {

namespace {

// Delegates and the process-wide objects they create stay reachable until
// the process ends (they are never freed), also when a second delegate is made
// in the same process.
std::vector<NSObject*>& keptObjects() {
    // The vector is made with new and never deleted, so it outlives static destruction and every
    // pointer pushed into it stays reachable until the process ends.
    static auto* kept = new std::vector<NSObject*>;
    return *kept;
}

class OrvantaGame final : public HostGame {
public:
    void launch() override {
        // The sound and font globals are recorded before the delegate is created, and a null one
        // is skipped.
        for (NSObject* o : {static_cast<NSObject*>(sfx), static_cast<NSObject*>(bgm), static_cast<NSObject*>(font)})
            if (o) keptObjects().push_back(o);
        app_ = new orvanta;
        keptObjects().push_back(app_);
        // The save file is read before initApp is called, so the saved image is already in place
        // when initialisation starts.
        app_->load();
        app_->initApp(nullptr);
        NSLog("applicationDidFinishLaunching");
    }
    void pause() override { app_->pause(1); }
    void resume() override { app_->resume(); }
    int isPaused() override { return app_->isPaused(); }
    void setView() override { app_->setView(nullptr); }
    void calc() override { app_->calc(); }
    void draw() override { app_->draw(); }
    void setDrawDone() override { app_->setDrawDone(1); }
    // Reads scrnRot directly. setAcceleration only ever sets it to a value returned by
    // rotationForTilt.
    int screenRotation() override { return app_->scrnRot; }
    void setAcceleration(float x, float y, float z) override { app_->setAcceleration(x, y, z); }
    bool save() override { return app_->save() != 0; }
    std::string savePath() override { return savefile::path(); }
    // Writes the START button's centre into x and y. If that button does not exist yet, it returns
    // false and leaves x and y untouched.
    bool startButton(float& x, float& y) override {
        const CButton* b = app_->buttons[orvanta::kStart];
        if (!b) return false;
        x = b->pos[0];
        y = b->pos[1];
        return true;
    }
    CoreCounters counters() override {
        CoreCounters c;
        // Before launch, or while the delegate has no core, the counters come back exactly as
        // CoreCounters constructs them.
        if (!app_ || !app_->core) return c;
        c.haveCore = true;
        // Playing needs a title that exists and is not active, so a null title counts as not
        // playing.
        c.playing = app_->title && !app_->title->isActive();
        c.good = app_->core->count;
        c.miss = app_->core->miss;
        c.dead = app_->core->isDead();
        return c;
    }
    void touchesBegan(NSSet* t, UIEvent* e) override { app_->touchesBegan_withEvent(t, e); }
    void touchesMoved(NSSet* t, UIEvent* e) override { app_->touchesMoved_withEvent(t, e); }
    void touchesEnded(NSSet* t, UIEvent* e) override { app_->touchesEnded_withEvent(t, e); }
    void touchesCancelled(NSSet* t, UIEvent* e) override { app_->touchesCancelled_withEvent(t, e); }

    orvanta* delegate() const { return app_; }

private:
    orvanta* app_ = nullptr;
};

}  // namespace

std::unique_ptr<HostGame> makeOrvantaGame() { return std::make_unique<OrvantaGame>(); }

orvanta* orvantaDelegate(HostGame* game) {
    // dynamic_cast yields null for any HostGame that is not an OrvantaGame. A game that has not
    // launched yet still holds a null app_.
    auto* g = dynamic_cast<OrvantaGame*>(game);
    return g ? g->delegate() : nullptr;
}

}  // namespace host
