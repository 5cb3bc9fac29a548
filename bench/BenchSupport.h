#pragma once
// Shared by the benchmarks: a scratch directory and the thread's CPU clock.

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

/// CPU seconds this thread has used: frame costs measured apart from the machine's other load.
inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

/// A fresh directory for one benchmark, removed with its content. It lives under
/// $SUMCROSS_BENCH_DIR (default: the system temporary directory): put it on the disk you care
/// about, since fsync on tmpfs is free.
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
