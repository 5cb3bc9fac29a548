/*
 * Parses a whole recording up front into one entry per frame number, then hands the entries out as
 * the game runs. Load checks each line and gives either a complete replay or an error, never a
 * part of a file. Frame folds a frame's events into one InputFrame and carries pointer_ and held_
 * forward, so its result depends on the calls before it. FrameSeconds and ResizeInPoints only look
 * entries up and may be called at any time, but a resize must reach the screen before Frame
 * converts that frame's positions.
 */
#include "platform/input/InputReplay.h"

#include "platform/input/KeyNames.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SafeFiles.h"
#include "platform/core/WindowPoints.h"

namespace platform {

namespace {

// Larger than any screen: a size or position beyond it is a broken file, not a window.
constexpr int MAX_WINDOW_POINTS = 8192;
// Hours of play; a larger file is not a recording.
constexpr size_t MAX_RECORDING_BYTES = size_t{256} << 20;

using Json = nlohmann::json;

// Gives nothing for a missing key, a value of another type such as the string "12", or a number
// that is not finite, so callers need a single check.
std::optional<double> FiniteNumber(const Json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

Result<InputReplay> InputReplay::Load(const std::filesystem::path& file) {
    // A directory, a FIFO or a device is refused here rather than read as an empty recording
    // or waited on.
    const Result<std::string> content = ReadRegularFile(file, MAX_RECORDING_BYTES, Links::Follow);
    if (!content) {
        return Result<InputReplay>::Error("cannot read the recording: " + content.error());
    }
    std::unique_ptr<InputReplay> replay(new InputReplay());
    std::istringstream in(*content);
    std::string text;
    // Blank lines are counted although they are skipped, so the number in an error message matches
    // the line in the file.
    for (int number = 1; std::getline(in, text); ++number) {
        auto fail = [&](const std::string& what) {
            return Result<InputReplay>::Error(QuoteForLog(file.native()) + ":" +
                                              std::to_string(number) + ": " + what);
        };
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // Broken JSON gives a discarded value here instead of an exception. That value is not an
        // object, so the next check catches both cases.
        const Json line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!line.is_object()) {
            return fail("not a JSON object");
        }
        // The number is range checked as 64 bits before it is narrowed to int: 3000000000 is
        // refused instead of wrapping. 12.0 is refused as well, because the parser stores it as a
        // floating-point number.
        const auto frameField = line.find("frame");
        if (frameField == line.end() || !frameField->is_number_integer() ||
            frameField->get<std::int64_t>() < 1 ||
            frameField->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            return fail("\"frame\" must be a whole number from 1");
        }
        const int frame = static_cast<int>(frameField->get<std::int64_t>());
        const auto typeField = line.find("type");
        // A missing or non-string type becomes an empty name, which matches no branch below and
        // ends in the error of the last one.
        const std::string type =
            typeField != line.end() && typeField->is_string() ? typeField->get<std::string>() : "";
        // Creates the entry at the frame's first line and finds it again for later ones, so the
        // lines of one frame may lie apart in the file. Events add up in file order, while a
        // repeated "dt" or resize replaces the earlier one.
        FrameEntry& entry = replay->frames_[frame];
        if (type == "frame") {
            const auto dt = FiniteNumber(line, "dt");
            if (!dt || *dt < 0) {
                return fail("\"dt\" must be a number of seconds, at least 0");
            }
            entry.seconds = static_cast<float>(*dt);
        } else if (type == "down" || type == "move" || type == "up") {
            const auto x = FiniteNumber(line, "x");
            const auto y = FiniteNumber(line, "y");
            if (!x || !y) {
                return fail("a pointer event needs numbers \"x\" and \"y\"");
            }
            // Bounded like a resize: no window is larger, and every conversion to pixels and
            // world units stays finite and in range.
            if (std::abs(*x) > MAX_WINDOW_POINTS || std::abs(*y) > MAX_WINDOW_POINTS) {
                return fail("a pointer event needs \"x\" and \"y\" from -" +
                            std::to_string(MAX_WINDOW_POINTS) + " to " +
                            std::to_string(MAX_WINDOW_POINTS) + " points");
            }
            const EventType kind = type == "down"   ? EventType::Down
                                   : type == "move" ? EventType::Move
                                                    : EventType::Up;
            // Key::Left only fills the field here and in the other events without a key; Frame
            // reads it for GameKey events alone.
            entry.events.push_back({kind, {*x, *y}, Key::Left, {}});
        } else if (type == "key") {
            const auto key = line.find("key");
            const std::string name =
                key != line.end() && key->is_string() ? key->get<std::string>() : "";
            // "escape" is not in KEY_NAMES, so KeyNamed would not find it. It becomes a Back
            // event, which sets backWentDown and not a game key.
            if (name == "escape") {
                entry.events.push_back({EventType::Back, {}, Key::Left, {}});
            } else if (const std::optional<Key> game = KeyNamed(name)) {
                entry.events.push_back({EventType::GameKey, {}, *game, {}});
            } else {
                return fail(
                    "\"key\" must be escape, left, right, up, down, backspace, undo, enter, "
                    "space, tab or backtab");
            }
        } else if (type == "text") {
            const auto typed = line.find("text");
            if (typed == line.end() || !typed->is_string()) {
                return fail("a text event needs a string \"text\"");
            }
            entry.events.push_back({EventType::Text, {}, Key::Left, typed->get<std::string>()});
        } else if (type == "resize") {
            const auto w = FiniteNumber(line, "w");
            const auto h = FiniteNumber(line, "h");
            if (!w || !h || *w < 1 || *h < 1 || *w > MAX_WINDOW_POINTS || *h > MAX_WINDOW_POINTS) {
                return fail("a resize needs sizes \"w\" and \"h\" from 1 to " +
                            std::to_string(MAX_WINDOW_POINTS) + " points");
            }
            entry.resize = glm::dvec2(*w, *h);
        } else {
            return fail("\"type\" must be frame, down, move, up, key, text or resize");
        }
        // A bare frame line counts too, so LastFrame includes idle frames at the end of a
        // recording.
        replay->lastFrame_ = std::max(replay->lastFrame_, frame);
    }
    return replay;
}

InputFrame InputReplay::Frame(int frame) {
    InputFrame input;
    const auto it = frames_.find(frame);
    if (it != frames_.end()) {
        // Down then up sets both flags and leaves held_ false; up then down sets both and leaves
        // it true, which are the two orders InputRecorder writes. When a frame has several
        // positions the last one wins: a down at (10, 10) and a move to (30, 40) give a press
        // reported at the second point.
        for (const Event& e : it->second.events) {
            switch (e.type) {
                case EventType::Down:
                    input.pointerWentDown = true;
                    held_ = true;
                    pointer_ = WindowPointsToPixels(e.points);
                    break;
                case EventType::Move:
                    pointer_ = WindowPointsToPixels(e.points);
                    break;
                case EventType::Up:
                    input.pointerWentUp = true;
                    held_ = false;
                    pointer_ = WindowPointsToPixels(e.points);
                    break;
                case EventType::Back:
                    input.backWentDown = true;
                    break;
                case EventType::GameKey:
                    input.PressKey(e.key);
                    break;
                case EventType::Text:
                    input.typed += e.text;
                    break;
            }
        }
    }
    // Set even for a frame without events: a pointer pressed in frame 5 and released in frame 9 is
    // reported as held in frames 5 to 8.
    input.pointerPosition = pointer_;
    input.pointerHeld = held_;
    return input;
}

std::optional<float> InputReplay::FrameSeconds(int frame) const {
    const auto it = frames_.find(frame);
    // Empty both for a frame the file does not mention and for one whose lines hold no "dt".
    return it != frames_.end() ? it->second.seconds : std::nullopt;
}

std::optional<glm::dvec2> InputReplay::ResizeInPoints(int frame) const {
    const auto it = frames_.find(frame);
    return it != frames_.end() ? it->second.resize : std::nullopt;
}

}  // namespace platform
