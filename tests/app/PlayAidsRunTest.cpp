// The play aids end to end, in the game binary: input replayed with --replay on a board fixed by
// --seed, the result read from --dump-scene and --screenshot. A tap on a tile and one on a cell
// link it; three placed tiles are in their cells again in the next run on the same data
// directory; a wrongly filled board marks its false equations within 0.3 s; a true equation's
// mark survives protanopia and deuteranopia (Machado 2009, full severity) and greyscale; the
// dark look's screenshot has less than half the mean luminance of the light one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../RunSumcross.h"
#include "ReplayRun.h"
#include "TempDir.h"
#include "TestSeed.h"
#include "board/WinChecker.h"
#include "platform/render/Image.h"

namespace sumcross {
namespace {

using Json = nlohmann::json;

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

/// Centre of a dump's screenRect [x, y, w, h] (window points, y down).
std::array<double, 2> Centre(const Json& rect) {
    return {rect[0].get<double>() + rect[2].get<double>() / 2,
            rect[1].get<double>() + rect[3].get<double>() / 2};
}

/// A recording written by hand: taps at window points, one frame line at the end.
class Taps {
public:
    explicit Taps(int firstFrame) : frame_(firstFrame) {}
    void Tap(std::array<double, 2> at) {
        Pointer("down", at);
        ++frame_;
        Pointer("up", at);
        frame_ += 11;
    }
    void Wait(int frames) { frame_ += frames; }
    int Frame() const { return frame_; }
    void Save(const std::filesystem::path& file) {
        lines_.push_back(Json{{"frame", frame_}, {"type", "frame"}, {"dt", 1.0 / 60}}.dump());
        std::ofstream out(file);
        for (const std::string& line : lines_) {
            out << line << '\n';
        }
    }

private:
    void Pointer(const char* type, std::array<double, 2> at) {
        lines_.push_back(
            Json{{"frame", frame_}, {"type", type}, {"x", at[0]}, {"y", at[1]}}.dump());
    }
    int frame_;
    std::vector<std::string> lines_;
};

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix NORMAL_VISION{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double Linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// The relative luminance of a pixel as an eye of `vision` sees it: what survives greyscale.
double SeenLuminance(platform::Pixel p, const Matrix& vision) {
    const double rgb[3] = {Linear(p.r), Linear(p.g), Linear(p.b)};
    double seen[3];
    for (int i = 0; i < 3; ++i) {
        seen[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2],
                             0.0, 1.0);
    }
    return 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
}

class PlayAidsRun : public ::testing::Test {
protected:
    testsupport::ProcessRun Run(const std::string& data, const std::string& arguments) {
        return testsupport::RunSumcross("--headless --no-analytics --data-dir '" +
                                        (dir.path() / data).string() + "' " + arguments);
    }
    std::string File(const std::string& name) const {
        std::string quoted(1, '\'');  // built in steps: g++ 12 warns about "'" + s + "'"
        quoted += (dir.path() / name).string();
        quoted += '\'';
        return quoted;
    }
    std::filesystem::path Path(const std::string& name) const { return dir.path() / name; }

    /// The board a seed gives a level: the dump of its first frames and its equations.
    struct Layout {
        Json dump;
        std::vector<std::string> equations;
    };
    Layout LayoutOf(const std::string& level, uint64_t seed) {
        const std::string name = "layout" + std::to_string(layouts_++);
        const auto run = Run(name, "--level '" + level + "' --seed " + std::to_string(seed) +
                                       " --frames 5 --dump-scene " + File(name + ".json"));
        EXPECT_EQ(run.status, 0) << run.output;
        Layout layout{ReadJson(Path(name + ".json")), {}};
        const auto prefs =
            testsupport::RunSumcross("prefs --data-dir '" + Path(name).string() + "'");
        for (const std::string& line : prefs.Lines()) {
            const Json entry = Json::parse(line, nullptr, false);
            if (entry.is_object() && entry["key"] == "level." + level + ".save") {
                layout.equations = Json::parse(entry["value"].get<std::string>())["equationStrings"]
                                       .get<std::vector<std::string>>();
            }
        }
        EXPECT_FALSE(layout.equations.empty()) << prefs.output;
        return layout;
    }

