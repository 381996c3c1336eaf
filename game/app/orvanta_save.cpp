// The app delegate's save file: read at start-up, the suspended run put back
// by CONTINUE, and the live state gathered and written at the end of a run.
#include <cmath>

#include "game/app/orvanta.h"
#include "game/core.h"
#include "game/gameover.h"
#include "game/hiyoko.h"
#include "game/meteos.h"
#include "game/save_file.h"
#include "game/title.h"

bool orvanta::load() {
    const std::string path = savefile::path();
    const bool ok = savefile::read(path, saveImage);
    saveUnread = !ok && savefile::exists(path);
    // Saves come from other machines and backups: the game's tables and
    // matrices must never see values it could not have written itself.
    savefile::sanitize(saveImage);
    return ok;
}

void orvanta::gatherSaveInfo() {
    saveImage.score = lastScore;
    for (int i = 0; i < 5; ++i) saveImage.hiscore[i] = hiScores[i];
    if (title->isActive() || gameover->isActive() || core->isDead()) {
        saveImage.iscontinue = 0;
        return;
    }
    saveImage.iscontinue = 1;
    core->gatherSaveInfo(&saveImage.core);
    meteos->gatherSaveInfo(&saveImage.meteo);
    saveImage.hiyoko = hiyoko->touched();
    saveImage.camz = eyeTarget.z;
}

int orvanta::save() {
    if (!titleLeft) return 1;
    gatherSaveInfo();
    const std::string path = savefile::path();
    // The new save would take the place of a file nobody has seen: keep that first.
    if (saveUnread && savefile::exists(path)) {
        if (savefile::keepUnread(path).empty()) return 0;
    }
    saveUnread = false;
    return savefile::write(path, saveImage) ? 1 : 0;
}

void orvanta::restoreSaveInfo() {
    core->restoreSaveInfo(&saveImage.core);
    meteos->restoreSaveInfo(&saveImage.meteo);
    hiyoko->setTouched(saveImage.hiyoko);
    float z = saveImage.camz;
    if (!std::isfinite(z) || z < 10.0f || z > 20.0f) z = std::isfinite(z) && z > 20.0f ? 20.0f : 10.0f;
    eyeTarget.z = eyePrev.z = z;

    const float life = core->life();
    int lit = life > 0 ? static_cast<int>(life / 10.0f) : 0;
    if (lit > 10) lit = 10;
    for (int i = 0; i < lit; ++i) {
        if (gaugeAlpha[i] < 1.0f) gaugeAlpha[i] = 1.0f;
        for (int c = 0; c < 4; ++c) gaugeColor[i][c][3] = 255;
    }
    meteos->calc();
}
