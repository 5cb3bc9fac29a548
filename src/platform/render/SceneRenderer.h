#pragma once
// Draws a frame of a scene: the background gradient (the main camera's BackgroundGradient, else
// the default), the world objects seen by the main camera, then the screen-space UI on top.
//
// World objects: SpriteRenderer (the sprite's quad, `size` centred on the object), TextMesh
// (glyph quads laid out on the object's local x-y plane, a line `characterSize` high) and
// LineRenderer (a polyline through its world points; widths in world units). Sprites and texts
// go through the object's whole world transform (position, 3D rotation, scale) and are projected
// orthographically along the camera's z axis, so a quad turned about a vertical axis
// foreshortens and one turned away shows its back, mirrored. A line's depth is its object's.
//
// Draw order of world items: larger world z (farther) first; at equal z lower `sortingOrder`
// first; then tree order (the scene's top-level objects in sibling order, each object before its
// children, an object's renderers in the order they were added). Inactive objects and disabled
// renderers draw nothing. Without a camera no world item is drawn.
//
// UI: the screen-space draw list from the overlay source (the UI widgets' own, wired by Host),
// images nine-sliced where their sprite has a border (corners at the
// sprite's own pixel size), texts from the font atlas at their pixel size.
//
// Text is never rasterised per frame: layouts are cached by text, and the atlas rasterises a
// glyph once. A sprite name the registry lacks draws nothing and is warned about once.
//
// A frame is first gathered as a list of device commands. With SetSkipUnchanged, a list equal
// to the one drawn before it (same size, same textures) is not drawn again: the device keeps the
// last picture and the frame counts as unchanged (see LastFrameChanged). Where the device keeps
// its frame, a list that differs from the last only in some quads (same count, same order) is
// drawn again only inside the rectangles those quads covered before and cover now.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/UiDrawItem.h"

namespace platform {

class Camera;
class Component;
class SceneObject;
class SpriteRegistry;
struct Sprite;

/// What the last frame drew, for tests and benchmarks.
struct SceneRenderStats {
    int worldItems = 0;  ///< renderers drawn (sprites, texts, lines)
    int uiItems = 0;
    int quads = 0;  ///< quads handed to the device
};

/// Fills `out` (cleared first) with the screen-space items to draw over the world this frame.
using OverlaySource = void (*)(const Scene& scene, std::vector<UiDrawItem>& out);

class SceneRenderer : public FrameRenderer {
public:
    /// Observes everything it is given; all must outlive the renderer. Without `sprites` no
    /// sprite is drawn, without `font` no text, without `overlay` no UI.
    SceneRenderer(RenderDevice& device, const SpriteRegistry* sprites, FontAtlas* font,
                  OverlaySource overlay = nullptr);

    /// Draws the frame into the device (does not present).
    void Render(Scene& scene) override;

    const SceneRenderStats& stats() const { return stats_; }

    /// From now on, frames equal to the last drawn one are not drawn (off by default: tests and
    /// benchmarks that draw into the device themselves need every frame drawn).
    void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
    /// The next frame is drawn even if nothing changed (the window lost its picture, or a
    /// screenshot needs a fresh back buffer).
    void ForceNextDraw() { forceDraw_ = true; }
    /// Whether the last Render drew (false: it showed what was already on screen).
    bool LastFrameChanged() const { return lastFrameChanged_; }
    /// Whether changed frames may be drawn only where they changed (on by default; where the
    /// device does not keep its frame, they never are).
    void SetDamageRedraw(bool on) { damageRedraw_ = on; }
    /// The part of the frame the last Render drew again, in pixels (all of it for a whole frame).
    std::int64_t LastDrawnPixels() const { return lastDrawnPixels_; }

private:
    std::string minusText_;  // the text of a mesh drawn with real minus signs, this frame
    enum class ItemKind : std::uint8_t { Sprite, Text, Line, Camera, Other };
    /// The x-y part of an object's world transform: local plane point p goes to
    /// origin + axisX * p.x + axisY * p.y (world units).
    struct PlaneTransform {
        glm::vec2 axisX;
        glm::vec2 axisY;
        glm::vec2 origin;
    };
    struct WorldItem {
        float z;
        int sortingOrder;
        std::uint32_t sequence;  // tree order
        ItemKind kind;
        std::uint32_t transform;  // index into transforms_
        const Component* renderer;
    };
    struct SpriteEntry {
        const Sprite* sprite = nullptr;  // null: unknown name
        float bodyPixels = 0;            // body height as rasterised, for nine-slice corners
    };
    /// A layout with a line height of 1.
    using CachedLayout = std::vector<GlyphQuad>;

