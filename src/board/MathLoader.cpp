#include "board/MathLoader.h"

#include <algorithm>
#include <optional>

#include "board/BoardFit.h"
#include "board/FreeSpot.h"
#include "board/LinkageUtils.h"
#include "board/LooseRoom.h"
#include "board/MathObject.h"
#include "board/ObstacleGrid.h"
#include "board/PlaceHolder.h"
#include "game/GameSave.h"
#include "game/LevelDef.h"
#include "game/MathGenerator.h"
#include "game/SavedBoard.h"
#include "game/UserData.h"
#include "platform/core/Camera.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/ModalMenu.h"

namespace sumcross {

namespace {

platform::SceneObject* FindCanvas() {
    return platform::SceneManager::ActiveScene().Find(MathLoader::MATH_CANVAS);
}

glm::vec2 DrawnSize(const platform::SceneObject& object) {
    const auto* sprite = object.GetComponent<platform::SpriteRenderer>();
    return sprite != nullptr ? sprite->DrawnSize() : glm::vec2(0, 0);
}

float ScreenAspect() {
    return static_cast<float>(platform::Screen::Width()) /
           static_cast<float>(platform::Screen::Height());
}

}  // namespace

bool MathLoader::Box::Overlaps(const Box& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

std::vector<Equation> MathLoader::LoadMath(const LevelDef& level) {
    std::optional<std::vector<std::string>> saved = SavedBoard::Load(level);
    const std::vector<std::string> equationStrings =
        saved ? std::move(*saved) : MathGenerator::GetMathStrings(level);
    std::vector<Equation> equations = BuildBoard(level, equationStrings);

    GameSave save;
    save.equationStrings = equationStrings;
    UserData::SetGameSave(save);
    return equations;
}

std::vector<Equation> MathLoader::BuildBoard(const LevelDef& layout,
                                             const std::vector<std::string>& equationStrings) {
    platform::SceneObject* canvas = FindCanvas();
    if (canvas != nullptr) {
        // At once: the scatter below must not see the old board.
        for (platform::SceneObject* child : canvas->Children()) {
            canvas->GetScene().DestroyImmediate(child);
        }
    }
    std::vector<Equation> equations = CreatePlaceHolders(layout, equationStrings);
    AdjustCamera();
    CreateMathObjects(equationStrings, equations, canvas, layout);
    return equations;
}

std::vector<Equation> MathLoader::CreatePlaceHolders(
    const LevelDef& level, const std::vector<std::string>& equationStrings) {
    std::vector<Equation> board;
    PlaceHoldersMap map;
    for (size_t i = 0; i < level.equations.size(); ++i) {
        const EquationDef& def = level.equations[i];
        const int count =
            i < equationStrings.size() ? static_cast<int>(equationStrings[i].size()) : 0;
        Equation equation;
        for (platform::SceneObject* object :
             GeneratePlaceholders(def.position, def.orientation, count, map)) {
            equation.push_back(object->GetComponent<PlaceHolder>());
        }
        board.push_back(std::move(equation));
    }
    return board;
}

std::vector<platform::SceneObject*> MathLoader::GeneratePlaceholders(
    GridCell equationPosition, Orientation orientation, int count,
    PlaceHoldersMap& placeHoldersMap) {
    platform::SceneObject* canvas = FindCanvas();
    const platform::ObjectTemplate* cellTemplate =
        platform::ObjectTemplates::Load(PLACE_HOLDER_TEMPLATE);
    std::vector<platform::SceneObject*> result;
    for (int i = 0; i < count; ++i) {
        const GridCell cell = GridCell::OfCharacter(equationPosition, orientation, i);
        auto found = placeHoldersMap.find(cell);
        if (found != placeHoldersMap.end()) {
            result.push_back(found->second);
            continue;
        }
        if (cellTemplate == nullptr) {
            break;  // logged by Load; a scene without the template gets no board
        }
        platform::SceneObject* object = platform::Instantiate(*cellTemplate);
        const float z = object->Position().z;
        object->SetPosition(
            {CELL_PITCH * static_cast<float>(cell.x), -CELL_PITCH * static_cast<float>(cell.y), z});
        if (canvas != nullptr) {
            object->SetParent(canvas, true);
        }
        placeHoldersMap.emplace(cell, object);
        result.push_back(object);
    }
    return result;
}

void MathLoader::CreateMathObjects(const std::vector<std::string>& equationStrings,
                                   const std::vector<Equation>& /*equations*/,
                                   platform::SceneObject* parent, const LevelDef& level) {
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const glm::vec3 eye = camera->Object().Position();
    const float h = camera->orthographicSize;
    const float aspect = ScreenAspect();
    const Box view{eye.x - aspect * h, eye.y - h, 2 * aspect * h, 2 * h};

    // Tiles start clear of the controls and outside the board's outline, gaps included.
    std::vector<Box> keepOut = WidgetBoxes();
    if (const Box board = GetMaxPlaceholdersRect(); board.width > 0) {
        keepOut.push_back(BoardFit::Outline(board));
    }
    // Nothing else moves while the tiles are scattered, so the boxes of the board (what
    // ObjectRects() gives) are filed once and kept up to date tile by tile: each tile counts
    // from its creation spot, as the scene search would find it.
    ObstacleGrid obstacles(view, CELL_PITCH);
    for (const Box& box : ObjectRects()) {
        obstacles.Add(box);
    }
    std::vector<Box> crowded;  // DrawSpot's scratch, kept across tiles
    crowded.reserve(TILE_PLACEMENT_ATTEMPTS);
    auto found = [](const platform::SceneObject& object) {
        return object.CompareTag(LinkageUtils::MATH_OBJECT_TAG) && object.ActiveInHierarchy();
    };
    const size_t count = std::min(equationStrings.size(), level.equations.size());
    const size_t tiles = CreateSymbolsMap(level, equationStrings).Size();
    std::vector<glm::vec2> slots;  // filled once the first tile tells the size
    bool slotted = false;          // tiles go straight into the shuffled slots
    size_t nextSlot = 0;
    SymbolMap made;
    for (size_t i = 0; i < count; ++i) {
        const std::string& s = equationStrings[i];
        for (size_t j = 0; j < s.size(); ++j) {
            const GridCell cell = level.equations[i].CellOf(static_cast<int32_t>(j));
            if (made.Contains(cell)) {
                continue;  // the first equation that reaches a crossing makes its tile
            }
            made.Set(cell, s[j]);
            platform::SceneObject* tile = LoadMathObject(s[j]);
            if (tile == nullptr) {
                continue;
            }
            const glm::vec2 size = DrawnSize(*tile);
            if (slots.empty() && !slotted) {
                slots =
                    LooseRoom::Slots(BoardFit::SlotArea(view), keepOut, BoardFit::SlotSize(size));
                slotted = static_cast<float>(slots.size()) <
                          ROOMY_SLOTS_PER_TILE * static_cast<float>(tiles);
                for (size_t k = slots.size(); k > 1; --k) {
                    const size_t other =
                        static_cast<size_t>(platform::Random::Range(0, static_cast<int>(k)));
                    std::swap(slots[k - 1], slots[other]);
                }
            }
            const int creationSpot = found(*tile) ? obstacles.Add(GetObjectRect(*tile)) : -1;
            std::optional<Box> spot;
            while (slotted && !spot && nextSlot < slots.size()) {
                const Box box{slots[nextSlot].x, slots[nextSlot].y, size.x, size.y};
                ++nextSlot;
                if (!obstacles.Overlaps(box)) {
                    spot = box;
                }
            }
            const Box candidate =
                spot ? *spot
                     : DrawSpot(size, eye, h, aspect, obstacles, keepOut,
                                slotted ? std::vector<glm::vec2>{} : slots, crowded);
            tile->SetPosition({candidate.x, candidate.y, 0});
            if (parent != nullptr) {
                tile->SetParent(parent, true);
            }
            obstacles.Remove(creationSpot);
            if (found(*tile)) {
                obstacles.Add(GetObjectRect(*tile));
            }
        }
    }
}

MathLoader::Box MathLoader::DrawSpot(glm::vec2 size, glm::vec3 eye, float h, float aspect,
                                     const ObstacleGrid& obstacles, const std::vector<Box>& keepOut,
                                     const std::vector<glm::vec2>& slots,
                                     std::vector<Box>& crowded) {
    Box candidate{0, 0, size.x, size.y};
    crowded.clear();
    // A loose tile stands up a little larger than its sprite, and larger still when lifted:
    // drawn from a range that keeps even that inside the view, it is never cut off by an edge
    // nor pushed off one by AlwaysInView.
    const glm::vec2 margin = 0.5f * size * LIFT_ALLOWANCE;
    for (int attempt = 0; attempt < TILE_PLACEMENT_ATTEMPTS; ++attempt) {
        candidate.x =
            platform::Random::Range(eye.x - aspect * h + margin.x, eye.x + aspect * h - margin.x);
        candidate.y = platform::Random::Range(eye.y - h + margin.y, eye.y + h - margin.y);
        if (UnderWidget(candidate, keepOut)) {
            continue;
        }
        if (!obstacles.Overlaps(candidate)) {
            return candidate;
        }
        crowded.push_back(candidate);
    }
    // Every draw collides: a free slot, the one nearest the last draw, before any other spot.
    // The slots lie off the board and the controls already.
    const glm::vec2 last(candidate.x, candidate.y);
    std::optional<Box> nearest;
    float nearestDistance = 0;
    for (glm::vec2 slot : slots) {
        const Box box{slot.x, slot.y, size.x, size.y};
        const float distance = glm::dot(slot - last, slot - last);
        if ((!nearest || distance < nearestDistance) && !obstacles.Overlaps(box)) {
            nearest = box;
            nearestDistance = distance;
        }
    }
    if (nearest) {
        return *nearest;
    }
    // No slot is free of the tiles drawn so far, which lie where they fell: the free spot
    // nearest to the last draw, found among the edges of everything in the way. The tiles' boxes
    // have their corner at a tile's position, so they are moved by half a tile to be tested
    // against the square a tile covers around its position (the lifted one, a little larger).
    std::vector<Box> blocked = keepOut;
    for (const Box& o : obstacles.Boxes()) {
        blocked.push_back({o.x - size.x / 2, o.y - size.y / 2, o.width, o.height});
    }
    const Box view{eye.x - aspect * h, eye.y - h, 2 * aspect * h, 2 * h};
    if (const auto free = FreeSpot::Nearest(last, 0.5f * size * LIFT_ALLOWANCE, view, blocked,
                                            BoardFit::SLOT_GAP)) {
        return {free->x, free->y, size.x, size.y};
    }

    // Else the one that overlaps the other tiles least and stays off the HUD and the board, not
    // merely the last one. A tile left under a control could not be picked up, and every tile
    // it lies on gets pushed about once physics runs.
    const Box* leastCrowded = nullptr;
    float leastOverlap = 0;
    for (const Box& box : crowded) {
        // Summed only as far as it takes to know whether it beats the best so far.
        const float overlap = leastCrowded != nullptr ? obstacles.OverlapArea(box, leastOverlap)
                                                      : obstacles.OverlapArea(box);
        if (leastCrowded == nullptr || overlap < leastOverlap) {
            leastCrowded = &box;
            leastOverlap = overlap;
        }
    }
    return leastCrowded != nullptr ? *leastCrowded : candidate;
}

platform::SceneObject* MathLoader::LoadMathObject(char c) {
    const char* path = GetMathObjectAssetName(c);
    const platform::ObjectTemplate* tileTemplate = platform::ObjectTemplates::Load(path);
    if (tileTemplate == nullptr) {
        return nullptr;
    }
    platform::SceneObject* tile = platform::Instantiate(*tileTemplate);
    if (std::string_view(path) == MATH_OBJECT_TEMPLATE) {
        if (platform::SceneObject* text = tile->FindChild(TEXT_CHILD)) {
            if (auto* mesh = text->GetComponent<platform::TextMesh>()) {
                mesh->text = std::string(1, c);
            }
        }
        if (auto* mathObject = tile->GetComponent<MathObject>()) {
            mathObject->MathSymbol = c;
        }
    }
    return tile;
}

const char* MathLoader::GetMathObjectAssetName(char c) {
    switch (c) {
        case '*':
            return MULTIPLICATION_TEMPLATE;
        case '/':
            return DIVISION_TEMPLATE;
        default:
            return MATH_OBJECT_TEMPLATE;
    }
}

bool MathLoader::CollidesToAny(const Box& box) {
    return Overlaps(box, ObjectRects());
}

std::vector<MathLoader::Box> MathLoader::ObjectRects() {
    std::vector<Box> boxes;
    for (const platform::SceneObject* object : LinkageUtils::FindAllObjects()) {
        boxes.push_back(GetObjectRect(*object));
    }
    return boxes;
}

bool MathLoader::Overlaps(const Box& box, const std::vector<Box>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&box](const Box& b) { return box.Overlaps(b); });
}

