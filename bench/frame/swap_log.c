// Preloaded into a game by run_frame_bench.sh: writes one line per presented frame to the file
// named by SWAP_LOG: "wall_seconds cpu_seconds" (wall on CLOCK_MONOTONIC, the clock the script
// reads before it starts the game; cpu is the whole process's). Works for any SDL2 game, so the
// peer is timed by exactly the same probe as ours.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static double Seconds(clockid_t id) {
    struct timespec ts;
    clock_gettime(id, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (!out) {
        const char* path = getenv("SWAP_LOG");
        if (!path) return;
        out = fopen(path, "w");
        if (!out) return;
        setvbuf(out, NULL, _IOLBF, 0);
    }
    fprintf(out, "%.6f %.6f\n", Seconds(CLOCK_MONOTONIC), Seconds(CLOCK_PROCESS_CPUTIME_ID));
}
