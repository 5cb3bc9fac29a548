#pragma once
// The board of the day: its tier follows the weekday and its seed the date, so every device
// shows the same board on the same date.

#include <cstdint>

#include "game/graded/CivilDate.h"
#include "game/graded/GradedBoard.h"
#include "game/graded/Tier.h"

namespace sumcross {

/// Monday and Tuesday easy, Wednesday and Thursday medium, Friday and Saturday hard, Sunday
/// expert.
Tier DailyTier(CivilDate date);

/// The seed of the day's board: its day number since 1970-01-01, as an unsigned number.
uint64_t DailySeed(CivilDate date);

/// GenerateBoard(DailyTier(date), DailySeed(date)).
GradedBoard DailyBoard(CivilDate date);

}  // namespace sumcross
