#pragma once
// The statistics card on the map: per family (levels, daily, endless) the solves in a big
// number with the best and median time under it, the daily streak and the best one, a bar
// chart of the solves of each of the last 30 days, and the month's calendar with the days of
// solved daily boards marked. Everything is drawn by our widgets; it is filled in from the
// store each time the card shows.

#include <array>
#include <vector>

#include "game/StatsSummary.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Scene;
class SceneObject;
class UiElement;
class UiImage;
class UiLabel;
}  // namespace platform

namespace sumcross::content {

class StatsCard : public platform::Component {
public:
    /// Chart area in points, and the height of a bar for the busiest day.
    static constexpr float CHART_WIDTH = 360;
    static constexpr float CHART_HEIGHT = 100;
    static constexpr float BAR_PITCH = CHART_WIDTH / StatsSummary::CHART_DAYS;
    /// A day without solves still shows a stub, so the chart reads as 30 days.
    static constexpr float EMPTY_BAR_HEIGHT = 3;

    /// Height in points of the bar of a day with `solves` when the busiest day had `most`.
    static float BarHeight(int32_t solves, int32_t most);

    /// Height of the card that holds it all (points).
    static constexpr float CARD_HEIGHT = 600;

    /// Builds the card's parts under `card` and returns the component that fills them in.
    static StatsCard* Build(platform::Scene& scene, platform::SceneObject* card);

    /// What the card shows now.
    const StatsSummary& Shown() const { return shown_; }

    void OnEnable() override;

private:
    struct Column {
        platform::Ref<platform::UiLabel> solves, best, median;
    };
    void Fill(const StatsSummary& summary);

    std::array<Column, 3> columns_;
    platform::Ref<platform::UiLabel> streak_;
    std::array<platform::Ref<platform::UiElement>, StatsSummary::CHART_DAYS> bars_;
    platform::Ref<platform::UiLabel> month_;
    /// Six weeks of seven days: a day's number and the mark behind it.
    std::array<platform::Ref<platform::UiLabel>, 42> days_;
    std::array<platform::Ref<platform::UiImage>, 42> marks_;
    StatsSummary shown_;
};

}  // namespace sumcross::content
