// The puzzle scene ("EmptySimple"), built in code. The file in order:
//   look                  sizes (points) of the HUD and the menus
//   menus                 a modal menu: dim layer, card, title, its buttons
//   HUD                   level label, progress bar, pause and hint buttons
//   win menu              its buttons and its place low on the screen
//   daily card            a daily board's win: time, hints, streak, Share and Map
//   every menu            pause (with the sound toggle), win, hint confirmation, hint error
//   the scene             camera, the "GameEngine" object and its components, canvas, content
#include "content/PuzzleScene.h"

#include <functional>
#include <memory>
#include <string>

#include "board/MathLoader.h"
#include "board/WinChecker.h"
#include "content/BackOpensPause.h"
#include "content/BoardTemplates.h"
#include "content/CanvasFit.h"
#include "content/DailyWinCard.h"
#include "content/HintContent.h"
#include "content/HudLayout.h"
#include "content/PlayAids.h"
#include "content/PuzzleComponents.h"
#include "content/ThemeContent.h"
#include "content/Widgets.h"
#include "content/WinCardPlacement.h"
#include "content/WinMenuNext.h"
#include "game/Theme.h"
#include "game/engine/GameEngine.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiToggle.h"
#include "ui/DialogFocus.h"
#include "ui/MenuManager.h"
#include "ui/ModalMenu.h"
#include "ui/Painted.h"
#include "ui/SoundToggle.h"
#include "ui/UiUtils.h"

