// Child processes with their standard streams discarded: the launcher never
// reads them, and a child writing into a pipe nobody drains would block.
#include "support/process.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_properties.h>

#include <atomic>

namespace ov {

namespace {
std::atomic<CreateProcessFn> gCreate{nullptr};
}

void setCreateProcessFnForTests(CreateProcessFn fn) { gCreate.store(fn); }

SDL_Process* spawnProcess(const char* const* argv) {
    if (!argv || !argv[0]) {
        SDL_SetError("No program to start.");
        return nullptr;
    }
    SDL_PropertiesID props = SDL_CreateProperties();
    if (!props) return nullptr;
    // SDL only reads the argument list; the cast drops the const its API lacks.
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER,
                           const_cast<char**>(argv));
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_NULL);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_NULL);
    CreateProcessFn create = gCreate.load();
    SDL_Process* proc = create ? create(props) : SDL_CreateProcessWithProperties(props);
    SDL_DestroyProperties(props);
    return proc;
}

}  // namespace ov
