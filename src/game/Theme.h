#pragma once
// Light or dark look, chosen by the player and kept under the key "theme" ("light" / "dark");
// `--theme` sets it for one run without storing it. Everything themed follows a change at once:
// it compares Version() with the version it last applied.

#include <optional>
#include <string_view>

namespace sumcross {

enum class ThemeName { Light, Dark };

class Theme {
public:
    static constexpr std::string_view KEY = "theme";

    /// The run's override if any, else the stored choice (light when none or unreadable).
    static ThemeName Current();
    static bool IsDark() { return Current() == ThemeName::Dark; }
    /// The player's choice: stored durably, and it ends a run's override.
    static void Set(ThemeName theme);
    /// For this run only (none: back to the stored choice). Nothing is stored.
    static void OverrideForRun(std::optional<ThemeName> theme);
    /// Grows by one at every change of the current theme.
    static int Version() { return version_; }

    static std::optional<ThemeName> Parse(std::string_view text);
    static std::string_view NameOf(ThemeName theme);

    /// While one lives, Current() answers from a single read of the choice: a scene's build
    /// paints hundreds of parts, and each read is a store query. Set and OverrideForRun still
    /// change the answer. Not nested.
    class ReadOnce {
    public:
        ReadOnce() { held_ = Current(); }
        ~ReadOnce() { held_.reset(); }
        ReadOnce(const ReadOnce&) = delete;
        ReadOnce& operator=(const ReadOnce&) = delete;
    };

private:
    static inline std::optional<ThemeName> held_;
    static inline std::optional<ThemeName> override_;
    static inline int version_ = 0;
};

}  // namespace sumcross
