#pragma once
// Where the game keeps what outlives a run (the preference store): the directory given with
// --data-dir, else $XDG_DATA_HOME/sumcross, else ~/.local/share/sumcross.

#include <filesystem>
#include <optional>

#include "platform/core/Status.h"

namespace platform {

/// Locates and prepares the data directory. Stateless; every function may be called at any time.
class DataDirectory {
public:
    /// The directory name under the XDG data home.
    static constexpr const char* APP_NAME = "sumcross";

    /// Chooses the directory without touching the disk: `overrideDir` when given and not empty,
    /// else $XDG_DATA_HOME/sumcross (an unset, empty or relative value is ignored, as XDG asks),
    /// else $HOME/.local/share/sumcross. Fails only when none of them is available. Errors are
    /// one line naming the directory and the reason.
    static Result<std::filesystem::path> Locate(
        const std::optional<std::filesystem::path>& overrideDir);

    /// Locate with the environment given: `xdgDataHome` and `home` are the variables' values,
    /// nullptr when unset.
    static Result<std::filesystem::path> Locate(
        const std::optional<std::filesystem::path>& overrideDir, const char* xdgDataHome,
        const char* home);

    /// Creates `dir` with its parents when missing and checks that it is a directory this process
    /// can write to.
    static Status Prepare(const std::filesystem::path& dir);

    /// Locate from the environment, then Prepare.
    static Result<std::filesystem::path> Resolve(
        const std::optional<std::filesystem::path>& overrideDir);
};

}  // namespace platform
