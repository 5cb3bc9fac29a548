#pragma once
// Brings the map scene up to date with the stored progress when it starts: each node's locked
// and completed marks and the lines to its next levels; after a completion, replays it (the node
// turns completed 0.1 s after the start, its next levels unlock 1 s after it).

#include <vector>

#include "game/Palette.h"
#include "platform/core/Component.h"
#include "platform/render/LineRenderer.h"

namespace sumcross {

class LevelDef;
class LevelSelector;

class LevelsMapLoader : public platform::Component {
public:
    /// What every next-level line is drawn with.
    platform::Material lineMaterial;

    static constexpr float LINE_WIDTH = 0.05f;  // world units
    /// Opaque black: the palette's Line in the light look.
    static constexpr platform::Color LINE_COLOR = Palette::Light(PaletteRole::Line);
    static constexpr float SET_COMPLETED_DELAY = 0.1f;  // seconds after the map starts
    static constexpr float UNLOCK_NEXT_DELAY = 1.0f;    // seconds after the map starts
    static constexpr const char* LINE_TAG = "line";

    /// World units a line keeps from the centre of every node but its two ends, bending round
    /// a node in its way (0: straight lines, whatever they cross).
    float lineClearance = 0;

    LevelsMapLoader();

    /// The first node (active objects, the scene's order) whose id equals `level.levelId`, or
    /// null when the map has none.
    LevelSelector* FindSelector(const LevelDef& level) const;
    /// Destroys the node's lines at once and draws one to the node of each next level, from
    /// the node's position to the target's as they are now, bent round any other node closer
    /// than lineClearance. A next level without a node is logged ("Selector not found for
    /// level: " + id) and skipped.
    void UpdateNextLevelLines(LevelSelector& node);
    /// Delayed call "SetCompleted": marks the node of LevelManager::currentLevel completed.
    void SetCompleted();
    /// Delayed call "UnlockNextLevels": gives each next level of LevelManager::currentLevel
    /// its true lock state.
    void UnlockNextLevels();
    /// Ends the application (bound to the confirm button of the quit menu).
    static void QuitApplication();

    /// The map start: marks, lines, and the completion replay when a level was just completed.
    void Start() override;

private:
    /// FindSelector over nodes already found.
    static LevelSelector* FindIn(const std::vector<LevelSelector*>& nodes, const LevelDef& level);
    /// UpdateNextLevelLines with the map's nodes found once (FindSelector's order), for the
    /// start, which draws the lines of every node.
    void DrawLines(LevelSelector& node, const std::vector<LevelSelector*>& nodes);
};

}  // namespace sumcross
