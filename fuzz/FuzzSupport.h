#pragma once
// Shared by the fuzz targets: a check that stops the run on a broken invariant, and a log sink
// that insists every line stays short, whatever the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"

namespace fuzzsupport {

/// Aborts with `what` when `condition` is false, so libFuzzer keeps the input as a crash.
inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

/// Longest log line any input may cause: quoted outside text is cut to 200 bytes, and the
/// fixed words around it are far shorter than the rest.
constexpr std::size_t MAX_LOG_LINE = 1000;

/// Drops log lines after checking their length.
inline void QuietBoundedLog() {
    platform::SetLogSink([](platform::LogLevel, std::string_view line) {
        Require(line.size() <= MAX_LOG_LINE, "a log line longer than 1000 bytes");
    });
}

}  // namespace fuzzsupport
