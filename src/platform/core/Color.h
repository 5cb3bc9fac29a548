#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0..1, as tints and clears use it.

#include <algorithm>
#include <cstdint>

namespace platform {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    /// The same colour with alpha replaced.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Channel-wise product, as a tint applies to a texel.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    /// One channel as a byte, clamped and rounded.
    static std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
