// Sumcross: entry point. Dispatches the inspection commands, otherwise starts the game.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("usage: sumcross [options]");
        return 0;
    }
    std::puts("Sumcross");
    return 0;
}
