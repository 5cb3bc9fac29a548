// Sumcross: entry point. Dispatches the inspection commands, otherwise starts the game.
#include <cstdio>
#include <cstring>

#include "PrefsCommand.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "prefs") == 0) {
        return sumcross::RunPrefsCommand(argc - 2, argv + 2);
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("usage: sumcross [options]");
        return 0;
    }
    std::puts("Sumcross");
    return 0;
}
