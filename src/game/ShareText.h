#pragma once
// The spoiler-free line a player shares after the daily board: the date, the time, the hints
// and the streak, nothing of the board itself.

#include <cstdint>
#include <string>

#include "game/graded/CivilDate.h"

namespace sumcross {

/// "Sumcross daily 2026-12-25 ✓ 2:31 · no hints · streak 3" ("1 hint", "4 hints").
std::string DailyShareText(CivilDate date, int64_t tenths, int32_t hints, int32_t streak);

}  // namespace sumcross
