// Per-level reads of the executable's tables, bounded to their 100 entries.
#include "game/data_tables.h"

#include <algorithm>

namespace tables {

int levelIndex(int level) { return std::clamp(level, 0, kLevels - 1); }

MeteoParam meteoParam(int level) {
    const float* p = f32(kMeteoParams);
    if (!p) return {0, 0};
    const int i = levelIndex(level);
    return {p[2 * i], p[2 * i + 1]};
}

int32_t scoreFor(int level) {
    const int32_t* p = i32(kScoreTable);
    return p ? p[levelIndex(level)] : 0;
}

}  // namespace tables
