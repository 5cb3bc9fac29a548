#include "content/Content.h"

namespace sumcross::content {

void RegisterAll() {
    // Each part of the content registers its own scenes and templates here.
}

}  // namespace sumcross::content
