#pragma once
// Starting a child program with its standard streams discarded.
#include <SDL3/SDL_process.h>

namespace ov {

// Starts argv[0] with the null-terminated argument list `argv`; stdin reads
// nothing, stdout and stderr are discarded; working folder and environment
// are inherited. Returns the process (the caller waits for it and destroys
// it) or null with SDL's error text set.
SDL_Process* spawnProcess(const char* const* argv);

// Test seam over SDL_CreateProcessWithProperties. Null restores the real call.
using CreateProcessFn = SDL_Process* (*)(SDL_PropertiesID props);
void setCreateProcessFnForTests(CreateProcessFn fn);

}  // namespace ov
