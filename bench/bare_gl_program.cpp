// The reference for the programs' start-up: a bare SDL3 + OpenGL program that
// opens a 960 x 640 window, clears it once, presents, reports "bare: first frame"
// on stderr and waits to be ended. The benchmarks time it from exec, as they time
// the game program.
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>
#include <SDL3/SDL_opengl.h>

#include <cstdio>

int main(int, char*[]) {
    if (!SDL_Init(SDL_INIT_VIDEO)) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* win = SDL_CreateWindow("bare", 960, 640, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!gl) return 1;
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(win);
    glFinish();
    std::fprintf(stderr, "bare: first frame\n");
    std::fflush(stderr);
    for (bool running = true; running;) {
        SDL_Event e;
        while (SDL_WaitEventTimeout(&e, 100))
            if (e.type == SDL_EVENT_QUIT) running = false;
    }
    SDL_GL_DestroyContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
