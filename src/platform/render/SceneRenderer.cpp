// Drawing a scene. The file in order:
//   helpers               text alignment
//   a frame               Render: collect, find what changed (FindDamage), draw the changed
//                         boxes or the whole frame
//   recorded commands     the frame's commands, compared with the last frame's, and Replay
//   collecting            Collect walks the scene when its structure changed, GatherItems reads
//                         the transforms; KindOf remembers each component class's kind
//   the world             DrawWorld: sprites, texts and lines through the camera, back to front
//   the widgets           DrawUi: the UI system's draw list on top
//   caches                sprites by name, laid-out texts
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cstring>
#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <utility>

#include "platform/core/Camera.h"
#include "platform/core/ClampToInt.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Utf8.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace platform {

namespace {

// ---- helpers ------------------------------------------------------------------------------------

// Texts that keep changing (a counter) would otherwise grow the cache without bound.
constexpr size_t MAX_CACHED_LAYOUTS = 4096;
// More changed places than this and the frame is drawn whole.
constexpr size_t MAX_DAMAGE_BOXES = 8;

// Center is the way out for any value the switch doesn't return on, so each path returns
// something. The result also picks the map in LayoutFor.
TextAlign ToAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TextAlign::Left;
        case TextAlignment::Right:
            return TextAlign::Right;
        case TextAlignment::Center:
            break;
    }
    return TextAlign::Center;
}

}  // namespace

// ---- a frame ------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(RenderDevice& device, const SpriteRegistry* sprites, FontAtlas* font,
                             OverlaySource overlay)
    : device_(device), sprites_(sprites), font_(font), overlay_(overlay) {
    if (font_ != nullptr) {
        // An empty text is laid out at em size 1 just to read the font's line height per em.
        // LayoutFor divides by this number, so a height of zero or less is replaced by 1.
        const float lineHeight = font_->Layout("", 1.0f).lineHeight;
        lineHeightPerEm_ = lineHeight > 0 ? lineHeight : 1.0f;
    }
}

// Gathers the whole frame into frame_ first and touches the picture only afterwards, because the
// choice between skipping, redrawing boxes and redrawing everything needs the complete list to
// compare with drawn_.
void SceneRenderer::Render(Scene& scene) {
    stats_ = {};
    // drawables_ and cameras_ hold raw pointers across frames, so removing an object or component
    // must change the structure version before the next Render. Active and enabled flags are read
    // only in this walk too, so toggling one shows up here only through a new version.
    if (walkedScene_ != scene.Id() || walkedVersion_ != scene.StructureVersion()) {
        drawables_.clear();
        cameras_.clear();
        for (SceneObject* root : scene.Roots()) {
            Collect(*root);
        }
        walkedScene_ = scene.Id();
        walkedVersion_ = scene.StructureVersion();
    }
    // Runs on every frame, walk or no walk: an object can move, or a sorting order change, while
    // the structure stays the same.
    GatherItems();
    // One camera is the usual case; with several, the engine's rule picks the main one.
    const Camera* camera = cameras_.size() == 1 ? cameras_.front()
                           : cameras_.empty()   ? nullptr
                                                : Camera::Main();

    Color top = BackgroundGradient::DefaultTop;
    Color bottom = BackgroundGradient::DefaultBottom;
    if (camera != nullptr) {
        if (const auto* background = camera->Object().GetComponent<BackgroundGradient>()) {
            top = background->top;
            bottom = background->bottom;
        }
    }
    // After the swap at the end of a drawn frame, frame_ holds the commands of an older one. Clear
    // empties just the lists, so each plain field has to be set again here or a stale value would
    // enter the comparison.
    frame_.Clear();
    frame_.top = top;
    frame_.bottom = bottom;
    frame_.pixelSize = device_.PixelSize();
    if (camera != nullptr) {
        DrawWorld(*camera);
    }
    DrawUi(scene);
    stats_.quads = static_cast<int>(frame_.quads.size());
    // Textures are compared by what was uploaded last, so glyphs added to the atlas count.
    frame_.textureChanges = device_.TextureChanges();

    // Returning before the swap leaves drawn_ describing the picture the device still shows, so
    // the next frame is compared with the right one. haveDrawn_ covers the first frame, when
    // drawn_ holds nothing that was drawn.
    if (skipUnchanged_ && haveDrawn_ && !forceDraw_ && frame_ == drawn_) {
        lastFrameChanged_ = false;
        return;
    }
    lastFrameChanged_ = true;
    const std::int64_t wholeFrame = std::int64_t{frame_.pixelSize.x} * frame_.pixelSize.y;
    // Partial drawing builds on the previous picture, so it needs a device that keeps it and no
    // forced draw, which may mean that picture is lost. FindDamage comes last because it is the
    // costly test and fills damage_ only when the others hold.
    if (skipUnchanged_ && damageRedraw_ && haveDrawn_ && !forceDraw_ && device_.KeepsFrame() &&
        FindDamage(damage_)) {
        lastDrawnPixels_ = 0;
        // The full command list is replayed for each box, with the clip limiting what changes.
        // FindDamage leaves no two boxes overlapping, so the sum counts no pixel twice.
        for (const PixelBox& box : damage_) {
            device_.SetClip(box);
            Replay();
            lastDrawnPixels_ += box.area();
        }
        // Without this the last box would go on clipping later draws, including the next whole
        // frame.
        device_.SetClip(std::nullopt);
    } else {
        Replay();
        lastDrawnPixels_ = wholeFrame;
    }
    forceDraw_ = false;
    // The gathered list becomes the reference for the next comparison, and the old reference's
    // buffers are reused for gathering. Replay reads frame_, so the swap has to follow it.
    std::swap(frame_, drawn_);
    haveDrawn_ = true;
}

