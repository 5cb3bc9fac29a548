/*
 * Converts dates between text, year-month-day and a day count in which 1970-01-01 is 0. DayNumber
 * and FromDayNumber are inverses, and Weekday builds on the first. Only ParseCivilDate checks
 * ranges; the other functions take a date as given.
 */
#include "game/graded/CivilDate.h"

#include <cstdio>

namespace sumcross {

namespace {

bool IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Floor division, for the negative day numbers before 1970.
int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division rounds towards zero: -1 / 400 is 0, while this gives -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The digits of text[from, from + count) as a number, or -1 when any is not a digit.
int32_t Digits(std::string_view text, size_t from, size_t count) {
    int32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<CivilDate> ParseCivilDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const CivilDate date{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)};
    // The month must be tested before DaysInMonth, which uses it as an array index. A -1 from
    // Digits fails the lower bounds, so text that is not a number ends here too.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::string FormatCivilDate(CivilDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year),
                  static_cast<int>(date.month), static_cast<int>(date.day));
    return text;
}

// The classic days-from-civil count over 400-year eras that start on 1 March, so that the
// leap day falls at the end of a year.
int64_t DayNumber(CivilDate date) {
    const int64_t year = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // March counts as 0, so January and February are months 10 and 11 of the year before.
    const int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
    // The fraction gives the days before the month: 31 for April (1) and 61 for May (2).
    const int64_t dayOfYear = (153 * month + 2) / 5 + date.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate FromDayNumber(int64_t days) {
    const int64_t shifted = days + 719468;
    const int64_t era = FloorDiv(shifted, 146097);
    const int64_t dayOfEra = shifted - era * 146097;
    // Takes the leap days out before dividing by 365. On an era's last day, 146096, this gives
    // 145999 / 365 = 399, where plain division would give 400.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses the month formula in DayNumber: day 30 gives month 0, 31 March, and day 31 gives
    // month 1, 1 April.
    const int64_t month = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * month + 2) / 5 + 1;
    const int64_t civilMonth = month < 10 ? month + 3 : month - 9;
    const int64_t year = yearOfEra + era * 400 + (civilMonth <= 2 ? 1 : 0);
    return CivilDate{static_cast<int32_t>(year), static_cast<int32_t>(civilMonth),
                     static_cast<int32_t>(day)};
}

int32_t Weekday(CivilDate date) {
    // 1970-01-01 was a Thursday (3 counting from Monday = 0).
    const int64_t shifted = DayNumber(date) + 3;
    // Floor division keeps the result in 0 to 6 before 1970 too: 1969-12-28 shifts to -1 and gives
    // 6, Sunday.
    return static_cast<int32_t>(shifted - FloorDiv(shifted, 7) * 7);
}

}  // namespace sumcross
