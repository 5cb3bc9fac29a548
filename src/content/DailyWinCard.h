#pragma once
// The card after a daily board is won: the time of play, the hints used and the streak as it
// now stands, filled in each time the card shows; its Share button offers the spoiler-free
// line (DailyShareText) to the clipboard or the share sheet.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class UiLabel;
}

namespace sumcross::content {

class DailyWinCard : public platform::Component {
public:
    platform::Ref<platform::UiLabel> time;
    platform::Ref<platform::UiLabel> hints;
    platform::Ref<platform::UiLabel> streak;

    /// The line the Share button offers for the board just won ("" before a daily win).
    const std::string& ShareLine() const { return shareLine_; }
    /// Offers ShareLine() (the Share button).
    void Share() const;

    void OnEnable() override;

private:
    std::string shareLine_;
};

}  // namespace sumcross::content
