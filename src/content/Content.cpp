#include "content/Content.h"

#include "content/MapScene.h"

namespace sumcross::content {

void RegisterAll() {
    // Each part of the content registers its own scenes and templates here.
    RegisterMapScene();
}

}  // namespace sumcross::content
