#pragma once
// Writes the input the game gets, frame by frame, as JSON lines (`--record FILE`), for bug
// reports and for InputReplay:
//
//   {"frame":12,"type":"frame","dt":0.016666668}          the frame's time step, seconds
//   {"frame":12,"type":"down","x":270.0,"y":600.0}        the pointer went down at x, y
//   {"frame":12,"type":"move","x":271.5,"y":604.0}        it moved while held
//   {"frame":12,"type":"up","x":271.5,"y":604.0}          it was released
//   {"frame":12,"type":"key","key":"escape"}              the back key
//   {"frame":12,"type":"key","key":"left"}                a game key: left, right, up, down,
//                                                         backspace, undo, enter, space, tab,
//                                                         backtab (Shift+Tab)
//   {"frame":12,"type":"text","text":"7+"}                symbols typed
//   {"frame":12,"type":"resize","w":360,"h":640}          the window took this size in points
//
// Frames count from 1. Positions are window points (WindowPoints.h), written so that they read
// back to the same float. The frame line comes first, then a resize, then the frame's other
// events in the order they happened. Each frame is flushed, so a recording survives a crash of the
// game.

#include <cstdio>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Status.h"

namespace platform {

class InputRecorder {
public:
    /// Creates (or empties) `file`. Fails when it cannot be opened for writing.
    static Result<InputRecorder> Open(const std::filesystem::path& file);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Writes frame `frame`: its time step and the events that turn the previous frame's
    /// pointer into `input`'s. A write error is logged once and ends the recording.
    void Record(int frame, float seconds, const InputFrame& input);

private:
    InputRecorder(std::FILE* file, std::string name);
    void WritePointer(int frame, const char* type, glm::vec2 pixels);
    void Write(const std::string& line);

    std::FILE* file_;
    std::string name_;
    bool failed_ = false;
    glm::vec2 lastPosition_{0, 0};
};

}  // namespace platform
