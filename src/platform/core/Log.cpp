#include "platform/core/Log.h"

#include <cstdio>
#include <set>
#include <string>

namespace platform {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log(LogLevel level, std::string_view message) {
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
}

namespace {

// Control bytes, quotes and backslashes of an outside text, written so that the log line stays
// one line and cannot move the terminal's cursor or colour it.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 0xf];
                } else {
                    out += c;
                }
        }
    }
}

}  // namespace

std::string QuoteForLog(std::string_view text) {
    std::string quoted(1, '"');
    if (text.size() <= MAX_QUOTED_BYTES) {
        AppendEscaped(quoted, text);
        quoted.push_back('"');
        return quoted;
    }
    std::size_t cut = MAX_QUOTED_BYTES;
    // Never split a UTF-8 sequence: step back over continuation bytes (10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    AppendEscaped(quoted, text.substr(0, cut));
    quoted.append("\u2026\" (").append(std::to_string(text.size())).append(" bytes)");
    return quoted;
}

void LogWarningOnce(std::string_view message) {
    // Lines already written; a run sees a handful of distinct warnings about stored values.
    static std::set<std::string, std::less<>> seen;
    if (seen.contains(message)) {
        return;
    }
    seen.emplace(message);
    LogWarning(message);
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace platform
