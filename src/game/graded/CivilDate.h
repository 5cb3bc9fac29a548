#pragma once
// A day of the proleptic Gregorian calendar, counted in whole days from 1970-01-01 with integer
// arithmetic only, so that every build and every time zone agrees on it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sumcross {

struct CivilDate {
    int32_t year = 1970;
    int32_t month = 1;  ///< 1 to 12
    int32_t day = 1;    ///< 1 to the length of the month

    bool operator==(const CivilDate&) const = default;
};

/// "YYYY-MM-DD" exactly (four-digit year from 0001, two-digit month and day), a real date of
/// that year (leap years included); anything else gives none.
std::optional<CivilDate> ParseCivilDate(std::string_view text);

/// "YYYY-MM-DD", the year zero-padded to four digits.
std::string FormatCivilDate(CivilDate date);

/// Days since 1970-01-01 (negative before it).
int64_t DayNumber(CivilDate date);

/// The date `days` days after 1970-01-01; the inverse of DayNumber.
CivilDate FromDayNumber(int64_t days);

/// 0 for Monday up to 6 for Sunday.
int32_t Weekday(CivilDate date);

}  // namespace sumcross
