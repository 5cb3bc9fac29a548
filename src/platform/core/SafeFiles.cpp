/*
 * Opens, reads and replaces files through descriptors that close themselves on every return path.
 * Both opening functions check the opened descriptor before handing it out, and ReadRegularFile
 * builds on the reading one. WriteFileAtomically prepares a complete temporary file and renames it
 * into place, and the appending function uses it to create a missing file. Failures come back as a
 * Status or Result with a message, except in SyncDirectory, which reports nothing.
 */
#include "platform/core/SafeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

// Gives up ownership without closing: the caller must now close the descriptor.
int UniqueFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::Reset() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

namespace {

std::string Quoted(const fs::path& path) {
    return QuoteForLog(path.native());
}

// Checks that an opened descriptor is a regular file.
Status CheckRegular(int fd, const fs::path& path) {
    struct stat info {};
    // Asks about the descriptor, not the path, so the answer holds for the file actually opened
    // even if the name is changed meanwhile.
    if (::fstat(fd, &info) != 0) {
        return Status::Error("cannot examine " + Quoted(path) + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Status::Error(Quoted(path) + " is not a regular file");
    }
    return Status::Ok();
}

// A name beside `path` that no other writer picks: the process, a per-process count and the
// clock. Only ever created with O_EXCL, so a clash fails rather than sharing a file.
fs::path UniqueSibling(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path sibling = path;
    sibling += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
               std::to_string(static_cast<unsigned long long>(ticks) & 0xffffffu);
    return sibling;
}

}  // namespace

Result<UniqueFd> OpenRegularFileForReading(const fs::path& path, Links links) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd.IsOpen()) {
        // Saved at once, because building the message makes further calls that may change errno.
        const int error = errno;
        return Result<UniqueFd>::Error(
            error == ELOOP ? Quoted(path) + " is a link, which is not followed"
                           : "cannot open " + Quoted(path) + ": " + std::strerror(error));
    }
    if (const Status regular = CheckRegular(fd.Get(), path); !regular) {
        return Result<UniqueFd>::Error(regular.message());
    }
    // Reads of a regular file never wait anyway; plain blocking reads are simpler to loop over.
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

Result<std::string> ReadRegularFile(const fs::path& path, std::size_t maxBytes, Links links) {
    Result<UniqueFd> fd = OpenRegularFileForReading(path, links);
    if (!fd) {
        return Result<std::string>::Error(fd.error());
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd->Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Result<std::string>::Error("cannot read " + Quoted(path) + ": " +
                                              std::strerror(errno));
        }
        if (n == 0) {
            return content;
        }
        // The limit is checked against bytes actually read, before they are added, so a file that
        // grows during reading is caught too. A file of exactly maxBytes passes; one byte more is
        // refused.
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
            return Result<std::string>::Error(Quoted(path) + " is larger than " +
                                              std::to_string(maxBytes) + " bytes");
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

Status WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as a failure, since retrying it could loop forever; errno
        // has a meaning only when n is negative.
        if (n <= 0) {
            return Status::Error(n < 0 ? std::strerror(errno) : "nothing written");
        }
        // Drops what was accepted: if 4 of 10 bytes went out, the next round offers the remaining
        // 6. Empty input never calls write.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Status::Ok();
}

void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current directory.
    UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) {
        ::fsync(fd.Get());
    }
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    fs::path temporary;
    UniqueFd fd;
    // Only a name clash is worth another try, and each round gets a new name from the counter.
    // Other errors, such as a missing directory, would just repeat, so they end the loop.
    for (int attempt = 0; attempt < 16 && !fd.IsOpen(); ++attempt) {
        temporary = UniqueSibling(path);
        fd = UniqueFd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fd.IsOpen() && errno != EEXIST) {
            break;
        }
    }
    if (!fd.IsOpen()) {
        return Status::Error("cannot create " + Quoted(temporary) + ": " + std::strerror(errno));
    }
    // Every failure after creation goes through here so that no temporary file is left behind.
    // Callers build the message first, so closing and unlinking cannot change the errno it
    // reports.
    auto discard = [&](const std::string& why) {
        fd.Reset();
        ::unlink(temporary.c_str());
        return Status::Error(why);
    };
    if (const Status written = WriteAll(fd.Get(), bytes); !written) {
        return discard("cannot write " + Quoted(temporary) + ": " + written.message());
    }
    // The data must reach the disk before the rename does; otherwise a power loss could leave the
    // final name pointing at an incomplete file.
    if (::fsync(fd.Get()) != 0) {
        return discard("cannot sync " + Quoted(temporary) + ": " + std::strerror(errno));
    }
    fd.Reset();
    // rename replaces whatever `path` is (a link included) without following it.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return discard("cannot replace " + Quoted(path) + ": " + std::strerror(errno));
    }
    // The rename itself is an entry in the directory, so it needs its own sync to survive a power
    // loss.
    SyncDirectory(path.parent_path());
    return Status::Ok();
}

Result<UniqueFd> OpenRegularFileForAppending(const fs::path& path) {
    // The first pass may find the file missing and create it empty; the second opens it. A file
    // missing again on the second pass is reported as an error rather than created anew.
    for (int attempt = 0; attempt < 2; ++attempt) {
        UniqueFd fd(
            ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.IsOpen()) {
            if (const Status regular = CheckRegular(fd.Get(), path); !regular) {
                return Result<UniqueFd>::Error(regular.message());
            }
            ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        const int error = errno;
        if (error != ENOENT || attempt > 0) {
            return Result<UniqueFd>::Error(
                error == ELOOP ? Quoted(path) + " is a link, which is not followed"
                               : "cannot open " + Quoted(path) + ": " + std::strerror(error));
        }
        if (const Status created = WriteFileAtomically(path, {}); !created) {
            return Result<UniqueFd>::Error(created.message());
        }
    }
    return Result<UniqueFd>::Error("cannot open " + Quoted(path));
}

}  // namespace platform
