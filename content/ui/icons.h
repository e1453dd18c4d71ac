#pragma once
// The game's small built-in icon set: stars, coins, locks, the clock and the wreck of the
// fail panel, the daily calendar's rewards and its claimed mark. Drawn from vector shapes into
// pictures of the sprite library (each once per process, when first needed), so no image
// file is needed.

#include <string>
#include <vector>

namespace icons {

inline constexpr const char* kStar = "Star";
inline constexpr const char* kStarEmpty = "StarEmpty";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kLock = "Lock";
inline constexpr const char* kClock = "Clock";      // the fail panel's "Time is up!"
inline constexpr const char* kWreck = "Wreck";      // the fail panel's "Your car was wrecked!"
inline constexpr const char* kFall = "Fall";        // the fail panel's fall off the course
inline constexpr const char* kClaimed = "Claimed";  // a claimed day of the calendar
inline constexpr const char* kCar = "Car";
inline constexpr const char* kGarage = "Garage";  // every car at once
inline constexpr const char* kNoAds = "NoAds";
inline constexpr const char* kGift = "Gift";  // everything at once
// The daily calendar's cards: a day still to come, the day that can be claimed, and a claimed
// day (small and big).
inline constexpr const char* kCard = "DayCard";
inline constexpr const char* kBigCard = "BigDayCard";
inline constexpr const char* kCardAvailable = "DayCardAvailable";
inline constexpr const char* kCardClaimed = "DayCardClaimed";
inline constexpr const char* kBigCardAvailable = "BigDayCardAvailable";
inline constexpr const char* kBigCardClaimed = "BigDayCardClaimed";

// Draws every icon into the sprite library (once per process; later calls do nothing).
void RegisterIcons();
// Every name above, for the check that no picture the game names is missing.
const std::vector<std::string>& IconNames();

}  // namespace icons
