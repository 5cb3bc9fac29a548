/*
 * Makes and breaks the link between a placeholder and a tile. A link is held in several places at
 * once: a spring joint on the placeholder, a reference on each side, the entry in the board's
 * model, the tile's animator flag and the switched-off "Link" box of the cell. CreateLink sets
 * them together, and Free undoes the cell's side. Free only collects its changes in a Notice and
 * leaves sending to its caller, so a move from one cell to another reaches listeners once.
 */
#include "board/LinkageUtils.h"

#include "board/BoardWords.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/engine/GameEngine.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace sumcross {

namespace {

glm::vec2 LinkPoint(const platform::SceneObject& object) {
    const platform::SceneObject* link = object.FindChild(LinkageUtils::LINK_CHILD);
    // In the object's own space, as the joint's anchors need it; an object without a "Link" child
    // is joined at its origin.
    return link != nullptr ? glm::vec2(link->LocalPosition()) : glm::vec2(0, 0);
}

/// The model of the board on screen, or null (a scene without a GameEngine).
BoardModel* Board() {
    GameEngine* engine = GameEngine::Instance();
    return engine != nullptr ? &engine->board : nullptr;
}

}  // namespace

void LinkageUtils::CreateLink(platform::SceneObject* placeHolder,
                              platform::SceneObject* mathObject) {
    // Unlike CanLink, this does not ask for free sides: whatever the cell or the tile was linked
    // to is released first.
    if (placeHolder == nullptr || mathObject == nullptr) {
        return;
    }
    const glm::vec2 placeHolderPoint = LinkPoint(*placeHolder);
    const glm::vec2 mathObjectPoint = LinkPoint(*mathObject);
    // One notice for the whole move: the cell's old tile out, the tile's old cell freed, the
    // link made.
    BoardModel::Notice changed;
    // The cell goes first. If the tile already lies in this very cell, this clears its reference,
    // and the lookup below finds no old cell to free a second time.
    Free(placeHolder, changed);
    if (PlaceHolder* old = GetLinkedPlaceHolder(mathObject)) {
        Free(&old->Object(), changed);
    }
    SetLinkedFlag(mathObject, false);

    auto* joint = placeHolder->AddComponent<platform::SpringJoint2D>();
    // The automatic settings are off so that the values given here stand: with distance 0 the
    // spring pulls the two link points onto each other.
    joint->autoConfigureConnectedAnchor = false;
    joint->autoConfigureDistance = false;
    joint->distance = 0;
    joint->frequency = SPRING_FREQUENCY;
    joint->anchor = placeHolderPoint;
    joint->connectedBody = mathObject->GetComponent<platform::Rigidbody2D>();
    joint->connectedAnchor = mathObjectPoint;

    SetLinkedFlag(mathObject, true);
    if (GameEngine* engine = GameEngine::Instance();
        engine != nullptr && engine->GameState() == GameState::Playing) {
        ++engine->tally.moves;  // a placement while playing; a restored board or a hint's glide
                                // under its dialog is not the player's move
    }
    auto* cell = placeHolder->GetComponent<PlaceHolder>();
    auto* tile = mathObject->GetComponent<MathObject>();
    // Each side is recorded only if it has its component; the other side then holds null.
    if (cell != nullptr) {
        cell->linkedMathObject = tile;
    }
    if (tile != nullptr) {
        tile->linkedPlaceHolder = cell;
    }
    // An occupied cell stops reporting link contacts, so a tile passing over it does not trigger
    // Linkable; Free switches the box on again.
    DisableLinking(placeHolder);
    if (BoardModel* board = Board(); board != nullptr && cell != nullptr) {
        board->SetLink(cell, mathObject, changed);
        // Sent only once the joint, both references and the model agree, because a listener may
        // read any of them, as BoardHistory does when it captures the loose tiles.
        board->Changed(std::move(changed));
    }
    // A player's placement, not the board being laid out again at entry.
    const GameEngine* engine = GameEngine::Instance();
    if (cell != nullptr && tile != nullptr && engine != nullptr &&
        engine->GameState() == GameState::Playing) {
        // Spoken after the references are set, since the sentence reads the cell's equations with
        // the new tile in them.
        BoardWords::Placed(*cell, tile->MathSymbol);
    }
}

void LinkageUtils::UnlinkPlaceholder(platform::SceneObject* placeHolder) {
    BoardModel::Notice changed;
    Free(placeHolder, changed);
    // Freeing a cell that the model has no link for collects nothing, and then no notice goes out.
    if (BoardModel* board = Board(); board != nullptr && !changed.cells.empty()) {
        board->Changed(std::move(changed));
    }
}

void LinkageUtils::Free(platform::SceneObject* placeHolder, BoardModel::Notice& changed) {
    if (placeHolder == nullptr) {
        return;
    }
    // Comes before the component check, so the box is switched on even for an object that has no
    // PlaceHolder.
    EnableLinking(placeHolder);
    auto* cell = placeHolder->GetComponent<PlaceHolder>();
    if (cell == nullptr) {
        return;
    }
    // Asks the model, not linkedMathObject: that reference reads null once the tile is destroyed,
    // while the model can still list the cell.
    if (BoardModel* board = Board(); board != nullptr && board->Links().contains(cell)) {
        board->SetLink(cell, nullptr, changed);  // also for a tile destroyed while linked
    }
    // A free placeholder never has a joint, so the joint goes whenever there is one; that also
    // covers a linked tile that has been destroyed (its reference reads null).
    if (platform::SpringJoint2D* joint = GetPlaceHolderJoint(placeHolder)) {
        // At once, so a link made in the same callback finds exactly one joint.
        placeHolder->GetScene().DestroyImmediate(joint);
    }
    // Both directions are cleared; a tile still pointing at this cell would be refused by CanLink.
    if (MathObject* tile = cell->linkedMathObject.Get()) {
        tile->linkedPlaceHolder = nullptr;
    }
    cell->linkedMathObject = nullptr;
}

