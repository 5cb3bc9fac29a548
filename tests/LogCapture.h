#pragma once
// Collects the engine's log lines while alive; restores the previous sink afterwards.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    struct Line {
        platform::LogLevel level;
        std::string text;
    };

    LogCapture() {
        previous_ = platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { platform::SetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A line of `level` reads exactly `text`.
    bool Contains(platform::LogLevel level, const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.level == level && l.text == text; });
    }
    /// Some line, of any level, contains `text`.
    bool ContainsSubstring(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.text.find(text) != std::string::npos; });
    }
    /// The lines of `level`.
    std::vector<std::string> At(platform::LogLevel level) const {
        std::vector<std::string> result;
        for (const Line& l : lines) {
            if (l.level == level) {
                result.push_back(l.text);
            }
        }
        return result;
    }
    /// A line of `level` contains every one of `parts`.
    bool Has(platform::LogLevel level, std::initializer_list<std::string_view> parts) const {
        for (const std::string& text : At(level)) {
            if (std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
                    return text.find(part) != std::string::npos;
                })) {
                return true;
            }
        }
        return false;
    }
    void Clear() { lines.clear(); }

    std::vector<Line> lines;

private:
    platform::LogSink previous_;
};

}  // namespace testsupport