// Pairs quads by index, so it works only when both frames have the same number of them. Two quads
// that trade places in the order count as two changes, which is right, since their overlap may
// look different. When it returns false, boxes may be stale or half filled and must not be used.
bool SceneRenderer::FindDamage(std::vector<PixelBox>& boxes) const {
    const FrameCommands& now = frame_;
    const FrameCommands& before = drawn_;
    if (!now.SameExceptQuads(before) || now.quads.size() != before.quads.size()) {
        return false;
    }
    boxes.clear();
    // Two pixels around a quad's bounds: edges snap to pixel centres and samples reach the
    // texel beside.
    auto boundsOf = [](const QuadDraw& q) {
        glm::vec2 lo = q.corners[0], hi = q.corners[0];
        for (const glm::vec2& c : q.corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // Rounds outward before adding the margin: a quad from x = 10.3 to 20.6 gives a box from 8
        // to 23.
        return PixelBox{ClampToInt(glm::floor(lo)) - 2, ClampToInt(glm::ceil(hi)) + 2};
    };
    auto add = [&](PixelBox box) {
        // Clipping to the frame drops what lies outside it. A box from x = -32 to -8 gets min 0
        // and keeps max -8, so it is empty and is not added.
        box.min = glm::max(box.min, glm::ivec2(0));
        box.max = glm::min(box.max, now.pixelSize);
        if (box.empty()) {
            return;
        }
        // Boxes that touch become one, so a dragged tile is one box, not two.
        for (size_t i = 0; i < boxes.size();) {
            const PixelBox& b = boxes[i];
            if (b.min.x <= box.max.x && box.min.x <= b.max.x && b.min.y <= box.max.y &&
                box.min.y <= b.max.y) {
                // b refers into the vector, so both bounds must be taken from it before erase
                // invalidates it.
                box.min = glm::min(box.min, b.min);
                box.max = glm::max(box.max, b.max);
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
                // The grown box may now touch boxes that were already passed over, so the search
                // starts again. When the loop ends, no stored box touches the new one, which keeps
                // the whole list disjoint.
                i = 0;
            } else {
                ++i;
            }
        }
        boxes.push_back(box);
    };
    for (size_t i = 0; i < now.quads.size(); ++i) {
        if (std::memcmp(&now.quads[i], &before.quads[i], sizeof(QuadDraw)) != 0) {
            // The old place needs drawing to uncover what was behind the quad, the new place to
            // show it. For a small move the two boxes merge into one.
            add(boundsOf(before.quads[i]));
            add(boundsOf(now.quads[i]));
            // Counts boxes after merging, so many changes close together still pass; eight boxes
            // are allowed and the ninth gives up at once.
            if (boxes.size() > MAX_DAMAGE_BOXES) {
                return false;
            }
        }
    }
    // Summed in 64 bits, as is the frame's size below. For a 1000 x 800 frame the limit is 400,000
    // pixels: 399,999 are drawn as boxes, 400,000 as a whole frame. If every changed quad lies
    // outside the frame there is no box, and the frame is drawn whole too.
    std::int64_t area = 0;
    for (const PixelBox& b : boxes) {
        area += b.area();
    }
    // Each box draws every quad again (clipped): past about half the frame, one whole frame is
    // cheaper.
    return !boxes.empty() &&
           area * 2 < std::int64_t{now.pixelSize.x} * std::int64_t{now.pixelSize.y};
}

// ---- recorded commands --------------------------------------------------------------------------

void SceneRenderer::FrameCommands::Clear() {
    // clear() keeps each vector's capacity, which is what lets later frames gather without
    // allocating.
    quads.clear();
    lines.clear();
    points.clear();
}

namespace {

// Bitwise: a position that moved by any amount is a change.
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty test keeps a possibly null data() away from memcmp. Comparing bytes makes 0.0 and
    // -0.0 differ, which costs just a redraw, while a NaN with the same bits counts as equal.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// These are the parts FindDamage has no quad bounds for: a moved line, a new gradient, another
// size or an uploaded texture all lead to a whole redraw.
bool SceneRenderer::FrameCommands::SameExceptQuads(const FrameCommands& o) const {
    return top == o.top && bottom == o.bottom && pixelSize == o.pixelSize &&
           textureChanges == o.textureChanges && SameBits(points, o.points) &&
           SameBits(lines, o.lines);
}

bool SceneRenderer::FrameCommands::operator==(const FrameCommands& o) const {
    return SameExceptQuads(o) && SameBits(quads, o.quads);
}

// Interleaves quads and lines while sending quads in the largest possible runs. With 10 quads and
// lines recorded after 4, 4 and 7 of them, it draws quads 0-3, two lines, quads 4-6, the third
// line, then quads 7-9. Lines are recorded in gathering order, so quadsBefore never goes down.
void SceneRenderer::Replay() {
    device_.ClearGradient(frame_.top, frame_.bottom);
    size_t drawnQuads = 0;
    auto quadsUpTo = [&](size_t end) {
        if (end > drawnQuads) {
            device_.DrawQuads(
                std::span<const QuadDraw>(frame_.quads.data() + drawnQuads, end - drawnQuads));
            drawnQuads = end;
        }
    };
    for (const LineDraw& line : frame_.lines) {
        quadsUpTo(line.quadsBefore);
        device_.DrawPolyline(
            std::span<const glm::vec2>(frame_.points.data() + line.firstPoint, line.pointCount),
            line.startWidth, line.endWidth, line.startColor, line.endColor);
    }
    quadsUpTo(frame_.quads.size());
}

// ---- collecting ---------------------------------------------------------------------------------

void SceneRenderer::Collect(SceneObject& object) {
    // Returning here also leaves out the whole subtree, so checking each object's own flag is
    // enough on a walk that starts at the roots.
    if (!object.ActiveSelf()) {
        return;
    }
    // One list for the whole walk: it is used up before the children are visited.
    object.ComponentsInto(componentScratch_);
    for (Component* component : componentScratch_) {
        const ItemKind kind = KindOf(*component);
        if (kind == ItemKind::Other) {
            continue;
        }
        if (kind == ItemKind::Camera) {
            cameras_.push_back(static_cast<const Camera*>(component));
            continue;
        }
        // Components are added before the children are visited, so drawables_ ends up in tree
        // order with one object's renderers side by side. GatherItems relies on both.
        if (component->Enabled()) {
            drawables_.push_back({&object, component, kind});
        }
    }
    const int children = object.ChildCount();
    for (int i = 0; i < children; ++i) {
        Collect(*object.Child(i));
    }
}

// Turns each drawable into one item, so an item's sequence equals its index in drawables_ and,
// until sorting, in items_. SortItems uses that to look items up by sequence.
void SceneRenderer::GatherItems() {
    items_.clear();
    transforms_.clear();
    const SceneObject* transformOf = nullptr;  // the object of transforms_.back()
    float depth = 0;                           // its world z
    for (const Drawable& d : drawables_) {
        // The last branch can assume a line because Collect keeps cameras in their own list and
        // drops Other.
        const int sortingOrder = d.kind == ItemKind::Sprite
                                     ? static_cast<const SpriteRenderer*>(d.renderer)->sortingOrder
                                 : d.kind == ItemKind::Text
                                     ? static_cast<const TextMesh*>(d.renderer)->sortingOrder
                                     : static_cast<const LineRenderer*>(d.renderer)->sortingOrder;
        // Renderers of one object are adjacent, so comparing with the previous object is enough to
        // compute each world matrix once and share its entry.
        if (d.object != transformOf) {
            transformOf = d.object;
            // Columns 0 and 1 are where the local x and y axes end up, column 3 is the position.
            // Dropping z from the axes is the orthographic projection: an unscaled object turned
            // 60 degrees about y gets axisX (0.5, 0) and appears half as wide.
            const glm::mat4 world = d.object->LocalToWorld();
            transforms_.push_back(
                {{world[0].x, world[0].y}, {world[1].x, world[1].y}, {world[3].x, world[3].y}});
            depth = world[3].z;
        }
        items_.push_back({depth, sortingOrder, static_cast<std::uint32_t>(items_.size()), d.kind,
                          static_cast<std::uint32_t>(transforms_.size() - 1), d.renderer});
    }
}

// Looks the dynamic type up by the address of its type_info. Should one type have two such
// addresses, as can happen across shared libraries, it merely gets a second entry with the same
// kind.
SceneRenderer::ItemKind SceneRenderer::KindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : kinds_) {
        if (known == type) {
            return kind;
        }
    }
    // dynamic_cast also accepts derived classes, so a subclass of SpriteRenderer is handled as a
    // sprite. Other is remembered as well, which spares unrelated components the casts next time.
    const ItemKind kind = dynamic_cast<const SpriteRenderer*>(&component) ? ItemKind::Sprite
                          : dynamic_cast<const TextMesh*>(&component)     ? ItemKind::Text
                          : dynamic_cast<const LineRenderer*>(&component) ? ItemKind::Line
                          : dynamic_cast<const Camera*>(&component)       ? ItemKind::Camera
                                                                          : ItemKind::Other;
    kinds_.emplace_back(type, kind);
    return kind;
}

