#pragma once
// Shared by the benchmarks: a scratch directory, the clocks (wall, this thread's CPU and the
// whole process's CPU, all threads: a driver's or the store's threads count too), and per-frame
// samples reported as medians and percentiles.

#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

/// CPU seconds this thread has used: frame costs measured apart from the machine's other load.
inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

/// CPU seconds of the whole process, every thread.
inline double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

inline double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// Per-frame costs on all three clocks, with whether the frame drew. Report() puts the frame
/// counts and the median, 99th percentile and maximum of each clock, over drawn frames only
/// (`drawn_` prefix) and over all frames, into the benchmark's counters (milliseconds).
class FrameSamples {
public:
    struct Mark {
        double wall, thread, process;
    };
    static Mark Now() { return {WallSeconds(), ThreadCpuSeconds(), ProcessCpuSeconds()}; }
    void Add(const Mark& start, bool drawn) {
        const Mark end = Now();
        all_.push_back(
            {end.wall - start.wall, end.thread - start.thread, end.process - start.process});
        if (drawn) {
            drawn_.push_back(all_.back());
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["frames"] = static_cast<double>(all_.size());
        state.counters["drawn_frames"] = static_cast<double>(drawn_.size());
        Put(state, "", all_);
        Put(state, "drawn_", drawn_);
    }

private:
    static void Put(benchmark::State& state, const std::string& prefix,
                    const std::vector<Mark>& marks) {
        if (marks.empty()) {
            return;
        }
        auto put = [&](const char* clock, auto member) {
            std::vector<double> values;
            for (const Mark& m : marks) {
                values.push_back(m.*member * 1e3);
            }
            std::sort(values.begin(), values.end());
            const std::string name = prefix + clock;
            state.counters[name + "_median_ms"] = values[values.size() / 2];
            state.counters[name + "_p99_ms"] = values[values.size() * 99 / 100];
            state.counters[name + "_max_ms"] = values.back();
        };
        put("wall", &Mark::wall);
        put("thread", &Mark::thread);
        put("process", &Mark::process);
    }
    std::vector<Mark> all_, drawn_;
};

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
