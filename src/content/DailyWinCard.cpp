/*
 * Fills the card's labels and composes the share line from the played board, the engine's tally
 * and the stored streak when the card is enabled; Share later hands out that stored line.
 */
#include "content/DailyWinCard.h"

#include <cmath>

#include "game/ModeBoard.h"
#include "game/ModeManager.h"
#include "game/PlayStats.h"
#include "game/PlayedBoard.h"
#include "game/ShareText.h"
#include "game/StatsSummary.h"
#include "game/engine/GameEngine.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/UiLabel.h"

namespace sumcross::content {

void DailyWinCard::OnEnable() {
    const ModeBoard* board = PlayedBoard::Mode();
    const GameEngine* engine = GameEngine::Instance();
    if (board == nullptr || !board->mode.daily || engine == nullptr) {
        // For any other board the labels and the share line stay as they were.
        return;
    }
    // The same rounding as the solve's record, so the card and `stats` agree.
    const int64_t tenths = std::llround(engine->tally.seconds * 10);
    const int32_t days = PlayStats::Load().streak.On(ModeManager::Today());
    // Composed before the labels are touched, so sharing works even where a label reference is
    // empty. A tally of 83.46 seconds goes in as 835 tenths.
    shareLine_ = DailyShareText(board->date, tenths, engine->tally.hints, days);
    if (platform::UiLabel* label = time.Get()) {
        label->SetText("Time " + FormatPlayTime(tenths));
    }
    if (platform::UiLabel* label = hints.Get()) {
        const int32_t n = engine->tally.hints;
        label->SetText(n == 0 ? "No hints" : n == 1 ? "1 hint" : std::to_string(n) + " hints");
    }
    if (platform::UiLabel* label = streak.Get()) {
        label->SetText("\u2605 Streak " + std::to_string(days));
    }
}

void DailyWinCard::Share() const {
    if (!shareLine_.empty()) {
        platform::Clipboard::Share(shareLine_);
    }
}

}  // namespace sumcross::content
