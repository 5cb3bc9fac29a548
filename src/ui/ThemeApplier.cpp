#include "ui/ThemeApplier.h"

#include <algorithm>
#include <set>

#include "game/Theme.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

namespace sumcross {

namespace {

platform::Color Rgb(platform::Color rgb, float alpha) {
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace

const platform::SpriteRenderer* ThemeApplier::SpriteUnder(const platform::SceneObject& o) {
    if (const auto* own = o.GetComponent<platform::SpriteRenderer>()) {
        return own;
    }
    const platform::SceneObject* parent = o.Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    if (const auto* p = parent->GetComponent<platform::SpriteRenderer>()) {
        return p;  // a tile's character
    }
    for (const platform::SceneObject* sibling : parent->Children()) {
        if (sibling != &o) {
            if (const auto* s = sibling->GetComponent<platform::SpriteRenderer>()) {
                return s;  // a map node's label over its sphere
            }
        }
    }
    return nullptr;
}

namespace {

bool OverSprite(const platform::SceneObject& o) {
    return ThemeApplier::SpriteUnder(o) != nullptr;
}

}  // namespace

void ThemeApplier::Awake() {
    if (Object().GetComponent<platform::BackgroundGradient>() == nullptr) {
        Object().AddComponent<platform::BackgroundGradient>();
    }
}

void ThemeApplier::TakeIn() {
    // Forget what has gone, so the list does not grow with every dialog ever shown.
    std::erase_if(entries_, [](const Entry& e) { return !e.target; });
    std::set<const platform::Component*> known;
    for (const Entry& e : entries_) {
        known.insert(e.target.Get());
    }
    auto add = [&](platform::Component* c, ThemePart part) {
        entries_.push_back({c, std::move(part), false});
    };
    const std::vector<platform::SceneObject*>& objects = Object().GetScene().AllObjects();
    objectCount_ = objects.size();
    for (platform::SceneObject* o : objects) {
        if (auto* image = o->GetComponent<platform::UiImage>();
            image != nullptr && !known.contains(image)) {
            add(image, {ThemePart::Kind::Image, image->sprite, image->color, false});
        }
        if (auto* label = o->GetComponent<platform::UiLabel>();
            label != nullptr && !known.contains(label)) {
            add(label, {ThemePart::Kind::Label, "", label->color, false});
        }
        if (auto* text = o->GetComponent<platform::TextMesh>();
            text != nullptr && !known.contains(text)) {
            add(text, {ThemePart::Kind::Text, "", text->color, OverSprite(*o)});
        }
        if (auto* line = o->GetComponent<platform::LineRenderer>();
            line != nullptr && !known.contains(line)) {
            add(line, {ThemePart::Kind::LineStart, "", line->startColor, false});
            add(line, {ThemePart::Kind::LineEnd, "", line->endColor, false});
        }
        if (auto* sky = o->GetComponent<platform::BackgroundGradient>();
            sky != nullptr && !known.contains(sky)) {
            add(sky, {ThemePart::Kind::GradientTop, "", sky->top, false});
            add(sky, {ThemePart::Kind::GradientBottom, "", sky->bottom, false});
        }
    }
}

void ThemeApplier::Apply(const Entry& entry, bool dark) const {
    platform::Component* target = entry.target.Get();
    if (target == nullptr) {
        return;
    }
    std::optional<platform::Color> variant =
        dark && darkOf != nullptr ? darkOf(entry.part) : std::nullopt;
    const platform::Color rgb = variant.value_or(entry.part.light);
    switch (entry.part.kind) {
        case ThemePart::Kind::Image: {
            auto* image = static_cast<platform::UiImage*>(target);
            image->color = Rgb(rgb, image->color.a);
            break;
        }
        case ThemePart::Kind::Label: {
            auto* label = static_cast<platform::UiLabel*>(target);
            label->color = Rgb(rgb, label->color.a);
            break;
        }
        case ThemePart::Kind::Text: {
            auto* text = static_cast<platform::TextMesh*>(target);
            text->color = Rgb(rgb, text->color.a);
            break;
        }
        case ThemePart::Kind::GradientTop: {
            auto* sky = static_cast<platform::BackgroundGradient*>(target);
            sky->top = Rgb(rgb, sky->top.a);
            break;
        }
        case ThemePart::Kind::LineStart: {
            auto* line = static_cast<platform::LineRenderer*>(target);
            line->startColor = Rgb(rgb, line->startColor.a);
            break;
        }
        case ThemePart::Kind::LineEnd: {
            auto* line = static_cast<platform::LineRenderer*>(target);
            line->endColor = Rgb(rgb, line->endColor.a);
            break;
        }
        case ThemePart::Kind::GradientBottom: {
            auto* sky = static_cast<platform::BackgroundGradient*>(target);
            sky->bottom = Rgb(rgb, sky->bottom.a);
            break;
        }
    }
}

void ThemeApplier::Refresh() {
    TakeIn();
    const bool dark = Theme::IsDark();
    // A theme change recolours everything; otherwise only what is new, so colours that others
    // change later (an alpha fade, a tint) are not written over.
    const bool changed = appliedVersion_ != Theme::Version();
    for (Entry& entry : entries_) {
        if (changed || !entry.applied) {
            Apply(entry, dark);
            entry.applied = true;
        }
    }
    appliedVersion_ = Theme::Version();
}

void ThemeApplier::Update() {
    if (appliedVersion_ != Theme::Version() ||
        Object().GetScene().AllObjects().size() != objectCount_) {
        Refresh();
    }
}

}  // namespace sumcross
