/*
 * Lists the game's sprites as recipes, each pairing a name and bounds with a function that paints
 * on a canvas when called. The shapes are distance functions, negative inside: min joins two, max
 * keeps their overlap, a negated shape is its outside, and subtracting a constant grows it. Within
 * a recipe the order matters, as later fills cover earlier ones and Erase cuts into what is
 * already painted. The helpers above GameSprites hold the shapes that several recipes share or
 * that need more geometry.
 */
#include "content/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Canvas.h"

namespace sumcross::content {

namespace {

using C = platform::Canvas;
using glm::vec2;
using platform::Color;

// The art is drawn white (and grey for shading) so that palette roles tint it where it is used;
// it holds no role colour of its own.
constexpr Color WHITE = Color::White();
constexpr Color SHADOW = Color::Black();
constexpr float TILE_RADIUS = 0.18f;

void DrawTileBody(C& c) {
    // A grey lip along the bottom under a white face reads as a raised tile.
    c.Fill(
        [](vec2 p) {
            return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, TILE_RADIUS);
        },
        {0.80f, 0.80f, 0.80f, 1});
    // The face spans y from -0.45 to 0.5 inside a box from -0.5 to 0.5, so 0.05 of grey shows at
    // the bottom and none above.
    c.Fill(
        [](vec2 p) {
            return C::RoundedBox(p, {0, 0.025f}, {0.5f, 0.475f}, TILE_RADIUS - 0.01f);
        },
        {0.98f, 0.98f, 0.98f, 1});
}

float Speaker(vec2 p, float dx) {
    const vec2 a{-0.30f + dx, 0.11f}, b{-0.30f + dx, -0.11f}, tip{-0.02f + dx, 0.30f},
        tipLow{-0.02f + dx, -0.30f};
    // The box ends at x = -0.28 and the cone starts at -0.30, so the two overlap without a seam;
    // dx shifts the whole figure sideways.
    const float box = C::RoundedBox(p, {-0.36f + dx, 0}, {0.08f, 0.11f}, 0.02f);
    // The cone is a four-sided shape split into two triangles along the line from a to tipLow.
    // Both must use the same diagonal, or a gap opens between them.
    const float cone =
        std::min(C::Triangle(p, a, tip, tipLow), C::Triangle(p, a, tipLow, b)) - 0.01f;
    return std::min(box, cone);
}

float Arc(vec2 p, vec2 centre, float radius, float halfWidth, float halfAngleRad) {
    const vec2 q = p - centre;
    // For a point at angle t and distance r this equals r × sin(|t| - halfAngleRad), negative
    // while |t| is below the half angle, so the arc is centred on the right-hand direction. It
    // also holds past a right angle, as the 1.9 rad (about 109°) of "undo" needs.
    const float wedge = std::abs(q.y) * std::cos(halfAngleRad) - q.x * std::sin(halfAngleRad);
    return std::max(C::Stroke(C::Circle(p, centre, radius), halfWidth), wedge);
}

float Cross(vec2 p, vec2 centre, float half, float halfWidth) {
    return std::min(
        C::Segment(p, centre + vec2{-half, -half}, centre + vec2{half, half}, halfWidth),
        C::Segment(p, centre + vec2{-half, half}, centre + vec2{half, -half}, halfWidth));
}

}  // namespace

