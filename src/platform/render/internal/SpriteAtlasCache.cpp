/*
 * Saves a drawn atlas as one run of bytes and reads it back field by field. Load takes the fields
 * in exactly the order Save appends them, so the two must change together. It checks each field
 * before relying on it, and every failed check returns nothing, which leaves the caller to draw
 * the sprites. The pixel checksum comes last and is worked out by the same function on both sides.
 */
#include "platform/render/internal/SpriteAtlasCache.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SafeFiles.h"

namespace platform {

namespace {

constexpr char MAGIC[8] = {'S', 'C', 'S', 'P', 'R', 'I', 'T', 'E'};
// Raise this whenever the layout or the checksum changes: Load then skips older files with an info
// line rather than calling them damaged.
constexpr std::uint32_t FORMAT_VERSION = 1;
// Checked before the key's string is allocated, so a corrupt length field cannot ask for
// gigabytes.
constexpr std::uint32_t MAX_KEY_LENGTH = 4096;

/// Four independent lanes of xor-and-multiply (each step a bijection, so any one changed pixel
/// changes the sum): the check must cost far less than drawing the sprites it saves.
std::uint64_t Checksum(const std::uint32_t* pixels, size_t count) {
    // Odd, so multiplying by it modulo 2^64 loses no information.
    constexpr std::uint64_t PRIME = 0x100000001B3ull;
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ count, 0xC2B2AE3D27D4EB4Full,
                              0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (size_t lane = 0; lane < 4; ++lane) {
            lanes[lane] = (lanes[lane] ^ pixels[i + lane]) * PRIME;
        }
    }
    // The one to three pixels left over go through lane 0: for 10 pixels, the loop above takes 0
    // to 7 and this one takes 8 and 9.
    for (; i < count; ++i) {
        lanes[0] = (lanes[0] ^ pixels[i]) * PRIME;
    }
    std::uint64_t hash = 0;
    for (const std::uint64_t lane : lanes) {
        // Multiplication carries changes only towards higher bits; the shift brings a lane's high
        // bits down before the next multiplication.
        hash = (hash ^ lane ^ (lane >> 31)) * PRIME;
    }
    return hash;
}

// Reads fixed-size values from the file in order, straight into where they belong (the pixels
// go into the atlas itself, with no copy in between).
class FileReader {
public:
    // The descriptor is borrowed and never closed here, so its owner must outlive the reader.
    explicit FileReader(int fd) : fd_(fd) {}
    // One read may return fewer bytes than asked for, so this loops until the size is met. End of
    // file or an error gives false, with the output perhaps partly filled; a size of 0, as for an
    // empty key, succeeds without reading.
    bool Take(void* out, size_t size) {
        auto* at = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = ::read(fd_, at, size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            at += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    template <typename T>
    bool Read(T& value) {
        return Take(&value, sizeof value);
    }

private:
    int fd_;
};

// Copies the value's raw bytes, so T must be a plain fixed-size type without pointers or padding.
template <typename T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::optional<Image> SpriteAtlasCache::Load(const std::filesystem::path& file, std::string_view key,
                                            int width, int height) {
    const std::string quoted = QuoteForLog(file.native());
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, too much for a 32-bit int.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing))) {
        return std::nullopt;  // the first start, or a data directory of its own
    }
    // Never through a link, never a FIFO: only a regular file is read.
    const Result<UniqueFd> fd = OpenRegularFileForReading(file);
    if (!fd) {
        LogWarning("Sprite cache not read (" + fd.error() + "); drawing the sprites");
        return std::nullopt;
    }
    FileReader in(fd->Get());
    const auto damaged = [&](const char* why) {
        LogWarning("Sprite cache " + quoted + " is damaged (" + why +
                   "); drawing the sprites again");
        return std::nullopt;
    };
    char magic[sizeof MAGIC];
    std::uint32_t version = 0, keyLength = 0;
    if (!in.Take(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0 ||
        !in.Read(version)) {
        return damaged("not a sprite cache");
    }
    if (version != FORMAT_VERSION) {
        LogInfo("Sprite cache " + quoted + " has another format; drawing the sprites");
        return std::nullopt;
    }
    if (!in.Read(keyLength) || keyLength > MAX_KEY_LENGTH) {
        return damaged("bad key");
    }
    std::string stored(keyLength, '\0');
    if (!in.Take(stored.data(), keyLength)) {
        return damaged("cut short");
    }
    std::uint32_t storedWidth = 0, storedHeight = 0;
    if (!in.Read(storedWidth) || !in.Read(storedHeight)) {
        return damaged("cut short");
    }
    // Compared before the atlas is allocated, so its size comes from the caller and never from the
    // file.
    if (stored != key || storedWidth != static_cast<std::uint32_t>(width) ||
        storedHeight != static_cast<std::uint32_t>(height)) {
        LogInfo("Sprite cache " + quoted + " holds other art; drawing the sprites");
        return std::nullopt;
    }
    Image atlas(width, height);
    std::uint64_t checksum = 0;
    if (!in.Take(atlas.data(), count * sizeof(std::uint32_t)) || !in.Read(checksum)) {
        return damaged("cut short");
    }
    // Covers the pixels alone; the key and size have already been matched against the caller's.
    if (checksum != Checksum(atlas.data(), count)) {
        return damaged("checksum");
    }
    return atlas;
}

Status SpriteAtlasCache::Save(const std::filesystem::path& file, std::string_view key,
                              const Image& atlas) {
    const size_t count = static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height());
    std::string out;
    // The four 32-bit fields are version, key length, width and height. A 40-byte key and a 2 x 2
    // atlas give 8 + 16 + 40 + 16 + 8 = 88 bytes, appended without reallocating.
    out.reserve(sizeof MAGIC + 4 * sizeof(std::uint32_t) + key.size() +
                count * sizeof(std::uint32_t) + sizeof(std::uint64_t));
    out.append(MAGIC, sizeof MAGIC);
    Append(out, FORMAT_VERSION);
    Append(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    Append(out, static_cast<std::uint32_t>(atlas.width()));
    Append(out, static_cast<std::uint32_t>(atlas.height()));
    out.append(reinterpret_cast<const char*>(atlas.data()), count * sizeof(std::uint32_t));
    Append(out, Checksum(atlas.data(), count));
    return WriteFileAtomically(file, out);
}

}  // namespace platform
