/*
 * Builds the shared line; the tick and the middle dots are written as escapes, and the hint count
 * picks among three wordings, for 0, 1 and more.
 */
#include "game/ShareText.h"

#include "game/StatsSummary.h"

namespace sumcross {

std::string DailyShareText(CivilDate date, int64_t tenths, int32_t hints, int32_t streak) {
    const std::string hintText = hints == 0   ? std::string("no hints")
                                 : hints == 1 ? std::string("1 hint")
                                              : std::to_string(hints) + " hints";
    return "Sumcross daily " + FormatCivilDate(date) + " \u2713 " + FormatPlayTime(tenths) +
           " \u00b7 " + hintText + " \u00b7 streak " + std::to_string(streak);
}

}  // namespace sumcross
