#pragma once
// Runs a shell command or the built game binary (SUMCROSS_BINARY) and collects what it prints.

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessRun {
    int status = -1;     // exit status; -1 when the process did not exit normally
    std::string output;  // what the command wrote to its standard output

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

inline ProcessRun RunShell(const std::string& command) {
    ProcessRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// The game binary with `arguments` (shell text: quote level ids in single quotes), without a
/// display or sound device; standard error joins the output.
inline ProcessRun RunSumcross(const std::string& arguments) {
    return RunShell(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + SUMCROSS_BINARY +
                    "' " + arguments + " 2>&1");
}

}  // namespace testsupport
