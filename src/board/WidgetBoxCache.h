#pragma once
// The HUD's boxes in world units (MathLoader::WidgetBoxes), worked out again only when the
// layout may have changed: another scene, screen size or density, a moved or zoomed main
// camera, or a change of the scene's structure (widgets shown, hidden, made or switched; see
// Scene::StructureVersion). Widgets placed by code or animation without such a change keep their
// last boxes until one comes; the HUD the tiles keep out of is laid out once per screen size.

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "board/MathLoader.h"

namespace sumcross {

class WidgetBoxCache {
public:
    /// The boxes as MathLoader::WidgetBoxes() gives them now.
    const std::vector<MathLoader::Box>& Get();
    /// The boxes as last worked out.
    const std::vector<MathLoader::Box>& Boxes() const { return boxes_; }
    /// How often the boxes were worked out.
    int Computations() const { return computations_; }

private:
    struct Layout {
        std::uint64_t scene = 0;
        std::uint64_t structure = 0;
        int width = 0;
        int height = 0;
        float density = 0;
        glm::vec3 camera{0};
        float cameraSize = 0;
        bool operator==(const Layout&) const = default;
    };
    static Layout Now();

    std::optional<Layout> layout_;
    std::vector<MathLoader::Box> boxes_;
    int computations_ = 0;
};

}  // namespace sumcross
