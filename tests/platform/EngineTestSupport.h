#pragma once
// Helpers for tests that drive real scenes through the frame loop without a display.

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ObjectTemplates.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace testsupport {

/// Captures log lines for the lifetime of the object.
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
    bool Contains(platform::LogLevel level, const std::string& text) const {
        for (const Line& l : lines) {
            if (l.level == level && l.text == text) {
                return true;
            }
        }
        return false;
    }
    bool ContainsSubstring(const std::string& text) const {
        for (const Line& l : lines) {
            if (l.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<Line> lines;

private:
    platform::LogSink previous_;
};

/// Resets the engine's static state before and after a test.
class EngineReset {
public:
    EngineReset() { Clear(); }
    ~EngineReset() { Clear(); }

private:
    static void Clear() {
        platform::SceneManager::Reset();
        platform::ObjectTemplates::Clear();
        platform::Time::Reset();
        platform::Application::ClearQuit();
    }
};

}  // namespace testsupport
