/*
 * Holds the one ad service of the process in a function-local static. Service() fills an empty
 * slot with a TestModeAds, so it can return a reference.
 */
#include "platform/services/AdService.h"
#include "platform/services/TestModeAds.h"

namespace platform {

namespace {
std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service;
    return service;
}
}  // namespace

void Ads::SetService(std::unique_ptr<AdService> service) {
    // Destroys the previous service; references obtained from Service() before this end here.
    Installed() = std::move(service);
}

AdService& Ads::Service() {
    if (!Installed()) {
        Installed() = std::make_unique<TestModeAds>();
    }
    return *Installed();
}

}  // namespace platform
