/*
 * Turns events into JSON lines and appends them to a file. CustomEvent shows the event to the
 * observer, builds the line on the calling thread and pushes it to the Writer. With threads, Push
 * only queues under a mutex and Run writes whole batches; the Emscripten Writer writes inside
 * Push. One static State holds the writer, the off switch and the observer.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/SafeFiles.h"

namespace platform {

namespace {

// Whole seconds in UTC. gmtime_r fills the local struct, so no static buffer is shared between
// threads; a four-digit year takes 20 characters plus the terminator.
std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Opens the event file for appending (never through a link, never a FIFO); when it cannot be
// opened, says so: no event is recorded.
bool OpenLog(const std::filesystem::path& file, UniqueFd& out) {
    Result<UniqueFd> opened = OpenRegularFileForAppending(file);
    if (!opened) {
        LogWarning("Analytics: " + opened.error() + "; events are not recorded");
        return false;
    }
    out = std::move(*opened);
    return true;
}

// Appends lines; a failed write is logged once, the game goes on.
void AppendLines(int fd, const std::string& text, bool& failed) {
    // The write is tried on each call; the flag silences only the repeated warnings.
    if (const Status written = WriteAll(fd, text); !written && !failed) {
        failed = true;
        LogWarning("Analytics: cannot append events: " + written.message());
    }
}

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each event is written at once on the main thread (one
// short line into the in-memory file system) and shown in the browser's console.
class Writer {
public:
    bool Start(const std::filesystem::path& file) {
        Stop();
        if (!OpenLog(file, out_)) {
            return false;
        }
        return true;
    }
    void Push(const std::string& line) {
        if (!out_.IsOpen()) {
            return;
        }
        AppendLines(out_.Get(), line + '\n', failed_);
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_INFO, "analytics: %s", line.c_str());
    }
    void Stop() { out_.Reset(); }

private:
    UniqueFd out_;
    bool failed_ = false;
};
#else
// Owns the writer thread; one per run.
class Writer {
public:
    bool Start(const std::filesystem::path& file) {
        // An earlier thread must be joined first: assigning to a joinable std::thread ends the
        // program.
        Stop();
        if (!OpenLog(file, out_)) {
            return false;
        }
        // Needs no lock, as no writer thread runs here. Left true after an earlier Stop, it would
        // make Run return after its first round.
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    void Push(std::string line) {
        // A joinable thread stands for an open log. Without one the line is dropped, or the queue
        // would grow with nobody to empty it.
        if (!thread_.joinable()) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(line));
        }
        wake_.notify_one();
    }
    void Stop() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                // Set under the mutex, so the change cannot fall between the writer's test of the
                // condition and its going to sleep, where the wake-up would be lost.
                stopping_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        // Closed only after the join, because Run writes to this descriptor without holding the
        // lock.
        out_.Reset();
    }
    ~Writer() { Stop(); }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            std::deque<std::string> batch;
            // Takes all waiting lines in one step. Three queued events become one text with three
            // line ends and one AppendLines call.
            batch.swap(queue_);
            const bool stop = stopping_;
            // The disk write runs unlocked, so a Push in the meantime waits for the queue at most,
            // not for the disk.
            lock.unlock();
            std::string text;
            for (const std::string& line : batch) {
                text.append(line).push_back('\n');
            }
            AppendLines(out_.Get(), text, failed_);
            lock.lock();
            // Lines pushed during the write are still in the queue; another round then writes them
            // before the thread ends, since the wait returns at once while stopping_ is set.
            if (stop && queue_.empty()) {
                return;
            }
        }
    }

    UniqueFd out_;
    bool failed_ = false;  // writer thread only
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
};
#endif

struct State {
    Writer writer;
    bool disabled = false;
    Analytics::Observer observer;
};

State& Service() {
    static State state;
    return state;
}

}  // namespace

void Analytics::Open(const std::filesystem::path& dataDir) {
    if (Service().disabled) {
        return;
    }
    Service().writer.Start(dataDir / "analytics.jsonl");
}

void Analytics::Disable() {
    // Stays set for the rest of the run: Open returns early from now on, so the writer is not
    // started again.
    Service().disabled = true;
    Service().writer.Stop();
}

void Analytics::CustomEvent(std::string_view event, const EventData& data) {
    State& s = Service();
    if (s.observer) {
        s.observer(event, data);
    }
    if (s.disabled) {
        return;
    }
    nlohmann::ordered_json line;
    line["event"] = event;
    for (const auto& [key, value] : data) {
        // The two reserved keys are skipped so that data cannot replace them. ordered_json keeps
        // insertion order: data with "levelId" and "time" yields event, levelId, then the time set
        // below.
        if (key != "event" && key != "time") {
            line[key] = value;
        }
    }
    line["time"] = UtcNow();
    // Indent -1 keeps the event on one line, and line breaks inside values are escaped. Invalid
    // UTF-8 is replaced; the default handler would throw.
    s.writer.Push(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::Close() {
    Service().writer.Stop();
}

void Analytics::SetObserver(Observer observer) {
    Service().observer = std::move(observer);
}

}  // namespace platform
