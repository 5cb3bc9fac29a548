#pragma once
// One game per data directory: an advisory lock (flock) on a lock file in the directory, held
// for the whole run, so that two games never write the same progress at once. The lock file is
// opened in place (never through a link, never anything but a regular file) and never renamed
// or removed; the lock goes with the process, however it ends.
//
// Commands that only read the store (prefs, the store check) take no lock.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/SafeFiles.h"

namespace platform {

class DataDirectoryLock {
public:
    /// The lock file's name inside the data directory.
    static constexpr const char* FILE_NAME = "sumcross.lock";

    enum class Outcome {
        Held,         ///< this process holds the lock now
        HeldByOther,  ///< another process holds it: another game runs on the directory
        Unavailable,  ///< no lock could be taken (the reason is in `error`)
    };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<DataDirectoryLock> lock;  ///< set when Held
        std::string error;                        ///< set when Unavailable
    };

    /// Tries once, without waiting, to take the lock of `dataDir`.
    static Attempt TryAcquire(const std::filesystem::path& dataDir);

    /// The message a second game prints: Sumcross is already running with the data directory
    /// "DIR".
    static std::string AlreadyRunningMessage(const std::filesystem::path& dataDir);

private:
    explicit DataDirectoryLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace platform
