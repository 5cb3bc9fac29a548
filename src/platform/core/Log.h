#pragma once
// The engine's log: info, warning and error lines to stderr, and a capture hook for tests.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

/// Writes one line "[level] message" to stderr (unless a sink is installed).
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) {
    Log(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
    Log(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
    Log(LogLevel::Error, message);
}

using LogSink = std::function<void(LogLevel, std::string_view)>;
/// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

const char* LogLevelName(LogLevel level);

/// Longest stretch of an outside text (stored value, file, command line) quoted in a log line.
constexpr std::size_t MAX_QUOTED_BYTES = 200;

/// `text` in double quotes for a log line. A text longer than MAX_QUOTED_BYTES is cut there
/// (back to the start of a UTF-8 sequence) and ends in "…" followed by its full length, so a
/// huge stored value cannot flood the log: "\"abc…\" (1000000 bytes)".
std::string QuoteForLog(std::string_view text);

}  // namespace platform
