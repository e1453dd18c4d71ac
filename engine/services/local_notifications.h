#pragma once
// Stand-in for the local-notification package. Scheduled repeating notifications are kept in
// "notifications.json" in the player's data folder (written atomically), so a run can be
// checked for what the phone would have delivered. Scheduling a notification with the id of
// one already scheduled replaces it.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace eng {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    LocalDateTime firstDelivery;    // local time of the first delivery
    int repeatIntervalSeconds = 0;  // 86400: daily; 0: once
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
};

class LocalNotifications : public EngineSystem {
public:
    explicit LocalNotifications(Engine& engine, std::string fileName = "notifications.json");
    static LocalNotifications& Of(Engine& engine);

    // Returns false (logged) when the file could not be written; the list keeps the change.
    bool ScheduleRepeating(const LocalNotification& notification);
    bool CancelAll();
    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    std::filesystem::path FilePath() const;

private:
    bool Write() const;

    Engine& engine_;
    std::string fileName_;
    std::vector<LocalNotification> scheduled_;
};

// "yyyy-MM-ddTHH:mm:ss" of a local date and time.
std::string FormatLocalDateTime(const LocalDateTime& t);

}  // namespace eng
