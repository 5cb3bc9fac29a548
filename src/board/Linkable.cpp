/*
 * Turns a contact between two "Link" children into a link between their parents, the placeholder
 * and the tile. Contacts with anything that is not a tile are ignored, and CanLink keeps an
 * occupied cell from swapping its tile.
 */
#include "board/Linkable.h"

#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "platform/core/SceneObject.h"

namespace sumcross {

void Linkable::OnTriggerEnter(const platform::TriggerContact& contact) {
    platform::SceneObject* placeHolder = Object().Parent();
    platform::SceneObject* other = contact.otherObject;
    platform::SceneObject* mathObject = other != nullptr ? other->Parent() : nullptr;
    if (placeHolder == nullptr || mathObject == nullptr ||
        mathObject->GetComponent<MathObject>() == nullptr) {
        return;
    }
    if (LinkageUtils::CanLink(placeHolder, mathObject)) {
        LinkageUtils::CreateLink(placeHolder, mathObject);
    }
}

}  // namespace sumcross
