#include "ui/BringToFront.h"

#include "platform/SceneObject.h"

namespace sumcross {

void BringToFront::OnEnable() {
    Object().SetAsLastSibling();
}

}  // namespace sumcross
