#include "platform/core/Log.h"

#include <cstdio>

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

std::string QuoteForLog(std::string_view text) {
    std::string quoted(1, '"');
    if (text.size() <= MAX_QUOTED_BYTES) {
        quoted.append(text).push_back('"');
        return quoted;
    }
    std::size_t cut = MAX_QUOTED_BYTES;
    // Never split a UTF-8 sequence: step back over continuation bytes (10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    quoted.append(text.substr(0, cut));
    quoted.append("\u2026\" (").append(std::to_string(text.size())).append(" bytes)");
    return quoted;
}

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace platform
