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

LogSink SetLogSink(LogSink sink) {
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace platform