void LinkageUtils::UnlinkMathObject(platform::SceneObject* mathObject) {
    if (mathObject == nullptr) {
        return;
    }
    if (PlaceHolder* cell = GetLinkedPlaceHolder(mathObject)) {
        UnlinkPlaceholder(&cell->Object());
    }
    // Cleared even when the tile had no cell, so the flag ends up false in either case.
    SetLinkedFlag(mathObject, false);
}

bool LinkageUtils::CanLink(platform::SceneObject* placeHolder, platform::SceneObject* mathObject) {
    if (placeHolder == nullptr || mathObject == nullptr) {
        return false;
    }
    auto* cell = placeHolder->GetComponent<PlaceHolder>();
    auto* tile = mathObject->GetComponent<MathObject>();
    // References to destroyed objects read null, so a cell whose tile is gone counts as free.
    return cell != nullptr && tile != nullptr && !cell->linkedMathObject &&
           !tile->linkedPlaceHolder;
}

PlaceHolder* LinkageUtils::GetLinkedPlaceHolder(platform::SceneObject* mathObject) {
    // A null object, one without a MathObject and a loose tile all give null, so callers need no
    // checks of their own.
    auto* tile = mathObject != nullptr ? mathObject->GetComponent<MathObject>() : nullptr;
    return tile != nullptr ? tile->linkedPlaceHolder.Get() : nullptr;
}

platform::SceneObject* LinkageUtils::GetLinkedPlaceHolderObject(platform::SceneObject* mathObject) {
    PlaceHolder* cell = GetLinkedPlaceHolder(mathObject);
    return cell != nullptr ? &cell->Object() : nullptr;
}

MathObject* LinkageUtils::GetLinkedMathObject(platform::SceneObject* placeHolder) {
    auto* cell = placeHolder != nullptr ? placeHolder->GetComponent<PlaceHolder>() : nullptr;
    return cell != nullptr ? cell->linkedMathObject.Get() : nullptr;
}

platform::SceneObject* LinkageUtils::GetLinkedMathSceneObject(platform::SceneObject* placeHolder) {
    MathObject* tile = GetLinkedMathObject(placeHolder);
    return tile != nullptr ? &tile->Object() : nullptr;
}

platform::SpringJoint2D* LinkageUtils::GetPlaceHolderJoint(platform::SceneObject* placeHolder) {
    return placeHolder != nullptr ? placeHolder->GetComponent<platform::SpringJoint2D>() : nullptr;
}

std::vector<platform::SceneObject*> LinkageUtils::FindAllMathObjects() {
    // Looks through the active scene on each call and returns loose and linked tiles alike.
    return platform::SceneManager::ActiveScene().FindAllWithTag(MATH_OBJECT_TAG);
}

std::vector<platform::SceneObject*> LinkageUtils::FindAllPlaceHolders() {
    return platform::SceneManager::ActiveScene().FindAllWithTag(PLACE_HOLDER_TAG);
}

std::vector<platform::SceneObject*> LinkageUtils::FindAllObjects() {
    std::vector<platform::SceneObject*> all = FindAllMathObjects();
    std::vector<platform::SceneObject*> cells = FindAllPlaceHolders();
    // Tiles come first, then cells.
    all.insert(all.end(), cells.begin(), cells.end());
    return all;
}

std::vector<platform::SceneObject*> LinkageUtils::FindMathObjectsForSymbol(char mathSymbol) {
    std::vector<platform::SceneObject*> result;
    for (platform::SceneObject* object : FindAllMathObjects()) {
        auto* tile = object->GetComponent<MathObject>();
        // Linked tiles are included; a caller that wants a free one has to check, as
        // RestorePlacement does.
        if (tile != nullptr && tile->MathSymbol == mathSymbol) {
            result.push_back(object);
        }
    }
    return result;
}

void LinkageUtils::EnableLinking(platform::SceneObject* object) {
    SetLinking(object, true);
}

void LinkageUtils::DisableLinking(platform::SceneObject* object) {
    SetLinking(object, false);
}

int LinkageUtils::CompareByX(const platform::SceneObject* a, const platform::SceneObject* b) {
    const float ax = a->Position().x;
    const float bx = b->Position().x;
    // A three-way result, so a sort has to test for less than 0. Only x counts: two objects in the
    // same column compare as 0 whatever their heights.
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

void LinkageUtils::SetLinking(platform::SceneObject* object, bool enabled) {
    platform::SceneObject* link = object != nullptr ? object->FindChild(LINK_CHILD) : nullptr;
    if (link == nullptr) {
        return;
    }
    // Only the box is switched, so the "Link" child stays in place and LinkPoint can still read
    // its position.
    if (auto* box = link->GetComponent<platform::BoxCollider2D>()) {
        box->SetEnabled(enabled);
    }
}

void LinkageUtils::SetLinkedFlag(platform::SceneObject* mathObject, bool linked) {
    // The object must not be null; both callers check that first. A tile without an Animator
    // simply shows no linked state.
    if (auto* animator = mathObject->GetComponent<platform::Animator>()) {
        animator->SetBool(IS_LINKED_PARAM, linked);
    }
}

}  // namespace sumcross