std::vector<platform::UiRect> MathLoader::WidgetScreenRects(bool withMenus) {
    std::vector<platform::UiRect> rects;
    for (const platform::SceneObject* object : platform::SceneManager::ActiveScene().AllObjects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        const auto* element = object->GetComponent<platform::UiElement>();
        const auto* image = object->GetComponent<platform::UiImage>();
        const auto* label = object->GetComponent<platform::UiLabel>();
        const bool takesPresses = object->GetComponent<platform::UiControl>() != nullptr ||
                                  (image != nullptr && image->Enabled() && image->raycastTarget);
        // A tile under a label (the level's id) cannot be read, even where it can be pressed; the
        // label counts while still empty, as the HUD fills it after the board is built.
        const bool shown = label != nullptr;
        if (element == nullptr || !(takesPresses || shown)) {
            continue;
        }
        if (!withMenus && object->GetComponentInParent<ModalMenu>() != nullptr) {
            continue;
        }
        rects.push_back(element->ScreenRect());
    }
    return rects;
}

std::vector<MathLoader::Box> MathLoader::WidgetBoxes() {
    std::vector<Box> boxes;
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
        return boxes;
    }
    for (const platform::UiRect& rect : WidgetScreenRects(true)) {
        const glm::vec3 lo = camera->ScreenToWorldPoint({rect.min, 0});
        const glm::vec3 hi = camera->ScreenToWorldPoint({rect.max, 0});
        boxes.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return boxes;
}

