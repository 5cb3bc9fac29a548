#pragma once
// The names of the game's keys in a recording ("key" events of InputRecorder / InputReplay).

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Input.h"

namespace platform {

inline constexpr std::array<std::pair<Key, std::string_view>, 10> KEY_NAMES{{
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Backspace, "backspace"},
    {Key::Undo, "undo"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::Tab, "tab"},
    {Key::BackTab, "backtab"},
}};

inline std::optional<Key> KeyNamed(std::string_view name) {
    for (const auto& [key, text] : KEY_NAMES) {
        if (text == name) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace platform
