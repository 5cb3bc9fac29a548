#pragma once
// Test helpers for the preference store: a fresh temporary directory per test and a capture of
// the log lines written meanwhile.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace storetest {

/// A new empty directory, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sumcross-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Collects log lines while alive; restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture() {
        previous_ = platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            lines_.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() { platform::SetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines of `level`.
    std::vector<std::string> At(platform::LogLevel level) const {
        std::vector<std::string> result;
        for (const auto& [lineLevel, text] : lines_) {
            if (lineLevel == level) {
                result.push_back(text);
            }
        }
        return result;
    }
    /// True when a line of `level` contains every one of `parts`.
    bool Has(platform::LogLevel level, std::initializer_list<std::string_view> parts) const {
        for (const std::string& text : At(level)) {
            if (std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
                    return text.find(part) != std::string::npos;
                })) {
                return true;
            }
        }
        return false;
    }
    void Clear() { lines_.clear(); }

private:
    platform::LogSink previous_;
    std::vector<std::pair<platform::LogLevel, std::string>> lines_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The names of the entries of `dir`, sorted.
inline std::vector<std::string> ListDir(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace storetest
