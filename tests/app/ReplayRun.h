#pragma once
// End-to-end runs of the game binary: input written as a replay (--replay), a fixed seed, a data
// directory of the test's own, and the scene it ends in read back from --dump-scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../RunSumcross.h"

namespace testsupport {

/// Built with AddressSanitizer: the game binary runs several times slower, so sweeps over many
/// seeds take fewer of them there (the optimised build runs them all).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SANITIZED_BUILD = true;
#else
inline constexpr bool SANITIZED_BUILD = false;
#endif
#else
inline constexpr bool SANITIZED_BUILD = false;
#endif

/// Input for --replay, in window points (y down), built frame by frame.
class ReplayScript {
public:
    void Down(int frame, double x, double y) { Pointer(frame, "down", x, y); }
    void Move(int frame, double x, double y) { Pointer(frame, "move", x, y); }
    void Up(int frame, double x, double y) { Pointer(frame, "up", x, y); }
    /// Press and release on the same point, one frame apart.
    void Tap(int frame, double x, double y) {
        Down(frame, x, y);
        Up(frame + 1, x, y);
    }
    /// Press at `from`, move to `to` over `steps` frames, release there.
    void Drag(int frame, double fx, double fy, double tx, double ty, int steps = 10) {
        Down(frame, fx, fy);
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            Move(frame + i, fx + (tx - fx) * t, fy + (ty - fy) * t);
        }
        Up(frame + steps + 1, tx, ty);
    }
    /// The window takes a new size in points as `frame` starts.
    void Resize(int frame, int width, int height) {
        lines_.push_back(nlohmann::json{
            {"frame", frame},
            {"type", "resize"},
            {"w", width},
            {"h", height}}.dump());
    }
    void Back(int frame) {
        lines_.push_back(
            nlohmann::json{{"frame", frame}, {"type", "key"}, {"key", "escape"}}.dump());
    }
    /// A key of the recording format ("enter", "tab", "left", ...).
    void Key(int frame, const std::string& name) {
        lines_.push_back(nlohmann::json{{"frame", frame}, {"type", "key"}, {"key", name}}.dump());
    }
    /// Symbols typed in one frame.
    void Type(int frame, const std::string& text) {
        lines_.push_back(nlohmann::json{{"frame", frame}, {"type", "text"}, {"text", text}}.dump());
    }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    void Pointer(int frame, const char* type, double x, double y) {
        lines_.push_back(
            nlohmann::json{{"frame", frame}, {"type", type}, {"x", x}, {"y", y}}.dump());
    }
    std::vector<std::string> lines_;
};

/// How many objects of a scene dump named `name` are active.
inline int ActiveNamed(const nlohmann::json& dump, const std::string& name) {
    int count = 0;
    for (const nlohmann::json& o : dump.value("objects", nlohmann::json::array())) {
        count += o["name"] == name && o["active"] == true ? 1 : 0;
    }
    return count;
}

/// A rectangle of a scene dump, window points with y down.
struct WindowRect {
    double x = 0, y = 0, w = 0, h = 0;

    /// The rectangle of a dumped object, widget, tile or cell (its "screenRect").
    static WindowRect Of(const nlohmann::json& item) {
        const nlohmann::json& r = item["screenRect"];
        return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
    }
    bool Overlaps(const WindowRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Inside(const WindowRect& o) const {
        return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h;
    }
    /// The smallest rectangle holding both.
    WindowRect Union(const WindowRect& o) const {
        const double x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(x + w, o.x + o.w) - x0, std::max(y + h, o.y + o.h) - y0};
    }
};

/// What a run ended in: its exit status, what it printed, and its scene dump (null if none).
struct ReplayResult {
    int status = -1;
    std::string output;
    nlohmann::json dump;

    /// The first widget named `name` (null json when there is none).
    nlohmann::json Widget(const std::string& name) const {
        for (const nlohmann::json& w : dump.value("widgets", nlohmann::json::array())) {
            if (w["name"] == name) {
                return w;
            }
        }
        return nullptr;
    }
    /// The centre of a widget's or object's screen rectangle, window points.
    static std::pair<double, double> Centre(const nlohmann::json& item) {
        const nlohmann::json& r = item["screenRect"];
        return {r[0].get<double>() + r[2].get<double>() / 2,
                r[1].get<double>() + r[3].get<double>() / 2};
    }
    /// The first scene object named `name` (null json when there is none).
    nlohmann::json Object(const std::string& name) const {
        for (const nlohmann::json& o : dump.value("objects", nlohmann::json::array())) {
            if (o["name"] == name) {
                return o;
            }
        }
        return nullptr;
    }
};

/// Runs `sumcross --headless` for `frames` frames over `script`, in `dir` (its data directory),
/// with `seed` and `arguments` (for instance "--level '+1'").
inline ReplayResult RunReplay(const std::filesystem::path& dir, const ReplayScript& script,
                              int frames, const std::string& arguments, std::uint64_t seed = 7) {
    static std::atomic<int> run = 0;
    const int id = ++run;
    const std::filesystem::path replay = dir / ("replay" + std::to_string(id) + ".jsonl");
    const std::filesystem::path dumpFile = dir / ("scene" + std::to_string(id) + ".json");
    {
        std::ofstream out(replay);
        for (const std::string& line : script.Lines()) {
            out << line << '\n';
        }
    }
    ReplayResult result;
    const ProcessRun process =
        RunSumcross("--headless --no-analytics --seed " + std::to_string(seed) + " --frames " +
                    std::to_string(frames) + " --data-dir '" + dir.string() + "' --replay '" +
                    replay.string() + "' --dump-scene '" + dumpFile.string() + "' " + arguments);
    result.status = process.status;
    result.output = process.output;
    std::ifstream in(dumpFile);
    if (in) {
        result.dump = nlohmann::json::parse(in, nullptr, false);
    }
    EXPECT_EQ(result.status, 0) << result.output;
    return result;
}

/// Drags that fill the cells of the board as `look` shows it, in the dump's order (the first
/// `limit` of them), each with an unused tile of the character `wanted(cell)` names; one drag
/// every 40 frames from `frame` on, which ends past the last one.
inline void AddDragsFilling(ReplayScript& script, const ReplayResult& look,
                            const std::function<char(const nlohmann::json& cell)>& wanted,
                            int& frame, size_t limit = SIZE_MAX) {
    std::vector<bool> used(look.dump["tiles"].size(), false);
    size_t dragged = 0;
    for (const nlohmann::json& cell : look.dump["cells"]) {
        if (dragged++ == limit) {
            break;
        }
        const char symbol = wanted(cell);
        for (size_t i = 0; i < used.size(); ++i) {
            const nlohmann::json& tile = look.dump["tiles"][i];
            if (!used[i] && tile["symbol"] == std::string(1, symbol)) {
                used[i] = true;
                const auto [fx, fy] = ReplayResult::Centre(tile);
                const auto [tx, ty] = ReplayResult::Centre(cell);
                script.Drag(frame, fx, fy, tx, ty);
                frame += 40;
                break;
            }
        }
    }
}

}  // namespace testsupport