    /// Taps free tiles into the cells `cells` (indices of the dump's cells) so that they read
    /// `text`, one character per cell.
    static void Place(Taps& taps, const Layout& layout, const std::vector<size_t>& cells,
                      const std::string& text, std::vector<bool>& used) {
        const Json& tiles = layout.dump["tiles"];
        used.resize(tiles.size(), false);
        for (size_t i = 0; i < cells.size(); ++i) {
            size_t t = 0;
            while (t < tiles.size() && (used[t] || tiles[t]["symbol"] != std::string(1, text[i]))) {
                ++t;
            }
            ASSERT_LT(t, tiles.size()) << "no tile '" << text[i] << "'";
            used[t] = true;
            taps.Tap(Centre(tiles[t]["screenRect"]));
            taps.Tap(Centre(layout.dump["cells"][cells[i]]["screenRect"]));
            taps.Wait(20);  // the glide lands and links
        }
    }
    static std::vector<size_t> Range(size_t from, size_t count) {
        std::vector<size_t> r;
        for (size_t i = 0; i < count; ++i) {
            r.push_back(from + i);
        }
        return r;
    }
    testsupport::TempDir dir;
    uint64_t seed = testsupport::TestSeed(11, "for the board");

private:
    int layouts_ = 0;
};

TEST_F(PlayAidsRun, ATileTappedThenACellTappedIsLinkedThere) {
    const Layout layout = LayoutOf("+1", seed);
    Taps taps(10);
    std::vector<bool> used;
    Place(taps, layout, {2}, layout.equations[0].substr(2, 1), used);
    taps.Save(Path("tap.jsonl"));
    const auto run = Run("tap", "--level '+1' --seed " + std::to_string(seed) + " --replay " +
                                    File("tap.jsonl") + " --dump-scene " + File("tap.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Json dump = ReadJson(Path("tap.json"));
    const std::string symbol = layout.equations[0].substr(2, 1);
    EXPECT_EQ(dump["cells"][2]["linkedSymbol"], symbol) << dump["cells"].dump();
    int linked = 0;
    for (const Json& tile : dump["tiles"]) {
        if (!tile["linkedCell"].is_null()) {
            ++linked;
            EXPECT_EQ(tile["symbol"], symbol);
            EXPECT_EQ(tile["linkedCell"], dump["cells"][2]["cell"]);
        }
    }
    EXPECT_EQ(linked, 1);
}

TEST_F(PlayAidsRun, ThreePlacedTilesAreInTheirCellsAgainInTheNextRun) {
    const Layout layout = LayoutOf("+1", seed);
    Taps taps(10);
    std::vector<bool> used;
    Place(taps, layout, {0, 1, 2}, layout.equations[0].substr(0, 3), used);
    taps.Save(Path("three.jsonl"));
    const auto first = Run("kept", "--level '+1' --seed " + std::to_string(seed) + " --replay " +
                                       File("three.jsonl") + " --dump-scene " + File("a.json"));
    ASSERT_EQ(first.status, 0) << first.output;
    const Json before = ReadJson(Path("a.json"));
    // The run has ended; the next one starts on the same data directory with another seed.
    const auto second = Run("kept", "--level '+1' --seed " + std::to_string(seed + 1) +
                                        " --frames 5 --dump-scene " + File("b.json"));
    ASSERT_EQ(second.status, 0) << second.output;
    const Json after = ReadJson(Path("b.json"));
    ASSERT_EQ(after["cells"].size(), before["cells"].size());
    for (size_t i = 0; i < after["cells"].size(); ++i) {
        EXPECT_EQ(after["cells"][i]["linkedSymbol"], before["cells"][i]["linkedSymbol"]) << i;
        EXPECT_EQ(after["cells"][i]["linkedSymbol"].is_null(), i >= 3) << i;
    }
}

TEST_F(PlayAidsRun, AWronglyFilledBoardMarksItsFalseEquationWithinAFractionOfASecond) {
    const Layout layout = LayoutOf("+ +1", seed);
    ASSERT_EQ(layout.equations.size(), 2u);
    // The second row with its own tiles in an order that is false.
    std::string wrong = layout.equations[1];
    for (auto [a, b] : {std::pair{0, 4}, std::pair{0, 2}, std::pair{2, 4}}) {
        std::string t = layout.equations[1];
        std::swap(t[a], t[b]);
        if (!WinChecker::ComputeMath(t)) {
            wrong = t;
            break;
        }
    }
    ASSERT_FALSE(WinChecker::ComputeMath(wrong)) << wrong;
    const size_t first = layout.equations[0].size();
    Taps taps(10);
    std::vector<bool> used;
    Place(taps, layout, Range(0, first), layout.equations[0], used);
    Place(taps, layout, Range(first, wrong.size()), wrong, used);
    // The last tile lands 0.25 s after its cell is tapped, 20 frames before this point; the
    // dump comes 0.3 s (18 frames) after the landing.
    taps.Wait(-20 + 15 + 18);
    taps.Save(Path("wrong.jsonl"));
    const auto run = Run("wrong", "--level '+ +1' --seed " + std::to_string(seed) + " --replay " +
                                      File("wrong.jsonl") + " --dump-scene " + File("wrong.json") +
                                      " --screenshot " + File("wrong.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Json dump = ReadJson(Path("wrong.json"));
    for (const Json& cell : dump["cells"]) {
        ASSERT_FALSE(cell["linkedSymbol"].is_null()) << "the board is full";
    }
    EXPECT_EQ(testsupport::ActiveNamed(dump, "WrongMark"), static_cast<int>(wrong.size()));
    EXPECT_EQ(testsupport::ActiveNamed(dump, "TrueMark"), static_cast<int>(first))
        << "the true row";
    EXPECT_EQ(dump["gameState"], "Playing");
    EXPECT_EQ(dump["modalOpen"], false);
}

TEST_F(PlayAidsRun, ATrueEquationsMarkSurvivesColourBlindnessAndGreyscale) {
    const Layout layout = LayoutOf("+ +1", seed);
    ASSERT_EQ(layout.equations.size(), 2u);
    const size_t first = layout.equations[0].size();
    Taps taps(10);
    std::vector<bool> used;
    Place(taps, layout, Range(0, first), layout.equations[0], used);
    taps.Save(Path("true.jsonl"));
    const auto run = Run("true", "--level '+ +1' --seed " + std::to_string(seed) + " --replay " +
                                     File("true.jsonl") + " --dump-scene " + File("true.json") +
                                     " --screenshot " + File("true.png"));
    ASSERT_EQ(run.status, 0) << run.output;
    const Json dump = ReadJson(Path("true.json"));
    auto image = platform::Image::Load(Path("true.png").string());
    ASSERT_TRUE(image);
    // Where a tile's badge is drawn: a small square around (0.82, 0.18) of the tile, clear of
    // the character and inside the tile's rounded corner.
    auto corner = [&](const Json& rect) {
        const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
        return std::array<int, 4>{static_cast<int>(x + 0.73 * w), static_cast<int>(y + 0.09 * h),
                                  static_cast<int>(x + 0.91 * w), static_cast<int>(y + 0.27 * h)};
    };
    // The contrast (WCAG formula) between the darkest and the brightest point of the corner.
    auto cornerContrast = [&](const Json& rect, const Matrix& vision) {
        const auto [x0, y0, x1, y1] = corner(rect);
        double lo = 1, hi = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double l = SeenLuminance(image->At(x, y), vision);
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        }
        return (hi + 0.05) / (lo + 0.05);
    };
    int marked = 0, plain = 0;
    for (const Json& tile : dump["tiles"]) {
        const bool inTrueRow = !tile["linkedCell"].is_null();
        for (const Matrix* vision : {&NORMAL_VISION, &PROTANOPIA, &DEUTERANOPIA}) {
            const double contrast = cornerContrast(tile["screenRect"], *vision);
            if (inTrueRow) {
                EXPECT_GE(contrast, 3.0) << "a true tile's mark is lost: " << tile.dump();
            } else {
                EXPECT_LT(contrast, 2.0) << "a loose tile shows a mark: " << tile.dump();
            }
        }
        (inTrueRow ? marked : plain) += 1;
    }
    EXPECT_EQ(marked, static_cast<int>(first));
    EXPECT_GT(plain, 0);
}

TEST_F(PlayAidsRun, TheDarkLookHasLessThanHalfTheLightLooksLuminance) {
    auto meanLuminance = [&](const std::string& theme) {
        const std::string shot = theme + ".png";
        const auto run =
            Run(theme, "--level '+1' --seed " + std::to_string(seed) + " --frames 30 --theme " +
                           theme + " --screenshot " + File(shot));
        EXPECT_EQ(run.status, 0) << run.output;
        auto image = platform::Image::Load(Path(shot).string());
        if (!image) {
            ADD_FAILURE() << "no screenshot " << shot;
            return 0.0;
        }
        double sum = 0;
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                sum += SeenLuminance(image->At(x, y), NORMAL_VISION);
            }
        }
        return sum / (static_cast<double>(image->width()) * image->height());
    };
    const double light = meanLuminance("light");
    const double dark = meanLuminance("dark");
    EXPECT_LT(dark, 0.5 * light) << "light " << light << ", dark " << dark;
    // --theme is for the run only: nothing was stored.
    const auto prefs = testsupport::RunSumcross("prefs --data-dir '" + Path("dark").string() + "'");
    EXPECT_EQ(prefs.output.find("\"theme\""), std::string::npos) << prefs.output;
}

}  // namespace
}  // namespace sumcross
