/*
 * Runs two random generators behind ios_random. appleSeed fills 31 words by Park–Miller steps and
 * discards 310 draws. appleNext adds the rear word into the front word and returns that sum
 * shifted right by one. g_randomMode chooses which process-wide state advances, and ios_srandom
 * reseeds both.
 */
#include "ios/apple_random.h"

#include "ios/foundation.h"

namespace ios {

int g_randomMode = 0;

namespace {

AppleRandom seeded(unsigned seed) {
    AppleRandom g;
    appleSeed(g, seed);
    return g;
}

AppleRandom r_state = seeded(1);
uint32_t th_state = 1;

uint32_t xorshiftNext() {
    // A zero xorshift state would stay zero forever, so zero is treated as 1.
    uint32_t x = th_state ? th_state : 1;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    th_state = x;
    return x & 0x7FFFFFFFu;
}

}  // namespace

int32_t appleGood(int32_t x) {
    if (x == 0) x = 123459876;
    int32_t hi = x / 127773;
    int32_t lo = x % 127773;
    x = 16807 * lo - 2836 * hi;
    if (x < 0) x += 0x7FFFFFFF;
    return x;
}

void appleSeed(AppleRandom& g, unsigned seed) {
    g.words[0] = seed;
    for (int i = 1; i < 31; ++i)
        g.words[i] = static_cast<uint32_t>(appleGood(static_cast<int32_t>(g.words[i - 1])));
    g.front = 3;
    g.rear = 0;
    for (int i = 0; i < 10 * 31; ++i) appleNext(g);
}

uint32_t appleNext(AppleRandom& g) {
    g.words[g.front] += g.words[g.rear];
    uint32_t result = g.words[g.front] >> 1;
    // Front and rear wrap independently, staying 3 apart modulo 31: front 30 → 0 moves rear from
    // 27 to 28.
    if (++g.front > 30) {
        g.front = 0;
        ++g.rear;
    } else if (++g.rear > 30) {
        g.rear = 0;
    }
    return result;
}

void setRandomMode(int mode) { g_randomMode = mode; }

}  // namespace ios

void apple_srandom(unsigned seed) { ios::appleSeed(ios::r_state, seed); }

void ios_srandom(unsigned seed) {
    NSLog("srandom(%u)", seed);
    ios::th_state = seed;
    apple_srandom(seed);
}

long ios_random() {
    if (ios::g_randomMode == 1) return static_cast<long>(ios::xorshiftNext());
    return static_cast<long>(ios::appleNext(ios::r_state));
}
