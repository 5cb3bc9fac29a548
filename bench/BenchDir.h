#pragma once
// A fresh directory for one benchmark, removed with its content. It lives under
// $SUMCROSS_BENCH_DIR (default: the system temporary directory): put it on the disk you care
// about, since fsync on tmpfs is free.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("SUMCROSS_BENCH_DIR");
        std::string pattern = ((base && *base) ? std::filesystem::path(base)
                                               : std::filesystem::temp_directory_path()) /
                              "sumcross-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
