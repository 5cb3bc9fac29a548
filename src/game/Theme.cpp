/*
 * Decides which look applies and counts its changes. Current asks the held value first, then the
 * run's override, then the store, and falls back to light. Both setters compare Current before and
 * after their work, so the version moves when the visible theme does, not at each call.
 */
#include "game/Theme.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace sumcross {

std::optional<ThemeName> Theme::Parse(std::string_view text) {
    if (text == "light") {
        return ThemeName::Light;
    }
    if (text == "dark") {
        return ThemeName::Dark;
    }
    return std::nullopt;
}

std::string_view Theme::NameOf(ThemeName theme) {
    return theme == ThemeName::Dark ? "dark" : "light";
}

ThemeName Theme::Current() {
    if (held_) {
        return *held_;
    }
    if (override_) {
        return *override_;
    }
    if (!platform::PlayerPrefs::IsOpen()) {
        return ThemeName::Light;
    }
    const std::string stored = platform::PlayerPrefs::GetString(KEY, "light");
    if (std::optional<ThemeName> theme = Parse(stored)) {
        return *theme;
    }
    // Read every frame: one line per run for the same stored value.
    platform::LogWarningOnce("Stored theme " + platform::QuoteForLog(stored) +
                             " is not light or dark; using light");
    return ThemeName::Light;
}

void Theme::Set(ThemeName theme) {
    // Taken before the override goes, or a switch away from it would not be noticed.
    const ThemeName before = Current();
    override_.reset();
    if (platform::PlayerPrefs::IsOpen()) {
        platform::PlayerPrefs::SetString(KEY, NameOf(theme));
        platform::PlayerPrefs::Flush();
    }
    // A held value hides the store from Current, so it has to follow the new choice.
    if (held_) {
        held_ = theme;
    }
    if (Current() != before) {
        ++version_;
    }
}

void Theme::OverrideForRun(std::optional<ThemeName> theme) {
    const ThemeName before = Current();
    override_ = theme;
    if (held_) {
        // Cleared first because Current would otherwise return the old held value instead of
        // working out the new one.
        held_.reset();
        held_ = Current();
    }
    if (Current() != before) {
        ++version_;
    }
}

}  // namespace sumcross
