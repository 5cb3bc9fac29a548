/*
 * Sets the alpha of a cell's sprite in each frame from the cell's link, leaving the other colour
 * channels alone; it does nothing unless both components exist.
 */
#include "content/CellOutline.h"

#include "board/PlaceHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross::content {

void CellOutline::Update() {
    const auto* cell = Object().GetComponent<PlaceHolder>();
    auto* sprite = Object().GetComponent<platform::SpriteRenderer>();
    if (cell != nullptr && sprite != nullptr) {
        sprite->color.a = cell->linkedMathObject ? 0.0f : 1.0f;
    }
}

}  // namespace sumcross::content
