#pragma once
// The size of the screen (or off-screen frame) in pixels, and its pixel density.
//
// Set by the video back end when the window opens or changes size; tests may set it directly.

namespace platform {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    /// Drawable pixels per density-independent point (2 on a typical phone, 1 on a desktop).
    static float Density() { return density_; }
    static void Set(int width, int height, float density = 1.0f) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
        density_ = density > 0 ? density : 1.0f;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float density_ = 1.0f;
};

}  // namespace platform
