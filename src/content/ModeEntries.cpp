/*
 * Builds the map's buttons for daily play, endless play and the statistics, and fills the two
 * dialogs that the latter two open. Buttons on the bars act through UnlessDialogOpen, while
 * buttons inside a dialog act directly, since their own dialog is open when they are pressed.
 * Handlers that outlive the build hold a Ref to their menu and look it up at the press. Streak and
 * completion are read once, while the buttons are built.
 */
#include "content/ModeEntries.h"

#include <string>

#include "content/StatsCard.h"
#include "content/Widgets.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/ModeManager.h"
#include "game/PlayStats.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/ModalMenu.h"
#include "ui/Painted.h"

namespace sumcross::content {

namespace {

using platform::Ref;
using platform::Scene;
using platform::SceneObject;

constexpr float DIALOG_BUTTON_WIDTH = 240;
constexpr float DIALOG_BUTTON_HEIGHT = 60;

/// Runs `action` unless a dialog is open (a press through a dim layer is not meant).
template <class F>
auto UnlessDialogOpen(F action) {
    // The check runs at the press, not when the handler is made, so one handler serves for as long
    // as the button exists.
    return [action] {
        if (!ModalMenu::IsModalMenuOpen()) {
            action();
        }
    };
}

// The guard keeps a second dialog from opening over the first. A menu that is gone by the time of
// the press makes the press do nothing.
auto Shows(ModalMenu* menu) {
    return UnlessDialogOpen([ref = Ref<ModalMenu>(menu)] {
        if (ModalMenu* m = ref.Get()) {
            m->Show();
        }
    });
}

// Not wrapped in UnlessDialogOpen: the dialog to be closed is itself open, so the guard would
// swallow every press.
auto Closes(ModalMenu* menu) {
    return [ref = Ref<ModalMenu>(menu)] {
        if (ModalMenu* m = ref.Get()) {
            m->Close();
        }
    };
}

// Hangs from the middle of the card's top edge, so `y` is negative and grows more so down the
// card. `primary` picks the filled face with its matching caption colour, otherwise the outline
// and its caption share one colour.
platform::UiButton* DialogButton(Scene& scene, const std::string& name, SceneObject* card, float y,
                                 bool primary, const std::string& caption) {
    platform::UiButton* button =
        Button(scene, name, card, {0.5f, 1}, {0, y}, {DIALOG_BUTTON_WIDTH, DIALOG_BUTTON_HEIGHT},
               primary ? "button" : "buttonOutline",
               primary ? PaletteRole::Primary : PaletteRole::Secondary);
    Label(scene, name + "Caption", &button->Object(), caption, 28,
          primary ? PaletteRole::OnPrimary : PaletteRole::Secondary);
    return button;
}

/// Three bars of rising height: the statistics' own chart in little.
void ChartIcon(Scene& scene, SceneObject* button) {
    constexpr float HEIGHTS[] = {14, 24, 34};
    for (int i = 0; i < 3; ++i) {
        // Offsets of -12, 0 and 12 with bars 8 wide leave gaps of 4. All three stand on the same
        // base line, 15 above the button's lower edge, so only their tops differ.
        SceneObject* bar = Placed(scene, "IconBar" + std::to_string(i), button, {0.5f, 0},
                                  {static_cast<float>(i - 1) * 12, 15}, {8, HEIGHTS[i]});
        auto* face = bar->AddComponent<platform::UiImage>();
        face->sprite = "square";
        // The bars lie over the button and must leave the press to it.
        face->raycastTarget = false;
        Painted::Paint(*face, PaletteRole::BarInk);
    }
}

}  // namespace

void BuildDailyAndStatsButtons(Scene& scene, SceneObject* topBar, ModalMenu* stats) {
    const glm::vec2 size{MODE_BUTTON_SIZE, MODE_BUTTON_SIZE};
    platform::UiButton* daily = Button(
        scene, "DailyButton", topBar, {0, 0.5f}, {MODE_BUTTON_INSET, 0}, size, "buttonOutline",
        PaletteRole::BarInk, UnlessDialogOpen([] { ModeManager::LoadDaily(); }));
    SceneObject* star = Placed(scene, "DailyStar", &daily->Object(), {0.5f, 1}, {0, -4}, {60, 32});
    // The star carries the streak as it stands today, so coming back each day is visible.
    const int32_t streak = PlayStats::Load().streak.On(ModeManager::Today());
    // Without a streak the star stands alone. From 100 on the text has a star and three digits or
    // more, so the font drops from 26 to 18 to suit the 60-point box.
    Label(scene, "DailyStarText", star,
          streak > 0 ? "\u2605" + std::to_string(streak) : std::string("\u2605"),
          streak >= 100 ? 18 : 26, PaletteRole::BarInk);
    SceneObject* word = Placed(scene, "DailyWord", &daily->Object(), {0.5f, 0}, {0, 6}, {60, 22});
    Label(scene, "DailyWordText", word, "Daily", 16, PaletteRole::BarInk);

    // The daily button spans 16 to 80 points from the bar's left end; this one starts at 16 * 1.5
    // + 64 = 88, a gap of 8. MapLook::TITLE_LEFT_POINTS has to stay clear of its right end at 152.
    platform::UiButton* chart = Button(scene, "StatsButton", topBar, {0, 0.5f},
                                       {MODE_BUTTON_INSET * 1.5f + MODE_BUTTON_SIZE, 0}, size,
                                       "buttonOutline", PaletteRole::BarInk, Shows(stats));
    ChartIcon(scene, &chart->Object());
}

void BuildEndlessButton(Scene& scene, SceneObject* bottomBar, ModalMenu* endless) {
    platform::UiButton* button = Button(
        scene, "EndlessButton", bottomBar, {1, 0.5f}, {-MODE_BUTTON_INSET * 0.75f, 0},
        {MODE_BUTTON_SIZE, MODE_BUTTON_SIZE}, "buttonOutline", PaletteRole::BarInk, Shows(endless));
    Label(scene, "EndlessButtonCaption", &button->Object(), "\u221e", 44, PaletteRole::BarInk);
    // A catalogue without this level leaves the button inactive, just as an uncompleted one does.
    const LevelDef* opener = LevelsData::GetLevelById(ENDLESS_OPENED_BY);
    button->Object().SetActive(opener != nullptr && LevelManager::IsCompleted(*opener));
}

void BuildEndlessChoices(Scene& scene, SceneObject* card, ModalMenu* endless) {
    struct Choice {
        const char* name;
        const char* caption;
        Tier tier;
    };
    constexpr Choice CHOICES[] = {{"EndlessEasyButton", "Easy", Tier::Easy},
                                  {"EndlessMediumButton", "Medium", Tier::Medium},
                                  {"EndlessHardButton", "Hard", Tier::Hard},
                                  {"EndlessExpertButton", "Expert", Tier::Expert}};
    // The tier buttons land at -84, -156, -228 and -300, a step of 60 + 12. The loop leaves y at
    // -372, so the close button, set 8 further off, lands at -380; another tier moves it down by
    // itself, but the card must be tall enough.
    float y = -84;
    for (const Choice& choice : CHOICES) {
        DialogButton(scene, choice.name, card, y, true, choice.caption)
            ->AddClickHandler([tier = choice.tier] { ModeManager::LoadEndless(tier); });
        y -= DIALOG_BUTTON_HEIGHT + 12;
    }
    DialogButton(scene, "EndlessCloseButton", card, y - 8, false, "Close")
        ->AddClickHandler(Closes(endless));
}

void BuildStatsContent(Scene& scene, SceneObject* card, ModalMenu* stats) {
    StatsCard::Build(scene, card);
    // Anchored to the card's bottom edge, unlike the endless dialog's close button, so it doesn't
    // depend on the height of the statistics above.
    Button(scene, "StatsCloseButton", card, {0.5f, 0}, {0, 14}, {DIALOG_BUTTON_WIDTH, 56},
           "buttonOutline", PaletteRole::Secondary, Closes(stats));
    if (SceneObject* close = card->FindChild("StatsCloseButton")) {
        Label(scene, "StatsCloseButtonCaption", close, "Close", 26, PaletteRole::Secondary);
    }
}

}  // namespace sumcross::content
