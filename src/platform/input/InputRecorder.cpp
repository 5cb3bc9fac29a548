/*
 * Turns each frame's InputFrame, which holds only a pointer state and some flags, back into the
 * separate JSON lines that reproduce it. Record writes a frame's lines in a fixed order through
 * Write and flushes once at the end. lastPosition_ links the frames: a pointer that stays held
 * gives a move line only when it has left the point last written. The first write or flush error
 * sets failed_, after which nothing more is written and no second error is logged.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/KeyNames.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/WindowPoints.h"

namespace platform {

namespace {

// The shortest decimal that reads back as `value` (0.016666668 for 1/60, not 0.01666666753...).
double ShortestDecimal(float value) {
    // Nine significant digits identify any finite float, so the loop stops there. For 0.1f one
    // digit is enough: "0.1" narrows to the same float, so 0.1 is returned rather than
    // 0.10000000149.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // Read back the way the replay reads it: as a double, then narrowed.
        const double decimal = std::strtod(text, nullptr);
        if (static_cast<float>(decimal) == value) {
            return decimal;
        }
    }
    // Reached only by a NaN, which compares unequal even to itself.
    return value;
}

}  // namespace

Result<InputRecorder> InputRecorder::Open(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (f == nullptr) {
        return Result<InputRecorder>::Error("cannot write the recording " + file.string() + ": " +
                                            std::strerror(errno));
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(f, file.string()));
}

InputRecorder::InputRecorder(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)) {}

InputRecorder::~InputRecorder() {
    // file_ is never null, since Open constructs a recorder only after fopen succeeded. Closing
    // can still write buffered data, so its result is checked too.
    if (std::fclose(file_) != 0 && !failed_) {
        LogError("Recording " + QuoteForLog(name_) +
                 " could not be completed: " + std::strerror(errno));
    }
}

void InputRecorder::Write(const std::string& line) {
    if (failed_) {
        return;
    }
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
        failed_ = true;
        LogError("Recording " + QuoteForLog(name_) + " stopped: " + std::strerror(errno));
    }
}

void InputRecorder::WritePointer(int frame, const char* type, glm::vec2 pixels) {
    const glm::dvec2 points = PixelsToWindowPoints(pixels);
    nlohmann::ordered_json line{{"frame", frame}, {"type", type}, {"x", points.x}, {"y", points.y}};
    Write(line.dump());
    lastPosition_ = pixels;
}

void InputRecorder::Record(int frame, float seconds, const InputFrame& input) {
    Write(nlohmann::ordered_json{
        {"frame", frame}, {"type", "frame"}, {"dt", ShortestDecimal(seconds)}}
              .dump());
    if (input.resizedTo != glm::ivec2(0, 0)) {
        // Before the frame's pointer: its positions convert with the new screen.
        const double density = Screen::Density();
        // A width of 1080 pixels at density 3 is written as 360 points.
        Write(nlohmann::ordered_json{
            {"frame", frame},
            {"type", "resize"},
            {"w", ShortestDecimal(static_cast<float>(input.resizedTo.x / density))},
            {"h", ShortestDecimal(static_cast<float>(input.resizedTo.y / density))}}
                  .dump());
    }
    const glm::vec2 at = input.pointerPosition;
    // One position per frame: a press and a release in the same frame happen at one point,
    // in the order that leaves the pointer as `pointerHeld` says.
    if (input.pointerWentDown && input.pointerWentUp && input.pointerHeld) {
        // The pointer was held, let go and pressed again. With "down" written first, a replay
        // would end the frame released.
        WritePointer(frame, "up", at);
        WritePointer(frame, "down", at);
    } else {
        // A release line carries its own position, so no move line precedes it. A pointer that
        // moves while not held leaves no line.
        if (input.pointerWentDown) {
            WritePointer(frame, "down", at);
        } else if (input.pointerHeld && at != lastPosition_) {
            WritePointer(frame, "move", at);
        }
        if (input.pointerWentUp) {
            WritePointer(frame, "up", at);
        }
    }
    if (input.backWentDown) {
        Write(nlohmann::ordered_json{{"frame", frame}, {"type", "key"}, {"key", "escape"}}.dump());
    }
    // keysWentDown is a bit mask, so several keys in one frame give several lines, in table order.
    for (const auto& [key, name] : KEY_NAMES) {
        if ((input.keysWentDown & static_cast<std::uint32_t>(key)) != 0) {
            Write(nlohmann::ordered_json{{"frame", frame}, {"type", "key"}, {"key", name}}.dump());
        }
    }
    if (!input.typed.empty()) {
        Write(nlohmann::ordered_json{{"frame", frame}, {"type", "text"}, {"text", input.typed}}
                  .dump());
    }
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
        LogError("Recording " + QuoteForLog(name_) + " stopped: " + std::strerror(errno));
    }
}

}  // namespace platform
