// The shims, the render scale and the enhancement settings as the launcher
// links them: this program links ov_platform_gles and nothing else of the
// platform layer, so a shim that reached for the window, the event pump or the
// input mapper would fail to link here.
#include <gtest/gtest.h>

#include "platform/gles/enhancements.h"
#include "platform/gles/render_scale.h"
#include "platform/gles/shims.h"

namespace {

TEST(GlesAlone, EveryEntryPointLinksWithoutTheWindow) {
    // Taking the addresses makes the linker resolve each function and all it uses.
    const void* entryPoints[] = {
        reinterpret_cast<const void*>(&gles1::Viewport),
        reinterpret_cast<const void*>(&gles1::Scissor),
        reinterpret_cast<const void*>(&gles1::LineWidth),
        reinterpret_cast<const void*>(&gles1::PointSize),
        reinterpret_cast<const void*>(&gles1::Enable),
        reinterpret_cast<const void*>(&gles1::Disable),
        reinterpret_cast<const void*>(&gles1::GetIntegerv),
        reinterpret_cast<const void*>(&gles1::CopyTexImage2D),
        reinterpret_cast<const void*>(&gles1::renderScale),
        reinterpret_cast<const void*>(&plat::setCopyHooks),
        reinterpret_cast<const void*>(&enh),
        reinterpret_cast<const void*>(&setEnhancements),
    };
    for (const void* p : entryPoints) EXPECT_NE(p, nullptr);

    // Where the platform never starts the shims are the plain calls.
    EXPECT_EQ(plat::g_scale, 1);
    EXPECT_FLOAT_EQ(gles1::renderScale(), 1.0f);
    EXPECT_EQ(plat::copyHookBefore(), nullptr);
    EXPECT_EQ(plat::copyHookAfter(), nullptr);
}

TEST(GlesEnhancements, DefaultsUntilPublished) {
    // As the launcher sees them: nothing published (this test puts them back).
    const ov::EnhancementsCfg defaults;
    EXPECT_EQ(enh().preset, "original");
    EXPECT_FALSE(enh().reduce_flashing);
    EXPECT_FALSE(enh().high_contrast_meteors);
    EXPECT_FALSE(enh().infinite_life);
    EXPECT_FALSE(enh().show_touches);
    EXPECT_EQ(enh().start_level, 1);
    EXPECT_EQ(enh().fixed_seed, 0);
    ov::EnhancementsCfg e;
    e.preset = "custom";
    e.reduce_flashing = true;
    e.high_contrast_meteors = true;
    e.infinite_life = true;
    e.start_level = 7;
    e.slow_motion = true;
    e.fix_button_hitbox = true;
    e.fix_star_twinkle = true;
    e.dev_options = true;
    e.show_touches = true;
    e.fixed_seed = 1234;
    e.photosensitivity_notice_shown = true;
    setEnhancements(e);
    const ov::EnhancementsCfg& got = enh();
    EXPECT_EQ(got.preset, "custom");
    EXPECT_TRUE(got.reduce_flashing && got.high_contrast_meteors && got.infinite_life && got.slow_motion &&
                got.fix_button_hitbox && got.fix_star_twinkle && got.dev_options && got.show_touches &&
                got.photosensitivity_notice_shown);
    EXPECT_EQ(got.start_level, 7);
    EXPECT_EQ(got.fixed_seed, 1234);
    setEnhancements(defaults);
    EXPECT_EQ(enh().preset, "original");
    EXPECT_FALSE(enh().show_touches);
}

}  // namespace