    /// Walks the scene for its renderers and cameras (drawables_, cameras_).
    void Collect(SceneObject& object);
    /// The world items of this frame from the drawables, with their transforms now.
    void GatherItems();
    ItemKind KindOf(const Component& component);
    /// Puts items_ in draw order.
    void SortItems();
    static bool DrawnBefore(const WorldItem& a, const WorldItem& b);
    /// Insertion sort for a list nearly in draw order; false (every item still in the list)
    /// once it has moved items more than `maxMoves` places.
    static bool SortNearlySorted(std::vector<WorldItem>& items, size_t maxMoves);
    void DrawWorld(const Camera& camera);
    void DrawUi(const Scene& scene);
    /// Draws the gathered frame into the device.
    void Replay();
    /// The rectangles where the gathered frame differs from the drawn one, merged; false when it
    /// had better be drawn whole (another structure, or most of the frame changed).
    bool FindDamage(std::vector<PixelBox>& boxes) const;
    const SpriteEntry& SpriteFor(const std::string& name);
    const CachedLayout& LayoutFor(const std::string& text, TextAlign align);

    RenderDevice& device_;
    const SpriteRegistry* sprites_;
    FontAtlas* font_;
    float lineHeightPerEm_ = 1.0f;  // font line skip / em size

    /// An enabled renderer on an active object, in tree order.
    struct Drawable {
        SceneObject* object;
        const Component* renderer;
        ItemKind kind;
    };
    // What the walk found, kept while the scene's structure stays (Scene::StructureVersion):
    // a frame of a scene that did not change its objects only reads their transforms.
    std::vector<Drawable> drawables_;
    std::uint64_t walkedScene_ = 0;
    std::uint64_t walkedVersion_ = 0;

    // The draw order of the last frame (sequences), for the items of that walk.
    std::vector<std::uint32_t> drawOrder_;
    std::uint64_t orderedScene_ = 0;
    std::uint64_t orderedVersion_ = 0;

    // Reused from frame to frame, so drawing allocates nothing once warm.
    std::vector<WorldItem> items_;
    std::vector<WorldItem> sortedScratch_;
    std::vector<PlaneTransform> transforms_;
    std::vector<const Camera*> cameras_;
    std::vector<Component*> componentScratch_;  // Collect's per-object list, kept across frames
    /// A polyline of the gathered frame, drawn after the first `quadsBefore` quads.
    struct LineDraw {
        size_t quadsBefore;
        size_t firstPoint, pointCount;
        float startWidth, endWidth;
        Color startColor, endColor;
    };
    /// Everything one frame sends to the device, in order.
    struct FrameCommands {
        Color top, bottom;
        glm::ivec2 pixelSize{0, 0};
        std::uint64_t textureChanges = 0;
        std::vector<QuadDraw> quads;
        std::vector<LineDraw> lines;
        std::vector<glm::vec2> points;
        void Clear();
        /// Everything but the quads equal, bit for bit: only quads changed, if anything.
        bool SameExceptQuads(const FrameCommands& other) const;
        bool operator==(const FrameCommands& other) const;
    };
    FrameCommands frame_;  // being gathered
    FrameCommands drawn_;  // the last one drawn
    bool haveDrawn_ = false;
    bool skipUnchanged_ = false;
    bool forceDraw_ = false;
    bool lastFrameChanged_ = true;
    bool damageRedraw_ = true;
    std::int64_t lastDrawnPixels_ = 0;
    std::vector<PixelBox> damage_;
    OverlaySource overlay_ = nullptr;
    std::vector<UiDrawItem> uiItems_;
    // What each concrete component type is to the renderer, learnt on first sight: a pointer
    // comparison instead of a chain of dynamic_casts per component per frame.
    std::vector<std::pair<const std::type_info*, ItemKind>> kinds_;
    std::unordered_map<std::string, SpriteEntry> spriteCache_;
    std::unordered_map<std::string, CachedLayout> layoutCache_[3];  // by TextAlign
    SceneRenderStats stats_;
};

}  // namespace platform
