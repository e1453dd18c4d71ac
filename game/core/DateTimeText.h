#pragma once
// Local date-and-time text of the daily-rewards calendar. New files use ISO 8601 local time
// ("2026-12-23T10:15:00"), which reads the same whatever the player's language; the older
// general form ("1/1/0001 12:00:00 AM") is still read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/clock.h"

std::string FormatDateTimeText(const eng::LocalDateTime& t);
// Nullopt when the text is neither form or names an impossible date or time.
std::optional<eng::LocalDateTime> ParseDateTimeText(std::string_view text);
// Seconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar (no time zones).
int64_t SecondsSinceMinimum(const eng::LocalDateTime& t);
// The reading `seconds` later (may be negative); recomputes the day of the week.
eng::LocalDateTime AddSeconds(const eng::LocalDateTime& t, int64_t seconds);
