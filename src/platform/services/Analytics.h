#pragma once
// The analytics service: named custom events with a string-keyed data map.
//
// Events are appended as JSON lines to `analytics.jsonl` in the data directory, for example
//   {"event":"GameCompleted","levelId":"+3","time":"2026-12-22T10:00:00Z"}
// Sending never blocks the frame on the disk: a writer thread does the I/O (the browser build,
// which has no threads, writes each line at once and also logs it to the console). Close()
// (called on a clean exit) writes every event sent so far before it returns. Without Open() or
// after Disable() events are dropped silently; observers still see them.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Analytics {
public:
    using EventData = std::map<std::string, std::string>;
    using Observer = std::function<void(std::string_view event, const EventData& data)>;

    /// Starts writing to `dataDir/analytics.jsonl`. A file that cannot be opened is logged
    /// once at warning level; the game goes on without analytics.
    static void Open(const std::filesystem::path& dataDir);
    /// Turns sending off for the rest of the run (--no-analytics).
    static void Disable();
    /// Queues one event; returns at once and reports nothing back.
    static void CustomEvent(std::string_view event, const EventData& data);
    /// Writes what is queued and stops the writer.
    static void Close();

    /// Sees every event sent, on the sending thread (tests, the autoplay soak).
    static void SetObserver(Observer observer);
};

}  // namespace platform
