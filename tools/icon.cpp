// Draws the application icon: the game's tile, tinted in its default orange, with a "+" in the
// tiles' ink. One list of rounded boxes is written twice, as PNGs through the sprites' own
// painter and as an SVG, so the fixed sizes and the scalable icon show the same picture:
//
//     build/sumcross_tool_icon OUT_DIR NAME
//
// writes OUT_DIR/<N>x<N>/apps/NAME.png for every size of kSizes and OUT_DIR/scalable/apps/NAME.svg
// (the layout of an icon theme, ready to install). The output depends on nothing but this file.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"

namespace {

using platform::Canvas;
using platform::Color;

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The palette of the board: the tiles' default tint and the characters' ink.
constexpr Color kTint{0.8f, 0.49f, 0.16f, 1.0f};
constexpr Color kInk{0.16f, 0.1f, 0.06f, 1.0f};

// Icon units: the icon spans [-0.5, 0.5] on both axes, y up. The tile's side is kSide of it,
// set a little high so its shadow fits below.
constexpr float kSide = 0.82f;
constexpr float kCentreY = 0.06f;
constexpr float kRadius = 0.18f * kSide;  // the tile sprite's corner radius

struct Box {
    float cx, cy, hx, hy, radius;
    Color color;
    float blur;  // width of a soft edge (shadows), 0 for a crisp one
};

std::vector<Box> Layers() {
    const float h = kSide / 2;
    const float lip = 0.025f * kSide;  // the grey lip below the face reads as a raised tile
    const float bar = 0.06f, arm = 0.22f;
    return {
        {0, kCentreY - 0.07f * kSide, h, h, kRadius, Color::Black().WithAlpha(0.35f), 0.1f * kSide},
        {0, kCentreY, h, h, kRadius, kTint * Color{0.8f, 0.8f, 0.8f, 1}, 0},
        {0, kCentreY + lip, h, h - lip, kRadius - 0.01f, kTint * Color{0.98f, 0.98f, 0.98f, 1}, 0},
        {0, kCentreY + lip / 2, arm, bar, bar / 2, kInk, 0},
        {0, kCentreY + lip / 2, bar, arm, bar / 2, kInk, 0},
    };
}

bool WritePng(const std::filesystem::path& path, int size) {
    Canvas canvas(size, size, {size / 2.0f, size / 2.0f}, static_cast<float>(size));
    for (const Box& b : Layers()) {
        canvas.Fill(
            [b](glm::vec2 p) {
                return Canvas::RoundedBox(p, {b.cx, b.cy}, {b.hx, b.hy}, b.radius);
            },
            b.color, b.blur);
    }
    return canvas.ToImage().SavePng(path.string()).ok();
}

std::string Hex(const Color& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Color::ToByte(c.r), Color::ToByte(c.g),
                  Color::ToByte(c.b));
    return text;
}

bool WriteSvg(const std::filesystem::path& path) {
    constexpr float kUnits = 128.0f;  // viewBox side
    std::ofstream out(path);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\""
           " viewBox=\"0 0 128 128\">\n";
    int blurs = 0;
    for (const Box& b : Layers()) {
        std::string filter;
        if (b.blur > 0) {
            // A Gaussian of a quarter of the soft edge's width looks like the painter's ramp.
            const std::string id = "soft" + std::to_string(blurs++);
            out << "  <filter id=\"" << id << "\" x=\"-20%\" y=\"-20%\" width=\"140%\""
                << " height=\"140%\"><feGaussianBlur stdDeviation=\"" << b.blur / 4 * kUnits
                << "\"/></filter>\n";
            filter = " filter=\"url(#" + id + ")\"";
        }
        out << "  <rect x=\"" << (b.cx - b.hx + 0.5f) * kUnits << "\" y=\""
            << (0.5f - b.cy - b.hy) * kUnits << "\" width=\"" << 2 * b.hx * kUnits << "\" height=\""
            << 2 * b.hy * kUnits << "\" rx=\"" << b.radius * kUnits << "\" fill=\"" << Hex(b.color)
            << "\"";
        if (b.color.a < 1.0f) {
            out << " fill-opacity=\"" << b.color.a << "\"";
        }
        out << filter << "/>\n";
    }
    out << "</svg>\n";
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR NAME\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string name = argv[2];
    std::error_code error;
    for (int size : kSizes) {
        const auto dir = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir, error);
        if (!WritePng(dir / (name + ".png"), size)) {
            std::fprintf(stderr, "cannot write the %d px icon into %s\n", size, dir.c_str());
            return 1;
        }
    }
    const auto dir = root / "scalable" / "apps";
    std::filesystem::create_directories(dir, error);
    if (!WriteSvg(dir / (name + ".svg"))) {
        std::fprintf(stderr, "cannot write the scalable icon into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
