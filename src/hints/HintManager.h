#pragma once
// Hints behind a rewarded video: the gate (confirmation menu, advertisement, error dialog) and
// the hint itself, which glides one correct tile into one cell of the board.
//
// The solution is the stored board of the current level, read through SavedBoard::Load; without
// a valid one no hint is given. Both glides are frame tasks on this component and die with it.
// Everything runs on the main thread, the advertising service's finish callback included.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/engine/GameEngine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"
#include "platform/services/AdService.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class ModalMenu;

class HintManager : public platform::Component {
public:
    /// The placement whose video pays for a hint.
    static constexpr const char* AddPlacementId = "rewardedVideo";
    /// The game's identifier at the advertising service: a setting of the build
    /// (GameSettings::AdsGameId). A credential: never log it.
    static std::string GameId();

    /// Seconds of game time a hint glide takes.
    static constexpr float MOVE_DURATION = 0.5f;
    /// A glide ends once the tile is this close (x, y and z) to its target.
    static constexpr float ARRIVAL_DISTANCE = 0.1f;
    /// A tile moved out of a cell lands at least this far (x and y) from every tile and cell.
    static constexpr float MIN_FREE_DISTANCE = 2.0f;
    /// First search radius around the cell, and the growth of the radius per attempt once
    /// GROWTH_FROM_ATTEMPT attempts have been made.
    static constexpr float SEARCH_RADIUS = 0.2f;
    static constexpr int GROWTH_FROM_ATTEMPT = 51;

    static constexpr const char* CONFIRMATION_MENU = "HintConfirmationMenu";
    static constexpr const char* ERROR_DIALOG = "HintErrorRetryDialog";

    /// The menu of "HintConfirmationMenu", looked up in Awake (null when the scene has none).
    platform::Ref<ModalMenu> hintConfirmationMenu;

    // --- The gate ---------------------------------------------------------------------------
    void Awake() override;
    /// Initialises the advertising service with GameId(), test mode on.
    void Start() override;
    /// The hint button: opens the confirmation menu.
    void GetHint();
    /// The confirmation: shows the video, or (no video ready) swaps the confirmation menu for
    /// the error dialog. Content that cannot be shown does nothing; the menu stays open.
    void ShowAddAndHint();
    /// Finished gives the hint; skipped and failed are logged. Then the open modal menu, if
    /// any, is closed.
    void HandleShowAddResult(platform::ShowResult result);

    // --- The hint ---------------------------------------------------------------------------
    /// Fills one random empty cell (or, with none, one random wrong cell) with its correct tile.
    void ShowHint();

    /// The character of the tile linked to the placeholder; none when it is free.
    static std::optional<char> GetPlaceholderLinkedMathSymbol(platform::SceneObject* placeHolder);
    /// Index of the first equation holding the placeholder; -1 when none does.
    static int GetEquationIndex(const std::vector<Equation>& equations,
                                const PlaceHolder* placeHolder);
    /// The character the solution has at the placeholder (first equation holding it, first
    /// place in it). None when the placeholder is on no equation or the string is too short,
    /// which only a board that does not match its stored strings can give.
    static std::optional<char> GetCorrectMathSymbolForPlaceholder(
        const PlaceHolder* placeHolder, const std::vector<Equation>& equations,
        const std::vector<std::string>& equationStrings);
    /// The first tile of the list that is free or sits in a cell wanting another character;
    /// null when every one of them sits where it belongs.
    static platform::SceneObject* FindMathObjectToMove(
        const std::vector<platform::SceneObject*>& mathObjects,
        const std::vector<Equation>& equations, const std::vector<std::string>& equationStrings);
    /// Moves the wrong tile of the cell, if any, aside, and glides `mathObject` (null: nothing)
    /// onto the cell.
    void AnimateHint(platform::SceneObject* mathObject, platform::SceneObject* placeHolder);
    /// A spot (z = 0) at least MIN_FREE_DISTANCE from every tile and placeholder, searched on
    /// circles around `position` that widen after GROWTH_FROM_ATTEMPT attempts.
    static glm::vec3 FindEmptySpaceFrom(glm::vec3 position);
    /// True when some object lies closer than MIN_FREE_DISTANCE to `position`, in x and y.
    static bool IsCloseToAny(glm::vec3 position,
                             const std::vector<platform::SceneObject*>& objects);
    /// The glide that clears a cell: StartMoving, straight line, EndMoving. Start it on a
    /// component (StartTask); it ends early if the tile goes.
    static platform::Task AnimateMoveTo(platform::Ref<platform::SceneObject> mathObject,
                                        glm::vec3 newPosition);
    /// The glide of the hinted tile: PickUp ("isPicked"), straight line, Release.
    static platform::Task AnimateRaisedMoveTo(platform::Ref<platform::SceneObject> mathObject,
                                              glm::vec3 newPosition);

    static constexpr const char* NO_PLACEHOLDERS_MESSAGE =
        "Failed to show hint: No placeholders available";
    static constexpr const char* SKIPPED_MESSAGE = "The player skipped the video - DO NOT REWARD!";
    static constexpr const char* FAILED_MESSAGE = "Video failed to show";

private:
    static platform::Task Glide(platform::Ref<platform::SceneObject> mathObject,
                                glm::vec3 newPosition, bool raised);
};

}  // namespace sumcross
