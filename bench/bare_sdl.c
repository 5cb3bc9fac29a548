/* The yardstick for the game's start and rest: the least an SDL program does to show a frame.
 * Opens a 540x960 window and SDL's default renderer, clears, presents once and exits; with
 * --wait it then waits for events until it is told to quit (SIGTERM), as an idle game would.
 * scripts/bench runs it beside the game under the same X server, and with SDL's dummy video
 * driver beside a headless start. */
#include <SDL.h>
#include <string.h>

int main(int argc, char** argv) {
    const int wait = argc > 1 && strcmp(argv[1], "--wait") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (renderer == NULL) {
        SDL_Log("window or renderer: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 120, 140, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (wait && SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
