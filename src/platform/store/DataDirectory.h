#pragma once
// Where the game keeps what outlives a run (the preference store): the directory given with
// --data-dir, else $XDG_DATA_HOME/sumcross, else ~/.local/share/sumcross.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// A chosen data directory, or why none could be chosen or prepared. Ok() when `error` is empty.
struct DataDirectoryResult {
    std::filesystem::path path;
    std::string error;  ///< one line naming the directory and the reason; empty on success
    bool Ok() const { return error.empty(); }
};

/// Locates and prepares the data directory. Stateless; every function may be called at any time.
class DataDirectory {
public:
    /// The directory name under the XDG data home.
    static constexpr const char* APP_NAME = "sumcross";

    /// Chooses the directory without touching the disk: `overrideDir` when given and not empty,
    /// else $XDG_DATA_HOME/sumcross (an unset, empty or relative value is ignored, as XDG asks),
    /// else $HOME/.local/share/sumcross. Fails only when none of them is available.
    static DataDirectoryResult Locate(const std::optional<std::filesystem::path>& overrideDir);

    /// Locate with the environment given: `xdgDataHome` and `home` are the variables' values,
    /// nullptr when unset.
    static DataDirectoryResult Locate(const std::optional<std::filesystem::path>& overrideDir,
                                      const char* xdgDataHome, const char* home);

    /// Creates `dir` with its parents when missing and checks that it is a directory this process
    /// can write to. Returns the empty text on success, else a clear one-line error.
    static std::string Prepare(const std::filesystem::path& dir);

    /// Locate from the environment, then Prepare.
    static DataDirectoryResult Resolve(const std::optional<std::filesystem::path>& overrideDir);
};

}  // namespace platform
