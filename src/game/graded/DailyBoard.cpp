/*
 * Derives a tier and a seed from the date alone and passes both to GenerateBoard.
 */
#include "game/graded/DailyBoard.h"

#include "game/graded/BoardGenerator.h"

namespace sumcross {

Tier DailyTier(CivilDate date) {
    static constexpr Tier BY_WEEKDAY[] = {Tier::Easy, Tier::Easy, Tier::Medium, Tier::Medium,
                                          Tier::Hard, Tier::Hard, Tier::Expert};
    return BY_WEEKDAY[Weekday(date)];
}

uint64_t DailySeed(CivilDate date) {
    // Dates before 1970 wrap modulo 2^64: day -1 gives 18446744073709551615.
    return static_cast<uint64_t>(DayNumber(date));
}

GradedBoard DailyBoard(CivilDate date) {
    return GenerateBoard(DailyTier(date), DailySeed(date));
}

}  // namespace sumcross
