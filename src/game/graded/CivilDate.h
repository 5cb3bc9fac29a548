#pragma once
// A local calendar date (proleptic Gregorian) and the day arithmetic the daily board needs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sumcross {

struct CivilDate {
    int32_t year = 1970;
    int32_t month = 1;  ///< 1 to 12
    int32_t day = 1;    ///< 1 to the month's length
    friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

/// "YYYY-MM-DD" (four-digit year 1 to 9999), or none when it is not a real date.
std::optional<CivilDate> ParseCivilDate(std::string_view text);
/// "YYYY-MM-DD".
std::string FormatCivilDate(CivilDate date);
/// Days since 1970-01-01 (negative before it).
int64_t DayNumber(CivilDate date);
CivilDate FromDayNumber(int64_t days);
/// 0 = Monday ... 6 = Sunday.
int32_t Weekday(CivilDate date);

}  // namespace sumcross
