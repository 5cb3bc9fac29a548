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
        entries_.push_back({c, std::move(part), {}, false});
    };
    const std::vector<platform::SceneObject*>& objects = Object().GetScene().AllObjects();
    objectsSeen_ = Object().GetScene().ObjectsCreated();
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

platform::Color* ThemeApplier::ColourOf(const Entry& entry) {
    platform::Component* target = entry.target.Get();
    if (target == nullptr) {
        return nullptr;
    }
    switch (entry.part.kind) {
        case ThemePart::Kind::Image:
            return &static_cast<platform::UiImage*>(target)->color;
        case ThemePart::Kind::Label:
            return &static_cast<platform::UiLabel*>(target)->color;
        case ThemePart::Kind::Text:
            return &static_cast<platform::TextMesh*>(target)->color;
        case ThemePart::Kind::GradientTop:
            return &static_cast<platform::BackgroundGradient*>(target)->top;
        case ThemePart::Kind::GradientBottom:
            return &static_cast<platform::BackgroundGradient*>(target)->bottom;
        case ThemePart::Kind::LineStart:
            return &static_cast<platform::LineRenderer*>(target)->startColor;
        case ThemePart::Kind::LineEnd:
            return &static_cast<platform::LineRenderer*>(target)->endColor;
    }
    return nullptr;
}

void ThemeApplier::Apply(Entry& entry, bool dark) const {
    platform::Color* colour = ColourOf(entry);
    if (colour == nullptr) {
        return;
    }
    std::optional<platform::Color> variant =
        dark && darkOf != nullptr ? darkOf(entry.part) : std::nullopt;
    *colour = variant.value_or(entry.part.light).WithAlpha(colour->a);
    entry.written = *colour;
    entry.applied = true;
}

void ThemeApplier::Refresh() {
    TakeIn();
    Follow(true);
}

void ThemeApplier::Follow(bool all) {
    // The stored choice is read only when something is to be coloured, not every frame.
    std::optional<bool> dark;
    for (Entry& entry : entries_) {
        const platform::Color* colour = ColourOf(entry);
        if (colour == nullptr) {
            continue;
        }
        // Someone else recoloured it since (a dialog arranging its buttons): that colour is
        // the new light look of the part.
        const bool recoloured =
            entry.applied && (colour->r != entry.written.r || colour->g != entry.written.g ||
                              colour->b != entry.written.b);
        if (recoloured) {
            entry.part.light = *colour;
        }
        if (all || !entry.applied || recoloured) {
            if (!dark) {
                dark = Theme::IsDark();
            }
            Apply(entry, *dark);
        }
    }
    appliedVersion_ = Theme::Version();
}

void ThemeApplier::Update() {
    if (Object().GetScene().ObjectsCreated() != objectsSeen_) {
        TakeIn();
    }
    Follow(appliedVersion_ != Theme::Version());
}

}  // namespace sumcross
