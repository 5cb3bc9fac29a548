#include "board/LooseRoom.h"

#include <algorithm>

namespace sumcross {

namespace {

/// Rows of slots from `bottom` up, each filled from the left.
std::vector<glm::vec2> RowsFrom(float bottom, int rows, const MathLoader::Box& view,
                                const std::vector<MathLoader::Box>& keepOut, glm::vec2 slot) {
    std::vector<glm::vec2> slots;
    const float right = view.x + view.width;
    for (int row = 0; row < rows; ++row) {
        const float y = bottom + static_cast<float>(row) * slot.y;
        for (float x = view.x; x + slot.x <= right;) {
            const MathLoader::Box here{x, y, slot.x, slot.y};
            float skipTo = x;
            for (const MathLoader::Box& b : keepOut) {
                if (here.Overlaps(b)) {
                    skipTo = std::max(skipTo, b.x + b.width);
                }
            }
            if (skipTo > x) {
                x = skipTo;
                continue;
            }
            slots.emplace_back(x + slot.x / 2, y + slot.y / 2);
            x += slot.x;
        }
    }
    return slots;
}

}  // namespace

std::vector<glm::vec2> LooseRoom::Slots(const MathLoader::Box& view,
                                        const std::vector<MathLoader::Box>& keepOut,
                                        glm::vec2 slot) {
    if (!(slot.x > 0) || !(slot.y > 0) || !(view.height >= slot.y)) {
        return {};
    }
    // The rows start at the bottom edge or end at the top one, whichever leaves more slots: a
    // box across the view leaves room on both sides of it, and a row cut short by it is lost.
    const int rows = static_cast<int>(view.height / slot.y);
    std::vector<glm::vec2> fromBottom = RowsFrom(view.y, rows, view, keepOut, slot);
    std::vector<glm::vec2> fromTop = RowsFrom(
        view.y + view.height - static_cast<float>(rows) * slot.y, rows, view, keepOut, slot);
    return fromTop.size() > fromBottom.size() ? fromTop : fromBottom;
}

}  // namespace sumcross