// ---- the world ----------------------------------------------------------------------------------

// Draw order: farther first, then lower sorting order, then tree order. A total order (every
// item has its own sequence), so any sort gives the same list.
bool SceneRenderer::DrawnBefore(const WorldItem& a, const WorldItem& b) {
    // Depths are compared exactly: sortingOrder decides only between items whose z is identical,
    // so z = 1.0001 is drawn before z = 1.0 whatever their sorting orders.
    if (a.z != b.z) {
        return a.z > b.z;
    }
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder < b.sortingOrder;
    }
    return a.sequence < b.sequence;
}

// The move budget is shared by the whole list. One item going from the front to the back of 100
// costs 99 moves, while a fully reversed list of 100 would need 4950.
bool SceneRenderer::SortNearlySorted(std::vector<WorldItem>& items, size_t maxMoves) {
    size_t moves = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        const WorldItem item = items[i];
        size_t j = i;
        while (j > 0 && DrawnBefore(item, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
            if (++moves > maxMoves) {
                // Fills the gap left by the shifting before giving up; otherwise one item would be
                // in the list twice and this one lost.
                items[j] = item;
                return false;
            }
        }
        items[j] = item;
    }
    return true;
}

void SceneRenderer::SortItems() {
    // Last frame's order is usually this frame's, or nearly (a tile picked up moves forward):
    // start from it when the items are the same ones.
    if (orderedScene_ == walkedScene_ && orderedVersion_ == walkedVersion_ &&
        drawOrder_.size() == items_.size()) {
        sortedScratch_.clear();
        // items_ is still in tree order here, so a sequence from the last frame indexes the same
        // renderer's item, now with this frame's depth and sorting order.
        for (const std::uint32_t sequence : drawOrder_) {
            sortedScratch_.push_back(items_[sequence]);
        }
        items_.swap(sortedScratch_);
        // With 100 items, up to 400 moves are tried before std::sort takes over. Both routes end
        // in the same order because no two items compare equal.
        if (!SortNearlySorted(items_, 4 * items_.size())) {
            std::sort(items_.begin(), items_.end(), DrawnBefore);
        }
    } else {
        std::sort(items_.begin(), items_.end(), DrawnBefore);
    }
    drawOrder_.clear();
    for (const WorldItem& item : items_) {
        drawOrder_.push_back(item.sequence);
    }
    orderedScene_ = walkedScene_;
    orderedVersion_ = walkedVersion_;
}

