#pragma once
// Runs a shell command or the built game binary (SUMCROSS_BINARY) and collects what it prints.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

/// The game binary with `arguments` started in the background (no display, no sound device),
/// its standard output and error going to `logFile`. Returns its process id, or -1.
inline pid_t StartSumcross(const std::string& arguments, const std::string& logFile) {
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '") +
                                SUMCROSS_BINARY + "' " + arguments + " >'" + logFile + "' 2>&1";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

/// Waits up to `limit` for process `pid` to end; its exit status, or -1 when it was killed by
/// a signal, or -2 when it is still running at the limit.
inline int WaitForExit(pid_t pid, std::chrono::duration<double> limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testsupport
