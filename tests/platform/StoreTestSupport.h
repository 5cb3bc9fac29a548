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

#include "../LogCapture.h"
#include "../TempDir.h"
#include "platform/core/Log.h"

namespace storetest {

/// A new empty directory, removed with everything in it when the object dies.
using TempDir = testsupport::TempDir;
/// Collects log lines while alive; restores the previous sink afterwards.
using LogCapture = testsupport::LogCapture;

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
