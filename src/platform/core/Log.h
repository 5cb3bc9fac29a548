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
/// A warning about outside data that may be read again and again (a stored value read every
/// frame): the same line is written once per run, later copies are dropped.
void LogWarningOnce(std::string_view message);

using LogSink = std::function<void(LogLevel, std::string_view)>;
/// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

const char* LogLevelName(LogLevel level);

/// Longest stretch of an outside text (stored value, file, command line) quoted in a log line.
constexpr std::size_t MAX_QUOTED_BYTES = 200;

/// `text` in double quotes for a log line. A text longer than MAX_QUOTED_BYTES is cut there
/// (back to the start of a UTF-8 sequence) and ends in "…" followed by its full length, so a
/// huge stored value cannot flood the log: "\"abc…\" (1000000 bytes)". Control bytes, quotes
/// and backslashes are escaped (\n, \t, \r, \xNN, \", \\), so the text cannot break the line
/// or send escape codes to a terminal.
std::string QuoteForLog(std::string_view text);

}  // namespace platform
