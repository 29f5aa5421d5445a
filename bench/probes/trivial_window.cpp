// The smallest SDL window program: a window with SDL's accelerated renderer (what an SDL program gets by
// default), or with "software" SDL's software renderer on the window surface (what the game draws with where
// OpenGL runs on the processor), one cleared and filled frame every 1/60 s. The window benchmarks measure
// the game's start-up and memory against it.
// Usage: tenfold_trivial_window FRAMES [software]. Prints "first-frame" once its first frame is shown, and at
// its end where its resident memory lies ("rss_anon_mb=N", "rss_file_mb=N", "rss_shmem_mb=N").
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "trivial window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "trivial window: %s\n", SDL_GetError());
        return 1;
    }
    const bool software = argc > 2 && std::strcmp(argv[2], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r =
        software ? nullptr
                 : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "trivial window: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 30, 40, 60, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 200, 180, 90, 255);
        SDL_Rect box{40 + i % 100, 60, 120, 80};
        SDL_RenderFillRect(r, &box);
        SDL_RenderPresent(r);
        if (i == 0) {
            std::puts("first-frame");
            std::fflush(stdout);
        }
        SDL_Delay(16);
    }
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            long kb = 0;
            if (std::sscanf(line, "RssAnon: %ld", &kb) == 1) std::printf("rss_anon_mb=%.2f\n", kb / 1024.0);
            if (std::sscanf(line, "RssFile: %ld", &kb) == 1) std::printf("rss_file_mb=%.2f\n", kb / 1024.0);
            if (std::sscanf(line, "RssShmem: %ld", &kb) == 1) std::printf("rss_shmem_mb=%.2f\n", kb / 1024.0);
        }
        std::fclose(status);
        std::fflush(stdout);
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