void SceneRenderer::DrawWorld(const Camera& camera) {
    SortItems();

    // World to screen pixels (y up), as Camera::WorldToScreenPoint: one scale for both axes.
    const float pixelsPerUnit = 1.0f / camera.WorldUnitsPerPixel();
    const glm::vec3 eye = camera.Object().Position();
    const glm::vec2 screenCentre{0.5f * static_cast<float>(Screen::Width()),
                                 0.5f * static_cast<float>(Screen::Height())};
    auto toScreen = [&](glm::vec2 world) {
        // With the camera at x = 2, 100 pixels per unit and a screen 800 wide, a point at x = 3
        // lands at (3 - 2) * 100 + 400 = 500.
        return (world - glm::vec2(eye)) * pixelsPerUnit + screenCentre;
    };

    for (const WorldItem& item : items_) {
        const PlaneTransform& t = transforms_[item.transform];
        const glm::vec2 origin = toScreen(t.origin);
        // Axes are directions, so they are scaled but not shifted by the eye or the screen centre
        // as the origin is.
        const glm::vec2 axisX = t.axisX * pixelsPerUnit;
        const glm::vec2 axisY = t.axisY * pixelsPerUnit;
        auto place = [&](glm::vec2 p) { return origin + axisX * p.x + axisY * p.y; };

        switch (item.kind) {
            case ItemKind::Sprite: {
                const auto& renderer = static_cast<const SpriteRenderer&>(*item.renderer);
                if (renderer.sprite.empty() || renderer.color.a <= 0) {
                    break;
                }
                const Sprite* sprite = SpriteFor(renderer.sprite).sprite;
                if (sprite == nullptr) {
                    break;
                }
                QuadDraw quad;
                quad.texture = sprite->texture;
                quad.tint = renderer.color;
                quad.uvs = sprite->Uvs();
                const auto corners = sprite->LocalCorners(renderer.size);
                for (int i = 0; i < 4; ++i) {
                    quad.corners[i] = place(corners[i]);
                }
                frame_.quads.push_back(quad);
                ++stats_.worldItems;
                break;
            }
            case ItemKind::Text: {
                const auto& mesh = static_cast<const TextMesh&>(*item.renderer);
                if (font_ == nullptr || mesh.text.empty() || mesh.color.a <= 0) {
                    break;
                }
                const float size = mesh.characterSize;
                // The converted text is stored in a member so that the reference outlives this
                // statement; with both branches naming an existing string, the plain case makes no
                // copy.
                const std::string& text =
                    mesh.realMinus ? (minusText_ = WithRealMinus(mesh.text)) : mesh.text;
                for (const GlyphQuad& g : LayoutFor(text, ToAlign(mesh.alignment))) {
                    // Cached layouts have lines one unit high, so multiplying by characterSize
                    // gives local units, and one cached layout serves each size of the same text.
                    const glm::vec2 lo = g.min * size;
                    const glm::vec2 hi = g.max * size;
                    QuadDraw quad;
                    quad.texture = font_->texture();
                    quad.tint = mesh.color;
                    quad.corners = {place(lo), place({hi.x, lo.y}), place(hi), place({lo.x, hi.y})};
                    // Corners start at the lower left and go around with y up, while the glyph's v
                    // runs the other way, so the lower corners take uvMax.y and the upper ones
                    // uvMin.y.
                    quad.uvs = {glm::vec2{g.uvMin.x, g.uvMax.y}, g.uvMax,
                                glm::vec2{g.uvMax.x, g.uvMin.y}, g.uvMin};
                    frame_.quads.push_back(quad);
                }
                ++stats_.worldItems;
                break;
            }
            case ItemKind::Line: {
                const auto& line = static_cast<const LineRenderer&>(*item.renderer);
                if (line.PositionCount() < 2) {
                    break;
                }
                // Positions are remembered as an index and a count, not a pointer, because points
                // may reallocate as later lines are added.
                const size_t first = frame_.points.size();
                for (const glm::vec3& p : line.Positions()) {
                    // Line positions are already in world space, so they skip the object's
                    // transform and place().
                    frame_.points.push_back(toScreen(glm::vec2(p)));
                }
                // Lines are not quads: they are drawn after the quads gathered before them.
                frame_.lines.push_back(
                    {frame_.quads.size(), first, frame_.points.size() - first,
                     line.startWidth * pixelsPerUnit, line.endWidth * pixelsPerUnit,
                     line.startColor * line.material.color, line.endColor * line.material.color});
                ++stats_.worldItems;
                break;
            }
            case ItemKind::Camera:
            case ItemKind::Other:
                break;
        }
    }
}

