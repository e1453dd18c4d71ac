/*
 * Keeps the scheduled notifications in memory and rewrites the whole JSON file after every change.
 * The list is changed first and then written, and callers get the result of the write. The list
 * starts empty and is not filled from the file, so the first write replaces what an earlier run
 * left.
 */
#include "engine/services/local_notifications.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.h"

namespace eng {

std::string FormatLocalDateTime(const LocalDateTime& t) {
    char buf[32];
    // Zero padding keeps the fields at fixed width: 5 March 2024, 9:07 gives
    // "2024-03-05T09:07:00", 19 characters.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

LocalNotifications::LocalNotifications(Engine& engine, std::string fileName)
    : engine_(engine), fileName_(std::move(fileName)) {}

LocalNotifications& LocalNotifications::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<LocalNotifications>()) return *s;
    return engine.AddSystem<LocalNotifications>(engine);
}

std::filesystem::path LocalNotifications::FilePath() const {
    return engine_.platform().DataDir() / fileName_;
}

bool LocalNotifications::ScheduleRepeating(const LocalNotification& n) {
    // Removing the old entry first keeps ids unique; a replaced notification moves to the end of
    // the list.
    std::erase_if(scheduled_, [&](const LocalNotification& s) { return s.id == n.id; });
    scheduled_.push_back(n);
    return Write();
}

bool LocalNotifications::CancelAll() {
    scheduled_.clear();
    return Write();
}

bool LocalNotifications::Write() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& n : scheduled_) {
        nlohmann::ordered_json j;
        j["id"] = n.id;
        j["title"] = n.title;
        j["body"] = n.body;
        j["firstDelivery"] = FormatLocalDateTime(n.firstDelivery);
        j["repeatIntervalSeconds"] = n.repeatIntervalSeconds;
        j["smallIcon"] = n.smallIcon;
        j["largeIcon"] = n.largeIcon;
        j["customData"] = n.customData;
        list.push_back(std::move(j));
    }
    // With the replace handler, invalid UTF-8 in a title or body becomes a replacement character
    // instead of making dump throw.
    const std::string text =
        list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return WriteFileAtomic(FilePath(), text);
}

}  // namespace eng
