#pragma once
// What every libFuzzer entry point shares. The bodies (<name>_fuzz.h) return
// null when the input was handled correctly, or a short text naming the broken
// promise; the unit tests run the same bodies over the saved regression inputs.
#include <cstdio>
#include <cstdlib>

#include <SDL3/SDL_log.h>

namespace ovfuzz {

// Parsers log their refusals; millions of lines would only slow the run down.
inline void silenceLogs() {
    SDL_SetLogOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

// A broken promise is a finding like a crash: stop with the input saved.
inline void require(const char* problem) {
    if (!problem) return;
    std::fprintf(stderr, "fuzz: %s\n", problem);
    std::abort();
}

}  // namespace ovfuzz
