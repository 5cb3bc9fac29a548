#pragma once
// Plays a recording made by InputRecorder (`--replay FILE`) back into the game in place of real
// input, frame by frame. The file may be written by hand: lines in any frame order (events of
// one frame keep their order), blank lines skipped, `frame` lines optional (a frame without one
// keeps the host's own frame time: 1/60 s headless).
//
// The pointer carries over between frames as it would on a screen: after a "down" it stays held
// until an "up". Positions are window points, converted with the screen as it is when the frame
// runs; a "resize" line ({"frame":N,"type":"resize","w":360,"h":640}, window points) gives the
// size the window takes as frame N starts.

#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Status.h"

namespace platform {

class InputReplay {
public:
    /// Reads the whole file. Fails, naming the file and line, on a missing file or one that is
    /// not a regular file (a directory, a FIFO), a line that is not a JSON object, a frame
    /// below 1, an unknown type or key, a missing or non-finite number, or a position or size
    /// beyond 8192 points.
    static Result<InputReplay> Load(const std::filesystem::path& file);

    /// The input of frame `frame` (from 1): the frame's events applied to the pointer the
    /// earlier frames left. Call once per frame, in order.
    InputFrame Frame(int frame);
    /// The recorded time step of `frame`, if the file has one.
    std::optional<float> FrameSeconds(int frame) const;
    /// The window size in points that `frame` starts with, if the window was resized then:
    /// applied before Frame(frame), so that the frame's positions convert with the new screen.
    std::optional<glm::dvec2> ResizeInPoints(int frame) const;
    /// The highest frame the file mentions (0 for an empty file).
    int LastFrame() const { return lastFrame_; }

private:
    enum class EventType { Down, Move, Up, Back, GameKey, Text };
    struct Event {
        EventType type;
        glm::dvec2 points{0, 0};
        Key key = Key::Left;
        std::string text;
    };
    struct FrameEntry {
        std::optional<float> seconds;
        std::optional<glm::dvec2> resize;  // window points
        std::vector<Event> events;
    };

    InputReplay() = default;

    std::map<int, FrameEntry> frames_;
    int lastFrame_ = 0;
    glm::vec2 pointer_{0, 0};
    bool held_ = false;
};

}  // namespace platform