namespace sumcross::content {

namespace {

using platform::Ref;
using platform::Scene;
using platform::SceneObject;

// ---- look ---------------------------------------------------------------------------------------

// Layout in points (the UI scales them by the screen density); HudLayout places the HUD.
constexpr float MENU_BUTTON_WIDTH = 260;
constexpr float MENU_BUTTON_HEIGHT = 64;
constexpr float MENU_FADE_SECONDS = 0.2f;
constexpr float WIN_SLIDE_SECONDS = 0.3f;
constexpr float WIN_CARD_HEIGHT = 300;
constexpr float DAILY_CARD_HEIGHT = 400;
// Short enough that the buttons are on the screen, and take presses, from the first frame.
constexpr float WIN_SLIDE_POINTS = 80;

// ---- menus --------------------------------------------------------------------------------------

platform::UiButton* TextButton(Scene& scene, const std::string& name, SceneObject* parent, float y,
                               bool primary, const std::string& text,
                               std::function<void()> onClick) {
    // On a white card an outline is drawn in the dialog colour, or it would not show.
    platform::UiButton* button =
        Button(scene, name, parent, {0.5f, 0.5f}, {0, y}, {MENU_BUTTON_WIDTH, MENU_BUTTON_HEIGHT},
               primary ? "button" : "buttonOutline",
               primary ? PaletteRole::Primary : PaletteRole::Secondary, std::move(onClick));
    Label(scene, "Label", &button->Object(), text, 30,
          primary ? PaletteRole::OnPrimary : PaletteRole::Secondary);
    return button;
}

std::shared_ptr<const platform::AnimatorController> MenuController() {
    // The dim layer and card fade in while the card grows to full size.
    static const auto controller =
        std::make_shared<const platform::AnimatorController>(platform::AnimatorController{
            .states = {{.name = "Show",
                        .clip = {.duration = MENU_FADE_SECONDS,
                                 .ease = platform::Ease::OutCubic,
                                 .tracks = {platform::AnimTrack::GroupAlpha("", 1).From(0.0f),
                                            platform::AnimTrack::Scale("Card", 1).From(0.9f)}}}},
            .defaultState = "Show",
        });
    return controller;
}

struct Menu {
    ModalMenu* menu = nullptr;
    SceneObject* card = nullptr;
};

/// A modal menu under `menus`: its own object stays active, its "Screen" (dim layer + card) is
/// what shows and hides.
Menu MakeMenu(Scene& scene, SceneObject* menus, const std::string& name, const std::string& title,
              float cardHeight) {
    SceneObject* holder = Stretched(scene, name, menus);
    SceneObject* screen = Stretched(scene, "Screen", holder);
    screen->SetActive(false);
    auto* animator = screen->AddComponent<platform::Animator>();
    animator->useUnscaledTime = true;
    animator->SetController(MenuController());
    auto* dim = Stretched(scene, "Dim", screen)->AddComponent<platform::UiImage>();
    Painted::Paint(*dim, PaletteRole::Dim);
    SceneObject* card = Placed(scene, "Card", screen, {0.5f, 0.5f}, {0, 0}, {400, cardHeight});
    auto* face = card->AddComponent<platform::UiImage>();
    face->sprite = "card";
    Painted::Paint(*face, PaletteRole::Card);
    SceneObject* titleArea = Placed(scene, "Title", card, {0.5f, 1}, {0, -28}, {360, 56});
    Label(scene, "Text", titleArea, title, 38, PaletteRole::Text);

    auto* menu = holder->AddComponent<ModalMenu>();
    menu->modalScreen = screen;
    holder->AddComponent<DialogFocus>();
    return {menu, card};
}

// ---- HUD ----------------------------------------------------------------------------------------

/// The HUD's widgets, which `layout` places.
void BuildHud(Scene& scene, SceneObject* canvas, const Ref<MenuManager>& menus, HudLayout& layout) {
    // The top bar's band: the gaps between the label, the bar and pause are too narrow for a
    // tile to be read or picked up there, so the whole band keeps tiles out (and takes presses).
    SceneObject* band = Widget(scene, "HudBand", canvas);
    Painted::Paint(*band->AddComponent<platform::UiImage>(), PaletteRole::Clear);
    SceneObject* level = Widget(scene, UiUtils::LEVEL_LABEL, canvas);
    auto* label = AddLabel(*level, "", 40, PaletteRole::HudText);
    label->alignment = platform::TextAlignment::Left;
    label->realMinus = true;  // "-1" reads as a minus, as wide as the "+" of "+1"

    // A mode board shows its date or tier here instead of the bar (UiUtils::ShowMode).
    SceneObject* caption = Widget(scene, UiUtils::MODE_CAPTION, canvas);
    AddLabel(*caption, "", UiUtils::MODE_CAPTION_SIZE, PaletteRole::HudText);
    layout.caption = caption;

    SceneObject* bar = Widget(scene, UiUtils::LEVEL_PROGRESS, canvas);
    auto* slider = bar->AddComponent<platform::UiSlider>();
    slider->interactable = false;
    slider->trackSprite = "sliderTrack";
    slider->fillSprite = "sliderFill";
    Painted::Paint(*bar, Painted::Part::SliderFill, PaletteRole::Progress);

    const glm::vec2 unplaced{0, 0};
    platform::UiButton* pause = Button(scene, "PauseButton", canvas, unplaced, unplaced, unplaced,
                                       "button", PaletteRole::Primary, [menus] {
                                           if (MenuManager* m = menus.Get()) {
                                               m->ShowPauseMenu();
                                           }
                                       });
    Icon(scene, "Icon", &pause->Object(), "pause", 14, PaletteRole::OnPrimary);

    // BuildHintContent wires the bulb to the HintManager; until then it opens the confirmation.
    platform::UiButton* hint =
        Button(scene, UiUtils::HINT_BUTTON, canvas, unplaced, unplaced, unplaced, "button",
               PaletteRole::Primary, [] {
                   if (SceneObject* o =
                           platform::SceneManager::ActiveScene().Find("HintConfirmationMenu")) {
                       if (auto* menu = o->GetComponent<ModalMenu>()) {
                           menu->Show();
                       }
                   }
               });
    Icon(scene, "Icon", &hint->Object(), "bulb", 14, PaletteRole::Bulb);

    layout.band = band;
    layout.label = level;
    layout.bar = bar;
    layout.pause = &pause->Object();
    layout.hint = &hint->Object();
}

// ---- win menu -----------------------------------------------------------------------------------

std::shared_ptr<const platform::AnimatorController> WinMenuController() {
    // The card slides up from below the screen and settles, while the light dim fades in.
    static const auto controller =
        std::make_shared<const platform::AnimatorController>(platform::AnimatorController{
            .states = {{.name = "Show",
                        .clip = {.duration = WIN_SLIDE_SECONDS,
                                 .ease = platform::Ease::OutCubic,
                                 .tracks = {platform::AnimTrack::GroupAlpha("", 1).From(0.0f),
                                            platform::AnimTrack::Offset("Card", {0, 0, 0})
                                                .From(glm::vec3(0, -WIN_SLIDE_POINTS, 0)),
                                            platform::AnimTrack::Scale("Card", 1).From(0.92f)}}}},
            .defaultState = "Show",
        });
    return controller;
}

/// The win card covers no cell and the dim is light, so the green board stays in view.
void LeaveTheBoardInView(const Menu& win, float cardHeight = WIN_CARD_HEIGHT) {
    SceneObject* screen = win.menu->modalScreen.Get();
    // Clear of every cell: below the board, else above or beside it, else with the board moved.
    auto* placement = screen->AddComponent<WinCardPlacement>();
    placement->card = win.card;
    placement->cardSize = {400, cardHeight};
    placement->margin = HudLayout::EDGE / 2;
    if (SceneObject* dim = screen->FindChild("Dim")) {
        Painted::Paint(*dim->GetComponent<platform::UiImage>(), PaletteRole::LightDim);
    }
    screen->GetComponent<platform::Animator>()->SetController(WinMenuController());
}

/// "Next" (when the level has an open next level), "Play again", "Map"; WinMenuNext places them
/// each time the menu opens.
void BuildWinButtons(Scene& scene, const Menu& win, const Ref<MenuManager>& menus) {
    platform::UiButton* next = TextButton(scene, "NextButton", win.card, 64, true, "Next",
                                          [] { WinMenuNext::PlayNext(); });
    next->Object().GetComponent<platform::UiElement>()->size.x = MENU_BUTTON_WIDTH + 40;
    platform::UiButton* again =
        TextButton(scene, "PlayAgainButton", win.card, 20, true, "Play again", [menus] {
            if (MenuManager* m = menus.Get()) {
                m->PlayAgain();
            }
        });
    platform::UiButton* map =
        TextButton(scene, "WinMapButton", win.card, -60, false, "Map", [menus] {
            if (MenuManager* m = menus.Get()) {
                m->ExitLevel();
            }
        });
    auto* arrange = win.menu->modalScreen->AddComponent<WinMenuNext>();
    arrange->next = &next->Object();
    arrange->playAgain = &again->Object();
    arrange->map = &map->Object();
}

// ---- daily card ---------------------------------------------------------------------------------

/// The daily board's card: time, hints and streak over Share and Map, low like the win card.
void BuildDailyWinMenu(Scene& scene, SceneObject* parent, MenuManager* manager) {
    const Ref<MenuManager> menus = manager;
    Menu daily = MakeMenu(scene, parent, "DailyWinMenu", "Daily solved!", DAILY_CARD_HEIGHT);
    daily.menu->cancellable = false;
    LeaveTheBoardInView(daily, DAILY_CARD_HEIGHT);
    auto* card = daily.menu->modalScreen->AddComponent<DailyWinCard>();
    const auto line = [&](const char* name, float y) {
        SceneObject* row = Placed(scene, name, daily.card, {0.5f, 1}, {0, y}, {360, 40});
        return Label(scene, std::string(name) + "Text", row, "", 28, PaletteRole::Text);
    };
    card->time = line("DailyTime", -96);
    card->hints = line("DailyHints", -136);
    card->streak = line("DailyStreak", -176);
    const Ref<DailyWinCard> cardRef = card;
    TextButton(scene, "ShareButton", daily.card, -64, true, "Share", [cardRef] {
        if (DailyWinCard* c = cardRef.Get()) {
            c->Share();
        }
    });
    TextButton(scene, "DailyMapButton", daily.card, -140, false, "Map", [menus] {
        if (MenuManager* m = menus.Get()) {
            m->ExitLevel();
        }
    });
    manager->DailyWinMenu = &daily.menu->Object();
}

// ---- every menu ---------------------------------------------------------------------------------

void BuildMenus(Scene& scene, SceneObject* canvas, MenuManager* manager) {
    const Ref<MenuManager> menus = manager;
    SceneObject* parent = Stretched(scene, "Menus", canvas);

    Menu pause = MakeMenu(scene, parent, "PauseMenu", "Paused", 420);
    const Ref<ModalMenu> pauseMenu = pause.menu;
    TextButton(scene, "ResumeButton", pause.card, 60, true, "Resume", [pauseMenu] {
        if (ModalMenu* m = pauseMenu.Get()) {
            m->Close();
        }
    });
    TextButton(scene, "PauseMapButton", pause.card, -20, false, "Map", [menus] {
        if (MenuManager* m = menus.Get()) {
            m->ExitLevel();
        }
    });
    SceneObject* toggleObject =
        Placed(scene, "SoundToggle", pause.card, {0.5f, 0.5f}, {0, -120}, {72, 72});
    auto* toggleFace = toggleObject->AddComponent<platform::UiImage>();
    toggleFace->sprite = "buttonOutline";
    Painted::Paint(*toggleFace, PaletteRole::Secondary);
    auto* toggle = toggleObject->AddComponent<platform::UiToggle>();
    platform::UiImage* soundOn =
        Icon(scene, "SoundOn", toggleObject, "soundOn", 14, PaletteRole::Secondary);
    platform::UiImage* soundOff =
        Icon(scene, "SoundOff", toggleObject, "soundOff", 14, PaletteRole::Secondary);
    toggle->checkmark = &soundOff->Object();
    auto* sound = toggleObject->AddComponent<SoundToggle>();
    sound->audioMixer = &platform::Audio::Mixer();
    sound->audioVolumeParam = platform::AudioMixer::MASTER_VOLUME;
    sound->soundIcon = soundOn;
    sound->ShowMixerState();  // and again whenever the pause menu shows it
    const Ref<SoundToggle> soundRef = sound;
    toggle->AddValueChangedHandler([soundRef](bool on) {
        if (SoundToggle* s = soundRef.Get()) {
            s->OnToggleValueChanged(on);
        }
    });

    Menu win = MakeMenu(scene, parent, "WinMenu", "Well done!", WIN_CARD_HEIGHT);
    win.menu->cancellable = false;  // the board is finished: only the buttons lead on
    BuildWinButtons(scene, win, menus);
    LeaveTheBoardInView(win);

    BuildDailyWinMenu(scene, parent, manager);

    Menu hint = MakeMenu(scene, parent, "HintConfirmationMenu", "Need a hint?", 340);
    const Ref<ModalMenu> hintMenu = hint.menu;
    TextButton(scene, "HintCancelButton", hint.card, -60, false, "Cancel", [hintMenu] {
        if (ModalMenu* m = hintMenu.Get()) {
            m->Close();
        }
    });

    Menu error = MakeMenu(scene, parent, "HintErrorRetryDialog", "No video right now", 300);
    const Ref<ModalMenu> errorMenu = error.menu;
    TextButton(scene, "HintErrorCloseButton", error.card, -40, false, "Close", [errorMenu] {
        if (ModalMenu* m = errorMenu.Get()) {
            m->Close();
        }
    });

    manager->PauseMenu = &pause.menu->Object();
    if (auto* back = manager->Object().GetComponent<BackOpensPause>()) {
        back->pauseMenu = pause.menu;
    }
    manager->WinMenu = &win.menu->Object();
}

// ---- the scene ----------------------------------------------------------------------------------

void BuildPuzzleScene(Scene& scene) {
    const Theme::ReadOnce look;
    SceneObject* camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<platform::Camera>();
    Painted::Paint(*camera->AddComponent<platform::BackgroundGradient>(), PaletteRole::SkyTop,
                   PaletteRole::SkyBottom);

    SceneObject* engine = scene.CreateObject(GameEngine::OBJECT_NAME);
    AddPuzzleComponents(*engine);
    auto* menus = engine->GetComponent<MenuManager>();

    scene.CreateObject(MathLoader::MATH_CANVAS);

    auto* jingle = scene.CreateObject(WinChecker::WIN_SOUND)->AddComponent<platform::AudioSource>();
    jingle->clip = "win";
    jingle->volume = 0.8f;

    SceneObject* canvas = Stretched(scene, "Canvas", nullptr);
    canvas->AddComponent<CanvasFit>();
    auto* layout = canvas->AddComponent<HudLayout>();
    BuildHud(scene, canvas, menus, *layout);
    BuildMenus(scene, canvas, menus);
    BuildHintContent(scene, engine);
    layout->undo = BuildPlayAids(scene, engine, canvas);
    // Dialogs own the screen: drawn over every control and aid, and the first to take a press.
    scene.Find("Menus")->SetAsLastSibling();
    AddThemeToPuzzle(scene);
}

}  // namespace

void RegisterPuzzleScene() {
    RegisterBoardTemplates();
    platform::SceneManager::RegisterScene(PUZZLE_SCENE, BuildPuzzleScene);
}

}  // namespace sumcross::content