std::vector<platform::SpriteRecipe> GameSprites() {
    // The bounds go 0.02 past the unit square, so shapes that reach 0.5, such as the sphere and
    // the badge, keep their whole edge.
    const vec2 icon{-0.52f, -0.52f};
    const vec2 iconMax{0.52f, 0.52f};
    // The shape is captured by value because the painter is called after this function has
    // returned.
    auto fill = [](C::Shape shape) { return [shape](C& c) { c.Fill(shape, WHITE); }; };
    std::vector<platform::SpriteRecipe> r;
    // The shadow's box ends at y = -0.57, so the bounds reach down to -0.74 but up only to 0.6,
    // which leaves room for the soft edge.
    r.push_back({"tile", 96, {-0.62f, -0.74f}, {0.62f, 0.6f}, 0, [](C& c) {
                     c.Fill(
                         [](vec2 p) {
                             return C::RoundedBox(p, {0, -0.07f}, {0.5f, 0.5f}, TILE_RADIUS);
                         },
                         SHADOW.WithAlpha(0.35f), 0.1f);
                     DrawTileBody(c);
                 }});
    // The body is the same size as in "tile"; the shadow alone shows the height, being larger,
    // paler, softer and 0.16 down instead of 0.07.
    r.push_back(
        {"tileLifted", 96, {-0.78f, -0.98f}, {0.78f, 0.7f}, 0, [](C& c) {
             c.Fill(
                 [](vec2 p) {
                     return C::RoundedBox(p, {0, -0.16f}, {0.53f, 0.53f}, TILE_RADIUS + 0.03f);
                 },
                 SHADOW.WithAlpha(0.28f), 0.22f);
             DrawTileBody(c);
         }});
    // A tile in two layers, so a placed tile can lie flat and a loose one stand up: the face
    // alone (a white square with a slightly darker rim, for the tint), and its soft shadow.
    r.push_back({"tileFlat", 96, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0, [](C& c) {
                     const auto face = [](vec2 p) {
                         return C::RoundedBox(p, {0, 0}, {0.5f, 0.5f}, TILE_RADIUS);
                     };
                     c.Fill(face, {0.84f, 0.84f, 0.84f, 1});
                     // Taking 0.03 off both the half size and the radius keeps the corner centres
                     // at 0.32 in both boxes, so the rim is equally wide around the corners.
                     c.Fill(
                         [](vec2 p) {
                             return C::RoundedBox(p, {0, 0}, {0.47f, 0.47f}, TILE_RADIUS - 0.03f);
                         },
                         {0.98f, 0.98f, 0.98f, 1});
                 }});
    r.push_back({"tileShadow", 96, {-0.66f, -0.8f}, {0.66f, 0.56f}, 0, [](C& c) {
                     c.Fill(
                         [](vec2 p) {
                             return C::RoundedBox(p, {0, -0.1f}, {0.5f, 0.5f}, TILE_RADIUS);
                         },
                         SHADOW.WithAlpha(0.5f), 0.12f);
                 }});
    r.push_back({"cell", 96, icon, iconMax, 0, [](C& c) {
                     auto box = [](vec2 p) {
                         return C::RoundedBox(p, {0, 0}, {0.475f, 0.475f}, TILE_RADIUS - 0.01f);
                     };
                     c.Fill(box, WHITE.WithAlpha(0.08f));
                     // The stroke is centred on 0.475 with a half width of 0.025, so its outer
                     // edge falls on 0.5, the edge of a tile.
                     c.Fill([box](vec2 p) { return C::Stroke(box(p), 0.025f); },
                            WHITE.WithAlpha(0.35f));
                 }});
    r.push_back({"sphere", 96, icon, iconMax, 0, [](C& c) {
                     c.Paint(
                         [](vec2 p) {
                             return C::Circle(p, {0, 0}, 0.5f);
                         },
                         [](vec2 p) {
                             // Lambert plus a small highlight, light from the top left.
                             const vec2 q = p / 0.5f;
                             // Points on the soft edge can lie just outside the circle, where the
                             // difference is negative; the floor keeps the square root from giving
                             // NaN.
                             const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)));
                             const glm::vec3 n{q.x, q.y, z};
                             const glm::vec3 l = glm::normalize(glm::vec3{-0.45f, 0.6f, 0.66f});
                             const float diffuse = std::max(0.0f, glm::dot(n, l));
                             // The high power keeps the spot small: a diffuse of 1 adds 0.35, but
                             // 0.9 adds only about 0.03.
                             const float spec = std::pow(diffuse, 24.0f) * 0.35f;
                             // The side away from the light stays at 0.42 rather than black;
                             // facing the light the sum is 1.32, hence the cap at 1.
                             const float v = std::min(1.0f, 0.42f + 0.55f * diffuse + spec);
                             return Color{v, v, v, 1};
                         });
                 }});
    r.push_back({"padlock", 64, icon, iconMax, 0, [](C& c) {
                     c.Fill(
                         [](vec2 p) {
                             const float shackle = C::Stroke(
                                 C::RoundedBox(p, {0, 0.12f}, {0.2f, 0.26f}, 0.2f), 0.065f);
                             const float body = C::RoundedBox(p, {0, -0.2f}, {0.3f, 0.24f}, 0.07f);
                             // The shackle is kept only above y = -0.05, and the body's top is at
                             // 0.04, so the legs end inside the body.
                             return std::min(std::max(shackle, -0.05f - p.y), body);
                         },
                         WHITE);
                     // The keyhole, a circle with a slot below it, has to be cut after the fill,
                     // or the fill would cover it.
                     c.Erase([](vec2 p) {
                         return std::min(C::Circle(p, {0, -0.15f}, 0.065f),
                                         C::Segment(p, {0, -0.15f}, {0, -0.3f}, 0.03f));
                     });
                 }});
    // Both strokes share the point (-0.1, -0.2), which closes the corner of the tick.
    r.push_back({"tick", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min(C::Segment(p, {-0.3f, 0.02f}, {-0.1f, -0.2f}, 0.08f),
                                     C::Segment(p, {-0.1f, -0.2f}, {0.32f, 0.26f}, 0.08f));
                 })});
    r.push_back(
        {"bulb", 64, icon, iconMax, 0, [](C& c) {
             // The glass overlaps the neck, but the neck ends at y = -0.23 and the base begins at
             // -0.28, so the base stands apart as a separate foot.
             c.Fill(
                 [](vec2 p) {
                     const float glass = C::Circle(p, {0, 0.12f}, 0.28f);
                     const float neck = C::RoundedBox(p, {0, -0.15f}, {0.13f, 0.08f}, 0.03f);
                     const float base = C::RoundedBox(p, {0, -0.33f}, {0.1f, 0.05f}, 0.04f);
                     return std::min({glass, neck, base});
                 },
                 WHITE);
             // A stripe across the neck reads as the screw base at small sizes.
             c.Erase([](vec2 p) { return C::Segment(p, {-0.2f, -0.15f}, {0.2f, -0.15f}, 0.018f); });
         }});
    r.push_back({"pause", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min(C::RoundedBox(p, {-0.15f, 0}, {0.08f, 0.3f}, 0.04f),
                                     C::RoundedBox(p, {0.15f, 0}, {0.08f, 0.3f}, 0.04f));
                 })});
    r.push_back({"soundOn", 64, icon, iconMax, 0, fill([](vec2 p) {
                     // The arcs cover radii 0.14 to 0.22 and 0.30 to 0.38, so the gap between them
                     // is as wide as each band.
                     return std::min({Speaker(p, 0.0f), Arc(p, {0.0f, 0}, 0.18f, 0.04f, 0.85f),
                                      Arc(p, {0.0f, 0}, 0.34f, 0.04f, 0.85f)});
                 })});
    r.push_back({"soundOff", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return std::min(Speaker(p, 0.0f), Cross(p, {0.24f, 0}, 0.12f, 0.045f));
                 })});
    r.push_back({"close", 64, icon, iconMax, 0, fill([](vec2 p) {
                     return Cross(p, {0, 0}, 0.28f, 0.08f);
                 })});
    r.push_back({"play", 64, icon, iconMax, 0, fill([](vec2 p) {
                     // Subtracting 0.05 pushes the outline out by that much and rounds the
                     // corners, so the left edge lies at -0.25.
                     return C::Triangle(p, {-0.2f, 0.3f}, {-0.2f, -0.3f}, {0.32f, 0}) - 0.05f;
                 })});
    // Marks over a tile or cell: a rounded outline (selection, keyboard cursor, wrong
    // equation) and a tick badge (true equation) that reads without colour.
    r.push_back(
        {"ring", 96, icon, iconMax, 0, fill([](vec2 p) {
             // The outline reaches 0.47 + 0.035 = 0.505, just past a tile's edge and still within
             // the bounds.
             return C::Stroke(C::RoundedBox(p, {0, 0}, {0.47f, 0.47f}, TILE_RADIUS), 0.035f);
         })});
    r.push_back({"badge", 64, icon, iconMax, 0, [](C& c) {
                     c.Fill([](vec2 p) { return C::Circle(p, {0, 0}, 0.5f); }, WHITE);
                     // The tick is a hole in the disc, so what lies behind shows through it and a
                     // tint colours only the disc.
                     c.Erase([](vec2 p) {
                         return std::min(C::Segment(p, {-0.24f, 0.0f}, {-0.07f, -0.18f}, 0.085f),
                                         C::Segment(p, {-0.07f, -0.18f}, {0.26f, 0.2f}, 0.085f));
                     });
                 }});
    r.push_back(
        {"undo", 64, icon, iconMax, 0, fill([](vec2 p) {
             // The bow is open on the left, with its upper end near (-0.03, 0.15), where the arrow
             // head takes over and points left.
             const float bow = Arc(p, {0.04f, -0.06f}, 0.22f, 0.05f, 1.9f);
             const float head = C::Triangle(p, {-0.34f, 0.1f}, {-0.08f, 0.26f}, {-0.1f, -0.02f});
             return std::min(bow, head);
         })});
    r.push_back({"sun", 64, icon, iconMax, 0, fill([](vec2 p) {
                     float d = C::Circle(p, {0, 0}, 0.17f);
                     for (int k = 0; k < 8; ++k) {
                         // The step is a quarter of pi, so eight rays make a full turn and k = 2
                         // points straight up. With its half width each ray starts at 0.23, which
                         // leaves 0.06 free around the disc.
                         const float a = 0.785398f * static_cast<float>(k);
                         const vec2 dir{std::cos(a), std::sin(a)};
                         d = std::min(d, C::Segment(p, dir * 0.27f, dir * 0.38f, 0.04f));
                     }
                     return d;
                 })});
    r.push_back(
        {"moon", 64, icon, iconMax, 0, fill([](vec2 p) {
             // Taking the maximum with the negated circle cuts that circle out; as it sits up and
             // to the right, a crescent remains at the lower left.
             return std::max(C::Circle(p, {0, 0}, 0.32f), -C::Circle(p, {0.17f, 0.12f}, 0.26f));
         })});
    return r;
}

}  // namespace sumcross::content
