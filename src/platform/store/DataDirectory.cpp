/*
 * Chooses the directory for the game's data and makes sure it can be used. Locate only computes a
 * path, Prepare creates and checks it on disk, and Resolve runs them in that order, returning the
 * first error.
 */
#include "platform/store/DataDirectory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

Result<fs::path> DataDirectory::Locate(const std::optional<fs::path>& overrideDir) {
    return Locate(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

Result<fs::path> DataDirectory::Locate(const std::optional<fs::path>& overrideDir,
                                       const char* xdgDataHome, const char* home) {
    if (overrideDir && !overrideDir->empty()) {
        // An override is taken as it is, without APP_NAME appended.
        return *overrideDir;
    }
    // A relative value is passed over: "data" here with a HOME of /home/player leads to
    // .local/share under that home.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / APP_NAME;
    }
    if (home && *home) {
        return fs::path(home) / ".local" / "share" / APP_NAME;
    }
    return Result<fs::path>::Error(
        "cannot locate the data directory: neither XDG_DATA_HOME nor HOME is set "
        "(use --data-dir DIR)");
}

Status DataDirectory::Prepare(const fs::path& dir) {
    const std::string quoted = QuoteForLog(dir.native());
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        // create_directories also returns false when there was nothing to create, so only the
        // error code marks a failure.
        if (!fs::create_directories(dir, ec) && ec) {
            return Status::Error("cannot create the data directory " + quoted + ": " +
                                 ec.message());
        }
    }
    if (!fs::is_directory(dir, ec)) {
        return Status::Error("the data directory " + quoted + " is not a directory");
    }
    // Creating files in a directory takes both write and search permission, hence the two flags.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return Status::Error("cannot write to the data directory " + quoted + ": " +
                             std::strerror(errno));
    }
    return Status::Ok();
}

Result<fs::path> DataDirectory::Resolve(const std::optional<fs::path>& overrideDir) {
    Result<fs::path> dir = Locate(overrideDir);
    if (!dir) {
        return dir;
    }
    if (const Status prepared = Prepare(*dir); !prepared) {
        return Result<fs::path>::Error(prepared.message());
    }
    return dir;
}

}  // namespace platform
