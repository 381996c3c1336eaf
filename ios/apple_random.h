#pragma once
// Random numbers from the same generator as the phone C library's random():
// the additive feedback generator with 31 words and separation 3. The game
// draws every random number from ios_random(); a fixed seed replays a run.
// Main thread only.
#include <cstdint>

namespace ios {

// One generator's state, so tests and tools can run their own copies.
struct AppleRandom {
    uint32_t words[31];
    int front;  // r_f
    int rear;   // r_r
};

// Seeds `g` as the phone's srandom(seed) does, including the 310 discarded draws.
void appleSeed(AppleRandom& g, unsigned seed);
// One draw, 0 .. 2^31 - 1.
uint32_t appleNext(AppleRandom& g);

// The Park-Miller step used while seeding (x * 16807 mod 2^31 - 1 in signed
// 32-bit arithmetic); 0 counts as 123459876, so good(0) is 520932930.
int32_t appleGood(int32_t x);

// 0 (the default and every value but 1): the phone-compatible generator;
// 1: a 13/17/5 xorshift over the seed, never selected by the game.
extern int g_randomMode;
void setRandomMode(int mode);

}  // namespace ios

// Seeds the process-wide phone-compatible generator (seeded with 1 at start).
void apple_srandom(unsigned seed);
// Logs "srandom(<seed>)" and seeds both generators.
void ios_srandom(unsigned seed);
// The next value, 0 .. 2^31 - 1, from the generator that g_randomMode selects.
long ios_random();
