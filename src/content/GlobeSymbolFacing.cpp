/*
 * Each frame this turns the symbol upright and recomputes its ink from its depth against the node
 * that OrbitAround circles; with no orbit or node, rotation and ink stay as they were.
 */
#include "content/GlobeSymbolFacing.h"

#include <algorithm>

#include "game/Palette.h"
#include "levels/map/OrbitAround.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TextMesh.h"

namespace sumcross::content {

float GlobeSymbolFacing::FarSide(float symbolZ, float nodeZ, float radius) {
    if (radius <= 0) {
        return 0;
    }
    // With a radius of 0.6, a symbol 0.3 behind the node gives 0.5 + 0.5 * 0.5 = 0.75.
    return std::clamp(0.5f + 0.5f * (symbolZ - nodeZ) / radius, 0.0f, 1.0f);
}

void GlobeSymbolFacing::Update() {
    const auto* orbit = Object().GetComponent<OrbitAround>();
    const platform::SceneObject* node = orbit != nullptr ? orbit->objectToOrbit.Get() : nullptr;
    if (node == nullptr) {
        return;
    }
    Object().SetRotation(glm::quat(1, 0, 0, 0));
    // The inks are looked up again only after the look's version changes.
    if (themeVersion_ != Theme::Version()) {
        themeVersion_ = Theme::Version();
        nearInk_ = Palette::Current(PaletteRole::GlobeNear);
        farInk_ = Palette::Current(PaletteRole::GlobeFar);
    }
    if (auto* text = Object().GetComponent<platform::TextMesh>()) {
        // The near half keeps its ink; the dimming grows over the far half.
        const float t =
            std::clamp((FarSide(Object().Position().z, node->Position().z, radius) - 0.45f) / 0.55f,
                       0.0f, 1.0f);
        text->color = platform::Color::Lerp(nearInk_, farInk_, t).WithAlpha(text->color.a);
    }
}

}  // namespace sumcross::content
