#pragma once
// The globe of symbols around a map node: every set shows the characters of one puzzle of the
// node's level on a sphere around the node (a cell's place on the sphere follows its grid cell),
// fades in over 2 s, and once shown gives way to the next set while it fades out over 3 s.
// Nothing is shown around the node of a locked level.

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace platform {
struct ObjectTemplate;
class TextMesh;
}  // namespace platform

namespace sumcross {

class LevelDef;

class LevelOrbitGenerator : public platform::Component {
public:
    /// One symbol: its direct child "Text" carries a TextMesh and an OrbitAround. Not owned.
    const platform::ObjectTemplate* prototypeOrbitingSymbol = nullptr;
    /// The level of the LevelSelector on the same object, taken before the first frame.
    const LevelDef* levelDef = nullptr;

    /// One set of symbols: the text meshes of its copies, in symbol-map order.
    using SymbolSet = std::vector<platform::Ref<platform::TextMesh>>;

    /// The symbol template's child that carries the text.
    static constexpr const char* TEXT_CHILD = "Text";
    static constexpr float FADE_IN_SECONDS = 2.0f;
    static constexpr float FADE_OUT_SECONDS = 3.0f;
    /// Colours are rewritten only once the alpha has moved further than this since the last write.
    static constexpr float ALPHA_WRITE_STEP = 0.05f;
    /// Degrees between neighbouring cells for a puzzle of 25 cells (B = 1).
    static constexpr float CELL_DEGREES = 12.0f;
    /// Globe radius as a fraction of the node's scale.
    static constexpr float RADIUS_FACTOR = 0.6f;
    /// Tilt of a set's axis from the vertical: a whole number of degrees in [-36, 36).
    static constexpr int MAX_TILT_DEGREES = 36;

    LevelOrbitGenerator();

    /// B = 1.5 / (1 + 0.02 × n) for a puzzle of `cellCount` cells: scales spacing and symbols.
    static float SpreadFactor(std::size_t cellCount);

    /// Makes one set around the node and starts its fade-in; nothing for a locked level.
    void Generate();
    /// Frame tasks over one set; FadeIn starts FadeOut when done, FadeOut starts the next set
    /// and destroys this one at its end.
    platform::Task FadeIn(SymbolSet texts);
    platform::Task FadeOut(SymbolSet texts);

    /// Takes the level and schedules the first set 0, 1 or 2 s later.
    void Start() override;

private:
    static void WriteAlpha(const SymbolSet& texts, float alpha);
};

}  // namespace sumcross
