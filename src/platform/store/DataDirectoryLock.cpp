/*
 * Turns a data directory into an Attempt by opening or creating the lock file, checking what was
 * opened, then asking for an exclusive flock. The descriptor moves into the returned object
 * because a flock belongs to the open file: the caller must keep that object for as long as the
 * lock is to count.
 */
#include "platform/store/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

DataDirectoryLock::Attempt DataDirectoryLock::TryAcquire(const std::filesystem::path& dataDir) {
    Attempt attempt;
    const std::filesystem::path file = dataDir / FILE_NAME;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and with it a
    // lock that would outlast the game.
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        attempt.error = "cannot open the lock file " + QuoteForLog(file.native()) + ": " +
                        (errno == ELOOP ? std::string("it is a link") : std::strerror(errno));
        return attempt;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the file examined is the very one locked below.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        attempt.error = "the lock file " + QuoteForLog(file.native()) + " is not a regular file";
        return attempt;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            attempt.outcome = Outcome::HeldByOther;
        } else {
            attempt.error =
                "cannot lock " + QuoteForLog(file.native()) + ": " + std::strerror(errno);
        }
        return attempt;
    }
    attempt.outcome = Outcome::Held;
    attempt.lock.reset(new DataDirectoryLock(std::move(fd)));
    return attempt;
}

std::string DataDirectoryLock::AlreadyRunningMessage(const std::filesystem::path& dataDir) {
    return "Sumcross is already running with the data directory " + QuoteForLog(dataDir.native());
}

}  // namespace platform
