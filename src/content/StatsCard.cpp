/*
 * Builds the card's widgets once and refills them from a summary on each enable. Build creates the
 * labels, bars, day cells and marks under one card object and keeps references to the ones that
 * change. OnEnable loads the stored play statistics, condenses them for today and passes the
 * result to Fill. Fill creates nothing: it sets texts, bar heights and alpha and switches marks on
 * or off, skipping a widget whose reference yields null.
 */
#include "content/StatsCard.h"

#include <algorithm>
#include <string>

#include "content/Widgets.h"
#include "game/ModeManager.h"
#include "game/PlayStats.h"
#include "platform/core/Color.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/Painted.h"

namespace sumcross::content {

namespace {

using platform::Scene;
using platform::SceneObject;

// On the card: text, and the figures and the chart in the card's accent.
constexpr PaletteRole TEXT = PaletteRole::Text;
constexpr PaletteRole ACCENT = PaletteRole::Secondary;

// Fill puts families[i] of the summary under title i, so this order must match the summary's. The
// titles also go into the names of the column objects.
constexpr const char* FAMILY_TITLES[] = {"Levels", "Daily", "Endless"};
constexpr const char* MONTHS[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

// Top of each part, points below the card's top edge.
constexpr float NUMBERS_TOP = 64;
constexpr float STREAK_TOP = 168;
// The chart ends at 204 + 100 = 304; its captions start 4 points lower, are 20 high and end at
// 328, just above the month's title.
constexpr float CHART_TOP = 204;
constexpr float MONTH_TOP = 332;
// Six rows of 26 points end at 360 + 156 = 516, within the card's height of 600.
constexpr float CALENDAR_TOP = 360;
constexpr float DAY_PITCH = 26;

// A missing time shows as a dash, while a stored zero would still be formatted as a time.
std::string Time(const std::optional<int64_t>& tenths) {
    return tenths ? FormatPlayTime(*tenths) : std::string("\u2013");
}

// The text starts empty; fixed captions are set by Build, changing ones by Fill.
platform::UiLabel* Line(Scene& scene, const std::string& name, SceneObject* parent,
                        glm::vec2 offset, glm::vec2 size, float fontSize, PaletteRole color) {
    SceneObject* o = Placed(scene, name, parent, {0.5f, 1}, offset, size);
    return Label(scene, name + "Text", o, "", fontSize, color);
}

}  // namespace

float StatsCard::BarHeight(int32_t solves, int32_t most) {
    // The test of the busiest day also prevents a division by zero when the chart has no solves at
    // all.
    if (solves <= 0 || most <= 0) {
        return EMPTY_BAR_HEIGHT;
    }
    // With 8 solves on the busiest day, a day with 2 gets 100 * 2 / 8 = 25 points and the busiest
    // day the full 100.
    return CHART_HEIGHT * static_cast<float>(solves) / static_cast<float>(most);
}

StatsCard* StatsCard::Build(Scene& scene, SceneObject* card) {
    auto* stats = card->AddComponent<StatsCard>();
    for (size_t i = 0; i < stats->columns_.size(); ++i) {
        // The columns sit at -124, 0 and 124; being 120 wide, they leave 4 points between them.
        const float x = (static_cast<float>(i) - 1) * 124;
        SceneObject* column = Placed(scene, std::string("Stats") + FAMILY_TITLES[i], card,
                                     {0.5f, 1}, {x, -NUMBERS_TOP}, {120, 100});
        Column& c = stats->columns_[i];
        const std::string family = FAMILY_TITLES[i];
        Line(scene, family + "Title", column, {0, 0}, {120, 22}, 18, TEXT)->SetText(family);
        c.solves = Line(scene, family + "Solves", column, {0, -22}, {120, 44}, 40, ACCENT);
        c.best = Line(scene, family + "Best", column, {0, -66}, {120, 18}, 15, TEXT);
        c.median = Line(scene, family + "Median", column, {0, -84}, {120, 18}, 15, TEXT);
    }
    stats->streak_ = Line(scene, "StatsStreak", card, {0, -STREAK_TOP}, {360, 32}, 24, TEXT);

    SceneObject* chart =
        Placed(scene, "StatsChart", card, {0.5f, 1}, {0, -CHART_TOP}, {CHART_WIDTH, CHART_HEIGHT});
    // Bars run from the oldest day on the left to today on the right, as the captions below say,
    // and Fill matches them to perDay by index.
    for (size_t d = 0; d < StatsSummary::CHART_DAYS; ++d) {
        // With a pitch of 12 points, each bar is 10 wide and starts 1 point into its slot, so
        // neighbours stay 2 points apart.
        SceneObject* bar =
            Placed(scene, "Bar" + std::to_string(d), chart, {0, 0},
                   {static_cast<float>(d) * BAR_PITCH + 1, 0}, {BAR_PITCH - 2, EMPTY_BAR_HEIGHT});
        auto* face = bar->AddComponent<platform::UiImage>();
        face->sprite = "square";
        face->raycastTarget = false;
        Painted::Paint(*face, ACCENT);
        // The element is kept because Fill changes the height; Fill reaches the image through the
        // element's object.
        stats->bars_[d] = bar->GetComponent<platform::UiElement>();
    }
    Line(scene, "ChartFrom", card, {-CHART_WIDTH / 2 + 50, -CHART_TOP - CHART_HEIGHT - 4},
         {120, 20}, 15, TEXT)
        ->SetText("30 days ago");
    Line(scene, "ChartTo", card, {CHART_WIDTH / 2 - 30, -CHART_TOP - CHART_HEIGHT - 4}, {60, 20},
         15, TEXT)
        ->SetText("today");

    stats->month_ = Line(scene, "StatsMonth", card, {0, -MONTH_TOP}, {300, 26}, 20, TEXT);
    for (size_t cell = 0; cell < stats->days_.size(); ++cell) {
        // Column 3 is the centre, so a week spans -3 to 3 steps of 26 * 1.6 = 41.6 points, and
        // cell 0 lies at -124.8.
        const float x = (static_cast<float>(cell % 7) - 3) * DAY_PITCH * 1.6f;
        const float y = -CALENDAR_TOP - static_cast<float>(cell / 7) * DAY_PITCH;
        SceneObject* day = Placed(scene, "Day" + std::to_string(cell), card, {0.5f, 1}, {x, y},
                                  {DAY_PITCH - 2, DAY_PITCH - 2});
        // A ring round the day's number: readable over the card in both looks and in grey.
        stats->marks_[cell] = Icon(scene, "Mark", day, "ring", -2, ACCENT);
        stats->days_[cell] = Label(scene, "Day" + std::to_string(cell) + "Text", day, "", 15, TEXT);
    }
    return stats;
}

void StatsCard::OnEnable() {
    Fill(StatsSummary::Of(PlayStats::Load(), ModeManager::Today()));
}

void StatsCard::Fill(const StatsSummary& summary) {
    shown_ = summary;
    // Bounded by both sizes, so a summary with fewer families leaves the remaining columns as they
    // were.
    for (size_t i = 0; i < columns_.size() && i < summary.families.size(); ++i) {
        const FamilySummary& family = summary.families[i];
        if (auto* l = columns_[i].solves.Get()) {
            l->SetText(std::to_string(family.solves));
        }
        if (auto* l = columns_[i].best.Get()) {
            l->SetText("best " + Time(family.bestTenths));
        }
        if (auto* l = columns_[i].median.Get()) {
            l->SetText("median " + Time(family.medianTenths));
        }
    }
    if (auto* l = streak_.Get()) {
        l->SetText("\u2605 Streak " + std::to_string(summary.streak) + " \u00b7 best " +
                   std::to_string(summary.bestStreak));
    }
    // perDay must have an entry for each bar: max_element of an empty range must not be
    // dereferenced, and the loop below indexes without a check.
    const int32_t most = *std::max_element(summary.perDay.begin(), summary.perDay.end());
    for (size_t d = 0; d < bars_.size(); ++d) {
        if (platform::UiElement* bar = bars_[d].Get()) {
            bar->size.y = BarHeight(summary.perDay[d], most);
            if (auto* face = bar->Object().GetComponent<platform::UiImage>()) {
                // A day without solves is a faint stub; the look keeps the alpha.
                face->color.a = summary.perDay[d] > 0 ? 1.0f : 0.3f;
            }
        }
    }

    const CivilDate today = ModeManager::Today();
    if (auto* l = month_.Get()) {
        l->SetText(std::string(MONTHS[today.month - 1]) + " " + std::to_string(today.year));
    }
    const CivilDate first{today.year, today.month, 1};
    const int32_t lead = Weekday(first);  // Monday first
    // December rolls over into January of the next year.
    const CivilDate next = today.month == 12 ? CivilDate{today.year + 1, 1, 1}
                                             : CivilDate{today.year, today.month + 1, 1};
    // The distance between two firsts of the month gives the length, leap years included: 1
    // February to 1 March 2024 is 29 days.
    const auto length = static_cast<int32_t>(DayNumber(next) - DayNumber(first));
    for (size_t cell = 0; cell < days_.size(); ++cell) {
        // In a month starting on Wednesday lead is 2, so cell 0 gives -1 (blank), cell 2 gives day
        // 1 and cell 32 gives day 31. The longest case, lead 6 with 31 days, needs 37 of the 42
        // cells.
        const int32_t day = static_cast<int32_t>(cell) - lead + 1;
        const bool inMonth = day >= 1 && day <= length;
        const bool solved = inMonth && std::find(summary.dailyDaysThisMonth.begin(),
                                                 summary.dailyDaysThisMonth.end(),
                                                 day) != summary.dailyDaysThisMonth.end();
        if (auto* l = days_[cell].Get()) {
            l->SetText(inMonth ? std::to_string(day) : "");
        }
        if (auto* mark = marks_[cell].Get()) {
            // The mark is an object of its own, so hiding it leaves the day's number visible.
            // Setting both states also clears marks left from an earlier fill.
            mark->Object().SetActive(solved);
        }
    }
}

}  // namespace sumcross::content