// ---- the widgets --------------------------------------------------------------------------------

void SceneRenderer::DrawUi(const Scene& scene) {
    // Cleared here as well, so that without an overlay the loop below has nothing to draw.
    uiItems_.clear();
    if (overlay_ != nullptr) {
        overlay_(scene, uiItems_);
    }
    for (const UiDrawItem& item : uiItems_) {
        if (item.kind == UiDrawItem::Kind::Image) {
            if (item.sprite.empty()) {
                // An image without a sprite name becomes a plain rectangle in the item's colour,
                // with a default TextureId.
                frame_.quads.push_back(
                    QuadDraw::Rect(TextureId{}, item.rect.min, item.rect.max, item.color));
            } else {
                const SpriteEntry& entry = SpriteFor(item.sprite);
                if (entry.sprite == nullptr) {
                    continue;
                }
                // Marks where this image's slices begin, so that the rounding below leaves earlier
                // quads alone.
                const size_t first = frame_.quads.size();
                AppendNineSlice(*entry.sprite, item.rect.min, item.rect.max,
                                entry.sprite->border * entry.bodyPixels, item.color, frame_.quads);
                // Slices on whole pixels meet exactly: the software renderer copies axis-aligned
                // quads as integer rects, which leaves a seam between fractional neighbours.
                for (size_t i = first; i < frame_.quads.size(); ++i) {
                    for (glm::vec2& corner : frame_.quads[i].corners) {
                        corner = glm::round(corner);
                    }
                }
            }
        } else {
            if (font_ == nullptr || item.text.empty() || item.fontSize <= 0) {
                continue;
            }
            const TextAlign align = ToAlign(item.alignment);
            // The layout's x positions are relative to the aligned edge or centre, so the pivot
            // must match: in a rect from x = 100 to 300 it is 100 for Left, 300 for Right and 200
            // for Center.
            const float pivotX = align == TextAlign::Left    ? item.rect.min.x
                                 : align == TextAlign::Right ? item.rect.max.x
                                                             : item.rect.Center().x;
            const glm::vec2 pivot{pivotX, item.rect.Center().y};
            for (const GlyphQuad& g : LayoutFor(item.text, align)) {
                frame_.quads.push_back(
                    QuadDraw::Rect(font_->texture(), pivot + g.min * item.fontSize,
                                   pivot + g.max * item.fontSize, item.color, g.uvMin, g.uvMax));
            }
        }
        ++stats_.uiItems;
    }
}

