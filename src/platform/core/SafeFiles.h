#pragma once
// Opening the game's own files in a directory that other programs can also write to (the data
// directory): nothing the game writes goes through a planted link, and nothing it reads can hang
// it (a FIFO, a device) or be anything but a regular file.
//
// Writes: a fresh file is created O_CREAT | O_EXCL | O_NOFOLLOW under a unique name beside its
// target, written, synced, and renamed over the target; the directory is synced after.
// Reads: O_NONBLOCK (a FIFO does not wait for a writer), O_NOFOLLOW unless a link is expected,
// and fstat must show a regular file before anything is read.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Status.h"

namespace platform {

/// An owned file descriptor, closed with its owner; -1 holds nothing.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release();
    void Reset();

private:
    int fd_ = -1;
};

/// Whether a link at the path itself is followed when a file is opened.
enum class Links { Refuse, Follow };

/// Opens `path` for reading: never blocks, refuses a link at `path` (with Links::Refuse) and
/// anything that is not a regular file. The error names the file (quoted) and the reason.
Result<UniqueFd> OpenRegularFileForReading(const std::filesystem::path& path,
                                           Links links = Links::Refuse);

/// The whole content of the regular file `path` (as OpenRegularFileForReading), refused when it
/// holds more than `maxBytes`.
Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    Links links = Links::Refuse);

/// Replaces `path` with `bytes` as one step: readers see the old file or the new one, never a
/// part, and a link or other file planted at `path` is replaced, never written through. Durable
/// on return (file and directory synced).
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Opens the regular file `path` for appending, creating it empty (atomically, as above) when
/// it is missing. Refuses a link and anything that is not a regular file.
Result<UniqueFd> OpenRegularFileForAppending(const std::filesystem::path& path);

/// Writes all of `bytes` to `fd`, retrying short writes and interruptions.
Status WriteAll(int fd, std::string_view bytes);

/// Makes renames and newly created files in `dir` survive power loss (best effort).
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace platform
