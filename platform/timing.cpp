// The host loop's clock and its sleep: coarse sleeps, then short steps so the
// deadline is met without busy waiting.
#include <SDL3/SDL.h>

#include "platform/platform.h"

namespace plat {

double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void sleepUntil(double t) {
    for (;;) {
        const double r = t - nowSeconds();
        if (!(r > 0)) return;  // also ends a NaN deadline
        if (r > 0.002)
            SDL_DelayNS(static_cast<Uint64>((r < 3600.0 ? r - 0.0015 : 3600.0) * 1e9));
        else
            SDL_DelayNS(100000);
    }
}

}  // namespace plat