// ---- caches -------------------------------------------------------------------------------------

const SceneRenderer::SpriteEntry& SceneRenderer::SpriteFor(const std::string& name) {
    // Entries are never removed, so an unknown name stays unknown and a sprite keeps its first
    // bodyPixels for as long as this renderer lives.
    auto it = spriteCache_.find(name);
    if (it != spriteCache_.end()) {
        return it->second;
    }
    SpriteEntry entry;
    // Find warns about an unknown name; the cache makes that once per name.
    entry.sprite = sprites_ != nullptr ? sprites_->Find(name) : nullptr;
    if (entry.sprite != nullptr) {
        const Sprite& s = *entry.sprite;
        const float textureHeight = static_cast<float>(device_.TextureSize(s.texture).y);
        const float extent = s.extentMax.y - s.extentMin.y;
        // Divides the sprite's height in texture pixels by its extent. A v span of 0.5 in a
        // texture 512 high is 256 pixels; with an extent of 1.28 that gives 200. Zero extent
        // yields 0 instead of a division by zero.
        entry.bodyPixels = extent > 0 ? (s.uvMax.y - s.uvMin.y) * textureHeight / extent : 0;
    }
    return spriteCache_.emplace(name, entry).first->second;
}

// Callers check font_ for null first. The em size comes from the line height: a font with 1.25 per
// em is laid out at 0.8, giving lines of exactly 1.
const SceneRenderer::CachedLayout& SceneRenderer::LayoutFor(const std::string& text,
                                                            TextAlign align) {
    // The enum's value is the index, so TextAlign must stay within 0 to 2 unless the array grows
    // with it.
    auto& cache = layoutCache_[static_cast<int>(align)];
    auto it = cache.find(text);
    if (it != cache.end()) {
        return it->second;
    }
    // Drops every layout of this alignment at once; texts still in use are laid out again when
    // next asked for. It also ends the life of references returned earlier, so a caller must
    // finish with one layout before requesting another.
    if (cache.size() >= MAX_CACHED_LAYOUTS) {
        cache.clear();
    }
    // An em size that makes a line exactly one unit high.
    TextLayout layout = font_->Layout(text, 1.0f / lineHeightPerEm_, align);
    return cache.emplace(text, std::move(layout.glyphs)).first->second;
}

}  // namespace platform
