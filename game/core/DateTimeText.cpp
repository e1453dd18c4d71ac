/*
 * Converts calendar readings to text, to a count of seconds and back. Parsing has two stages: the
 * ISO or general reader checks only the shape of the text, then Valid checks the ranges.
 * Arithmetic goes through a day number in which 0001-01-01 is 0, so AddSeconds can cross months,
 * years and year 0 without special cases.
 */
#include "game/core/DateTimeText.h"

#include <charconv>
#include <cstdio>

namespace {

// Days from 0001-01-01 to y-m-d (civil calendar arithmetic).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the very end of a year.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 31 for April,
    // 306 for January.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days from 0000-03-01, shifted to 0001-01-01
}

// The inverse of DaysFromCivil. Day 0 becomes 306, which is month 10, day 1 of year 0 counted from
// March, and so 0001-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of a
    // 400-year era: 146096 - 100 + 4 - 1 gives year 399, while without the 1 it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Any year the device clock can give, the far past and the year 10000 included, as long as
// the seconds since 0001-01-01 stay well inside 64 bits.
constexpr int kMaxYear = 999'999'999;

// The month test must come before DaysInMonth, which uses the month as a table index.
bool Valid(const eng::LocalDateTime& t) {
    return t.year >= -kMaxYear && t.year <= kMaxYear && t.month >= 1 && t.month <= 12 &&
           t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Reads an unsigned decimal of 1..maxDigits digits at `pos`.
bool Number(std::string_view s, size_t& pos, int maxDigits, int& out, int minDigits = 1) {
    size_t start = pos;
    while (pos < s.size() && pos - start < static_cast<size_t>(maxDigits) && s[pos] >= '0' &&
           s[pos] <= '9')
        ++pos;
    if (pos - start < static_cast<size_t>(minDigits)) return false;
    // The longest run requested is 9 digits, which fits an int, so the conversion cannot overflow.
    std::from_chars(s.data() + start, s.data() + pos, out);
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    // Moves on only after a match, so ParseIso can try for an optional minus sign without losing
    // its place.
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<eng::LocalDateTime> ParseIso(std::string_view s) {
    eng::LocalDateTime t;
    size_t p = 0;
    // The year: at least four digits (zero-padded), more past 9999, a minus before year 0.
    const bool negative = Expect(s, p, '-');
    if (!Number(s, p, 9, t.year, 4)) return std::nullopt;
    if (negative) t.year = -t.year;
    if (!Expect(s, p, '-') || !Number(s, p, 2, t.month, 2) || !Expect(s, p, '-') ||
        !Number(s, p, 2, t.day, 2) || !Expect(s, p, 'T') || !Number(s, p, 2, t.hour, 2) ||
        !Expect(s, p, ':') || !Number(s, p, 2, t.minute, 2) || !Expect(s, p, ':') ||
        !Number(s, p, 2, t.second, 2) || p != s.size())
        return std::nullopt;
    return t;
}

// "M/d/yyyy h:mm:ss AM"
std::optional<eng::LocalDateTime> ParseGeneral(std::string_view s) {
    eng::LocalDateTime t;
    size_t p = 0;
    if (!Number(s, p, 2, t.month) || !Expect(s, p, '/') || !Number(s, p, 2, t.day) ||
        !Expect(s, p, '/') || !Number(s, p, 4, t.year, 4) || !Expect(s, p, ' ') ||
        !Number(s, p, 2, t.hour) || !Expect(s, p, ':') || !Number(s, p, 2, t.minute, 2) ||
        !Expect(s, p, ':') || !Number(s, p, 2, t.second, 2) || !Expect(s, p, ' '))
        return std::nullopt;
    std::string_view half = s.substr(p);
    if (t.hour < 1 || t.hour > 12 || (half != "AM" && half != "PM")) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 3 PM
    // is 15.
    t.hour = t.hour % 12 + (half == "PM" ? 12 : 0);
    return t;
}

}  // namespace

std::string FormatDateTimeText(const eng::LocalDateTime& t) {
    char buf[48];
    const long long year = t.year;
    // The sign is printed apart from the number because a field width would count it: year -5
    // becomes "-0005".
    std::snprintf(buf, sizeof buf, "%s%04lld-%02d-%02dT%02d:%02d:%02d", year < 0 ? "-" : "",
                  year < 0 ? -year : year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::optional<eng::LocalDateTime> ParseDateTimeText(std::string_view text) {
    auto t = ParseIso(text);
    if (!t) t = ParseGeneral(text);
    // Range checks come before AddSeconds, which would quietly roll 31 February of a common year
    // over to 3 March.
    if (!t || !Valid(*t)) return std::nullopt;
    return AddSeconds(*t, 0);  // fills in the day of the week
}

int64_t SecondsSinceMinimum(const eng::LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

eng::LocalDateTime AddSeconds(const eng::LocalDateTime& t, int64_t seconds) {
    int64_t total = SecondsSinceMinimum(t) + seconds;
    // Rounds down so that the rest stays within 0 to 86399. A total of -1 gives day -1 and rest
    // 86399, which is 23:59:59 on the day before 0001-01-01.
    int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    int64_t rest = total - days * 86400;
    eng::LocalDateTime r;
    CivilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(rest / 3600);
    r.minute = static_cast<int>(rest / 60 % 60);
    r.second = static_cast<int>(rest % 60);
    r.dayOfWeek = static_cast<int>(((days + 1) % 7 + 7) % 7);  // 0001-01-01 was a Monday
    return r;
}
