// The known version's manifest. The digests belong to the original app, which
// this tree does not have; they stay empty until someone with a known-good copy
// fills them in (then set kManifestDigestsKnown). Until then every real copy
// checks as an unknown version.
#include "import/manifest.h"

namespace ov {

const bool kManifestDigestsKnown = false;

const std::array<ManifestEntry, kManifestSize> kManifest = {{
    {"Default.png", ""},
    {"Icon.png", ""},
    {"background.png", ""},
    {"core_energy.png", ""},
    {"core_material(256)C.png", ""},
    {"core_material(256)M.png", ""},
    {"font.png", ""},
    {"hane.png", ""},
    {"hiyoko_rocket.png", ""},
    {"lifezero_anime1.png", ""},
    {"lifezero_anime2.png", ""},
    {"lifezero_anime3.png", ""},
    {"meteo_blue.png", ""},
    {"meteo_newblue.png", ""},
    {"meteo_red.png", ""},
    {"newlife_naka.png", ""},
    {"newlife_waku.png", ""},
    {"panel.png", ""},
    {"particle.png", ""},
    {"space_hiyoko(32pix).png", ""},
    {"title.png", ""},
    {"bgm_gameover.caf", ""},
    {"oa_BGM_Track1_n.caf", ""},
    {"oa_BGM_Track2_n.caf", ""},
    {"oa_BGM_Track3_n.caf", ""},
    {"oa_BGM_Track4_n.caf", ""},
    {"oa_SE_NGhit.caf", ""},
    {"oa_SE_OKhit.caf", ""},
    {"oa_SE_almostdead(short).caf", ""},
    {"oa_SE_gameover.caf", ""},
    {"oa_SE_hiyokorocket2.caf", ""},
    {"oa_SE_kettei.caf", ""},
    {"oa_SE_levelup2.caf", ""},
    {"oa_SE_levelup_nomiss.caf", ""},
    {"oa_SE_lifeup.caf", ""},
    {"oa_SE_pinchinout.caf", ""},
    {"oa_SE_quit.caf", ""},
    {"oa_SE_spin_NE_2.caf", ""},
    {"oa_SE_spin_NW.caf", ""},
    {"oa_SE_spin_SE_2.caf", ""},
    {"oa_SE_spin_SW.caf", ""},
    {"oa_SE_start.caf", ""},
    {"oa_SE_text2.caf", ""},
    {"oa_SE_touch2.caf", ""},
    {"oa_count(short).caf", ""},
    {"oa_title_fine.caf", ""},
    {"orvanta", ""},
}};

const ManifestEntry& executableManifestEntry() { return kManifest[kManifestSize - 1]; }

}  // namespace ov
