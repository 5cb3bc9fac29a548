#pragma once
// The drawn sprite atlas kept in a file between runs, so that a start reads it back instead of
// drawing every sprite again (a few milliseconds at density 1, nine times that at 3). A file
// holds one atlas and the key it was drawn for; a different key, a short or damaged file is not
// read (and is drawn and written again), so a stale or broken cache costs one drawing, never a
// wrong picture.
//
// File: "SCSPRITE", format version (u32), key length (u32) and key, width and height (u32),
// the pixels as Image keeps them, a 64-bit checksum of the pixels; native byte order (a cache
// stays on the machine that wrote it, and the magic's byte order is checked).

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/Status.h"
#include "platform/render/Image.h"

namespace platform {

class SpriteAtlasCache {
public:
    /// The atlas kept in `file` for `key`, of `width` x `height`; nothing when there is no such
    /// file, or it was drawn for another key or size (both logged at info level, with why), or
    /// it is damaged (logged as a warning).
    static std::optional<Image> Load(const std::filesystem::path& file, std::string_view key,
                                     int width, int height);
    /// Writes `atlas` for `key` to `file` through a fresh temporary file renamed over it
    /// (WriteFileAtomically), so that a crash leaves the old file or the new one, never half of
    /// one, and a link planted at either name is never written through. A cache file that is a
    /// link, a FIFO or anything but a regular file is not read.
    static Status Save(const std::filesystem::path& file, std::string_view key, const Image& atlas);
};

}  // namespace platform
