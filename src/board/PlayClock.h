#pragma once
// Counts the seconds of play on the board (game time while Playing, so a pause does not
// count) into GameEngine::tally. A mode board's tally is kept under the mode's "tally" part
// whenever a move or hint changes it and when the scene ends, so a half-solved daily board
// comes back with its time; the kept tally belongs to one board (its mode, date and seed).

#include <string>

#include "game/engine/GameEngine.h"
#include "platform/core/Component.h"

namespace sumcross {

class PlayClock : public platform::Component {
public:
    static constexpr const char* TALLY_PART = "tally";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Keep() const;

    // Taken at Start: by the time the scene ends another board may have been started.
    std::string mode_;     ///< the mode's name; empty while a level is played
    std::string boardId_;  ///< "date/seed" of the board the tally belongs to
    PlayTally last_;       ///< the tally as of the last frame played
    bool won_ = false;
    int32_t keptMoves_ = 0;
    int32_t keptHints_ = 0;
};

}  // namespace sumcross
