#pragma once

// Number formatting for the HUD and menus (timers, scores, speeds). Independent of the C
// locale so a player's system language never turns "1.5" into "1,5".

#include <string>

namespace eng {

// Rounds to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2),
// the way the game's original score tables round. NaN and infinities come back unchanged.
double RoundHalfToEven(double value);
// Same rounding, clamped to the int range; NaN gives 0.
int RoundToIntHalfEven(double value);

// At least two digits, sign in front: 5 -> "05", 123 -> "123", -3 -> "-03".
std::string FormatTwoDigits(int value);
// "mm:ss" for a countdown or lap time: 65 -> "01:05", 6000 -> "100:00"; negative -> "00:00".
std::string FormatMinSec(int totalSeconds);
// "h:m:s" without padding, as the play-time statistic shows it: (1, 5, 9) -> "1:5:9".
std::string FormatHMSUnpadded(int hours, int minutes, int seconds);
// Fixed-point with `decimals` digits after a '.', correctly rounded; decimals is clamped to
// 0..17. A value that rounds to zero prints without a minus sign.
std::string FormatFixed(double value, int decimals);

}  // namespace eng
