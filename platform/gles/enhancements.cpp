/*
 * setEnhancements overwrites one stored copy; enh reads it.
 */
#include "platform/gles/enhancements.h"

namespace {
ov::EnhancementsCfg g_enh;
}  // namespace

const ov::EnhancementsCfg& enh() { return g_enh; }

void setEnhancements(const ov::EnhancementsCfg& cfg) { g_enh = cfg; }