MathLoader::Box MathLoader::DrawnRect(glm::vec2 centre, glm::vec2 size) {
    // A lifted tile grows a little: keep that growth clear too.
    const glm::vec2 drawn = size * LIFT_ALLOWANCE;
    return {centre.x - drawn.x / 2, centre.y - drawn.y / 2, drawn.x, drawn.y};
}

bool MathLoader::UnderWidget(const Box& tile, const std::vector<Box>& widgets) {
    // The tile is drawn centred on its position: its whole drawn square must stay clear.
    return Overlaps(DrawnRect({tile.x, tile.y}, {tile.width, tile.height}), widgets);
}

MathLoader::Box MathLoader::GetObjectRect(const platform::SceneObject& object) {
    const glm::vec3 p = object.Position();
    const glm::vec2 size = DrawnSize(object);
    return {p.x, p.y, size.x, size.y};
}

MathLoader::Box MathLoader::GetMaxPlaceholdersRect() {
    const std::vector<platform::SceneObject*> cells = LinkageUtils::FindAllPlaceHolders();
    if (cells.empty()) {
        return {};
    }
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const glm::vec3 p = cells[i]->Position();
        const glm::vec2 size = DrawnSize(*cells[i]);
        const float x0 = p.x - size.x / 2, y0 = p.y - size.y / 2;
        const float x1 = p.x + size.x / 2, y1 = p.y + size.y / 2;
        if (i == 0) {
            minX = x0, minY = y0, maxX = x1, maxY = y1;
        } else {
            minX = std::min(minX, x0), minY = std::min(minY, y0);
            maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void MathLoader::AdjustCamera() {
    glm::vec2 centre;
    float size = 0;
    if (FitCamera({}, MIN_CELL_POINTS, centre, size)) {
        platform::Camera* camera = platform::Camera::Main();
        platform::SceneObject& eye = camera->Object();
        eye.SetPosition({centre.x, centre.y, eye.Position().z});
        camera->orthographicSize = size;
    }
}

bool MathLoader::FitCamera(const std::vector<platform::UiRect>& alsoReserved, float minCellPoints,
                           glm::vec2& centre, float& orthographicSize) {
    if (platform::Camera::Main() == nullptr) {
        return false;
    }
    const Box r = GetMaxPlaceholdersRect();
    const float aspect = ScreenAspect();
    // With no placeholders 0 / 0 is NaN, which compares false: the board is fitted by height.
    const float visibleHeight =
        r.width / r.height > aspect ? (r.width + CAMERA_MARGIN) / aspect : r.height + CAMERA_MARGIN;
    BoardFit::Input fit;
    fit.board = r;
    fit.centred = {{r.x + r.width / 2, r.y + r.height / 2},
                   std::max(MIN_ORTHOGRAPHIC_SIZE, visibleHeight * 0.5f)};
    fit.screen = {static_cast<float>(platform::Screen::Width()),
                  static_cast<float>(platform::Screen::Height())};
    fit.density = platform::Screen::Density();
    fit.minCellPoints = minCellPoints;
    fit.reserved = WidgetScreenRects(false);
    fit.reserved.insert(fit.reserved.end(), alsoReserved.begin(), alsoReserved.end());
    const std::vector<platform::SceneObject*> cells = LinkageUtils::FindAllPlaceHolders();
    if (!cells.empty()) {
        fit.cellSize = DrawnSize(*cells.front()).y;
    }
    // Tiles are the cells' size (a loose one is drawn a little larger as it stands up; the slots
    // allow for that). Before the tiles are made, at entry, every cell's tile will be loose.
    fit.tileSize = {fit.cellSize, fit.cellSize};
    const std::vector<platform::SceneObject*> tiles = LinkageUtils::FindAllMathObjects();
    fit.looseTiles = tiles.empty() ? static_cast<int>(cells.size()) : 0;
    for (const platform::SceneObject* tile : tiles) {
        const auto* math = tile->GetComponent<MathObject>();
        fit.looseTiles += math != nullptr && !math->linkedPlaceHolder ? 1 : 0;
    }
    const BoardFit::View view = BoardFit::Fit(fit);
    centre = view.centre;
    orthographicSize = view.orthographicSize;
    return true;
}

SymbolMap MathLoader::CreateSymbolsMap(const LevelDef& level,
                                       const std::vector<std::string>& equationStrings) {
    return sumcross::CreateSymbolsMap(level, equationStrings);
}

}  // namespace sumcross
