/*
 * Makes the object the last sibling, because later siblings are drawn on top.
 */
#include "ui/BringToFront.h"

#include "platform/core/SceneObject.h"

namespace sumcross {

void BringToFront::OnEnable() {
    Object().SetAsLastSibling();
}

}  // namespace sumcross
