#include "platform/render/internal/SpriteAtlasCache.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr char MAGIC[8] = {'S', 'C', 'S', 'P', 'R', 'I', 'T', 'E'};
constexpr std::uint32_t FORMAT_VERSION = 1;
constexpr std::uint32_t MAX_KEY_LENGTH = 4096;

/// Four independent lanes of xor-and-multiply (each step a bijection, so any one changed pixel
/// changes the sum): the check must cost far less than drawing the sprites it saves.
std::uint64_t Checksum(const std::uint32_t* pixels, size_t count) {
    constexpr std::uint64_t PRIME = 0x100000001B3ull;
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ count, 0xC2B2AE3D27D4EB4Full,
                              0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (size_t lane = 0; lane < 4; ++lane) {
            lanes[lane] = (lanes[lane] ^ pixels[i + lane]) * PRIME;
        }
    }
    for (; i < count; ++i) {
        lanes[0] = (lanes[0] ^ pixels[i]) * PRIME;
    }
    std::uint64_t hash = 0;
    for (const std::uint64_t lane : lanes) {
        hash = (hash ^ lane ^ (lane >> 31)) * PRIME;
    }
    return hash;
}

template <typename T>
bool Read(std::ifstream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

template <typename T>
void Write(std::ofstream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::optional<Image> SpriteAtlasCache::Load(const std::filesystem::path& file, std::string_view key,
                                            int width, int height) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;  // the first start, or a data directory of its own
    }
    const auto damaged = [&](const char* why) {
        LogWarning("Sprite cache " + file.string() + " is damaged (" + why +
                   "); drawing the sprites again");
        return std::nullopt;
    };
    char magic[sizeof MAGIC];
    std::uint32_t version = 0, keyLength = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0 ||
        !Read(in, version)) {
        return damaged("not a sprite cache");
    }
    if (version != FORMAT_VERSION) {
        LogInfo("Sprite cache " + file.string() + " has another format; drawing the sprites");
        return std::nullopt;
    }
    if (!Read(in, keyLength) || keyLength > MAX_KEY_LENGTH) {
        return damaged("bad key");
    }
    std::string stored(keyLength, '\0');
    if (!in.read(stored.data(), keyLength)) {
        return damaged("cut short");
    }
    std::uint32_t storedWidth = 0, storedHeight = 0;
    if (!Read(in, storedWidth) || !Read(in, storedHeight)) {
        return damaged("cut short");
    }
    if (stored != key || storedWidth != static_cast<std::uint32_t>(width) ||
        storedHeight != static_cast<std::uint32_t>(height)) {
        LogInfo("Sprite cache " + file.string() + " holds other art; drawing the sprites");
        return std::nullopt;
    }
    Image atlas(width, height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::uint64_t checksum = 0;
    if (!in.read(reinterpret_cast<char*>(atlas.data()),
                 static_cast<std::streamsize>(count * sizeof(std::uint32_t))) ||
        !Read(in, checksum)) {
        return damaged("cut short");
    }
    if (checksum != Checksum(atlas.data(), count)) {
        return damaged("checksum");
    }
    return atlas;
}

Status SpriteAtlasCache::Save(const std::filesystem::path& file, std::string_view key,
                              const Image& atlas) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Status::Error("cannot write " + temporary.string());
        }
        const size_t count =
            static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height());
        out.write(MAGIC, sizeof MAGIC);
        Write(out, FORMAT_VERSION);
        Write(out, static_cast<std::uint32_t>(key.size()));
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        Write(out, static_cast<std::uint32_t>(atlas.width()));
        Write(out, static_cast<std::uint32_t>(atlas.height()));
        out.write(reinterpret_cast<const char*>(atlas.data()),
                  static_cast<std::streamsize>(count * sizeof(std::uint32_t)));
        Write(out, Checksum(atlas.data(), count));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Status::Error("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Status::Error("cannot replace " + file.string() + ": " + error.message());
    }
    return Status::Ok();
}

}  // namespace platform
