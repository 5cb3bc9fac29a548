#include "content/Content.h"

#include "content/MapScene.h"
#include "content/PuzzleScene.h"

namespace sumcross::content {

void RegisterAll() {
    // Each part of the content registers its own scenes and templates here.
    RegisterPuzzleScene();
    RegisterMapScene();
}

}  // namespace sumcross::content
