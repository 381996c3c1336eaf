// The support information: facts about the system, the controllers, the files and the save,
// built into the report with the home folder hidden.
#include "App.h"
#include "pages/support_info.h"
#include "pages/system_lists.h"
#include "shell/game_log.h"
#include "shell/path_text.h"
#include "support/paths.h"
#include "ui/Input.h"

namespace ol {

std::string App::supportInfo() const {
    SupportFacts facts;
    gatherSystemFacts(facts);
    facts.glInfo = oui::gfx().glInfo;
    facts.controllers = controllerNames(oui::input().gamepads);
    facts.assetsComplete = assetsComplete;
    facts.saveValid = save.valid;
    facts.backupCount = int(backups.size());
    facts.dataDir = ov::Paths::dataDir();
    facts.portable = ov::Paths::portable();
    const std::string log = newestGameLog();
    facts.hasGameLog = !log.empty();
    gatherGameLog(facts, log);
    return buildSupportInfo(facts, *cfg, anonymizePath);
}

}  // namespace ol
