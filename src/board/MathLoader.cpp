#include "board/MathLoader.h"

#include <algorithm>
#include <optional>

#include "board/LinkageUtils.h"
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

    const std::vector<Box> widgets = WidgetBoxes();
    // Nothing else moves while the tiles are scattered, so the boxes of the board (what
    // ObjectRects() gives) are filed once and kept up to date tile by tile: each tile counts
    // from its creation spot, as the scene search would find it.
    ObstacleGrid obstacles({eye.x - aspect * h, eye.y - h, 2 * aspect * h, 2 * h}, CELL_PITCH);
    for (const Box& box : ObjectRects()) {
        obstacles.Add(box);
    }
    std::vector<Box> crowded;  // DrawSpot's scratch, kept across tiles
    crowded.reserve(TILE_PLACEMENT_ATTEMPTS);
    auto found = [](const platform::SceneObject& object) {
        return object.CompareTag(LinkageUtils::MATH_OBJECT_TAG) && object.ActiveInHierarchy();
    };
    SymbolMap made;
    const size_t count = std::min(equationStrings.size(), level.equations.size());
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
            const int creationSpot = found(*tile) ? obstacles.Add(GetObjectRect(*tile)) : -1;
            const Box candidate = DrawSpot(size, eye, h, aspect, obstacles, widgets, crowded);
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
                                     const ObstacleGrid& obstacles, const std::vector<Box>& widgets,
                                     std::vector<Box>& crowded) {
    Box candidate{0, 0, size.x, size.y};
    crowded.clear();
    for (int attempt = 0; attempt < TILE_PLACEMENT_ATTEMPTS; ++attempt) {
        candidate.x = platform::Random::Range(eye.x - aspect * h + size.x / 2,
                                              eye.x + aspect * h - size.x / 2);
        candidate.y = platform::Random::Range(eye.y - h + size.y / 2, eye.y + h - size.y / 2);
        if (UnderWidget(candidate, widgets)) {
            continue;
        }
        if (!obstacles.Overlaps(candidate)) {
            return candidate;
        }
        crowded.push_back(candidate);
    }
    // Every draw collides: the one that overlaps the board least and stays off the HUD, not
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

std::vector<MathLoader::Box> MathLoader::WidgetBoxes() {
    std::vector<Box> boxes;
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
        return boxes;
    }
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
        if (element != nullptr && (takesPresses || shown)) {
            const platform::UiRect rect = element->ScreenRect();
            const glm::vec3 lo = camera->ScreenToWorldPoint({rect.min, 0});
            const glm::vec3 hi = camera->ScreenToWorldPoint({rect.max, 0});
            boxes.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        }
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
    platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const Box r = GetMaxPlaceholdersRect();
    const float aspect = ScreenAspect();
    platform::SceneObject& eye = camera->Object();
    eye.SetPosition({r.x + r.width / 2, r.y + r.height / 2, eye.Position().z});
    // With no placeholders 0 / 0 is NaN, which compares false: the board is fitted by height.
    const float visibleHeight =
        r.width / r.height > aspect ? (r.width + CAMERA_MARGIN) / aspect : r.height + CAMERA_MARGIN;
    camera->orthographicSize = std::max(MIN_ORTHOGRAPHIC_SIZE, visibleHeight * 0.5f);
}

SymbolMap MathLoader::CreateSymbolsMap(const LevelDef& level,
                                       const std::vector<std::string>& equationStrings) {
    return sumcross::CreateSymbolsMap(level, equationStrings);
}

}  // namespace sumcross
