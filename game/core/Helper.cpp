/*
 * Gathers shared helpers for object lookup, countdowns, fading messages and unlocks. Countdowns
 * run as routines on a component supplied by the caller, and messages run on tweens whose handles
 * are kept in a list here. The unlock helpers change the loaded save record and do nothing while
 * there is none.
 */
#include "game/core/Helper.h"

#include <cmath>
#include <vector>

#include "engine/anim/widget_tweens.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/text_format.h"
#include "engine/ui/text.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/core/KZT_SaveLoad.h"

// The parent itself is tested first, so a search can return the object it started from.
eng::GameObject* Helper::FindChild(eng::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    if (parent->name == name) return parent;
    return parent->FindChild(name);
}

eng::GameObject* Helper::FindChildByName(eng::GameObject* parent, std::string_view name) {
    return FindChild(parent, name);
}

std::string Helper::CountdownText(std::string_view format, int remainingSeconds) {
    const std::string time = eng::FormatHMSUnpadded(
        remainingSeconds / 3600, remainingSeconds / 60 % 60, remainingSeconds % 60);
    std::string out;
    // Replaces every "{0}" and copies all other characters. For 3725 seconds the parts are 1, 2
    // and 5. The inserted time is not scanned again.
    for (size_t i = 0; i < format.size();) {
        if (format.substr(i, 3) == "{0}") {
            out += time;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

// Parameters are taken by value because the routine goes on running after its caller has returned.
eng::Routine Helper::RealtimeCountdown(eng::LocalDateTime countdownStartTime,
                                       float totalCountdownDurationInMinutes,
                                       std::string stringToConcat, TextSetter countdownUi,
                                       std::function<void()> onCountdownEnd) {
    // Whole minutes only; an infinite or absurd duration counts as none.
    const double minutes = std::isfinite(totalCountdownDurationInMinutes) &&
                                   std::fabs(totalCountdownDurationInMinutes) < 1e9
                               ? std::trunc(totalCountdownDurationInMinutes)
                               : 0.0;
    // Elapsed time comes from the device clock, so time spent with the game closed counts as well.
    // A start in the future makes this negative and lengthens the countdown.
    const int64_t elapsed = SecondsSinceMinimum(eng::Engine::Current().clock().Now()) -
                            SecondsSinceMinimum(countdownStartTime);
    // For 10.9 minutes begun 4 minutes ago this is 600 - 240 = 360. From here the loop counts its
    // own waits and does not read the clock again.
    int64_t remaining = static_cast<int64_t>(minutes) * 60 - elapsed;  // seconds
    for (;;) {
        // An already expired countdown calls the end action at once and writes no text. Otherwise
        // the action comes one wait after the text for 0 seconds.
        if (remaining <= 0) {
            if (onCountdownEnd) onCountdownEnd();
            co_return;
        }
        --remaining;
        if (countdownUi) countdownUi(CountdownText(stringToConcat, static_cast<int>(remaining)));
        co_await eng::WaitForSecondsRealtime{1.0f};
    }
}

eng::RoutineHandle Helper::StartRealtimeCountdown(eng::Component* instance,
                                                  eng::LocalDateTime countdownStartTime,
                                                  float totalCountdownDurationInMinutes,
                                                  std::string stringToConcat,
                                                  TextSetter countdownUi,
                                                  std::function<void()> onCountdownEnd) {
    // Without a component to run on, the result is an empty handle and the end action is never
    // called.
    if (!instance) return {};
    return instance->StartCoroutine(
        "RealtimeCountdown", RealtimeCountdown(countdownStartTime, totalCountdownDurationInMinutes,
                                               std::move(stringToConcat), std::move(countdownUi),
                                               std::move(onCountdownEnd)));
}

eng::RoutineHandle Helper::StartRealtimeCountdown(eng::Component* instance,
                                                  eng::LocalDateTime countdownStartTime,
                                                  float totalCountdownDurationInMinutes,
                                                  std::string stringToConcat,
                                                  eng::Text* countdownUi,
                                                  std::function<void()> onCountdownEnd) {
    // The routine can outlast the label, so the setter holds a Ref and tests it before each write.
    eng::Ref<eng::Text> label = countdownUi;
    return StartRealtimeCountdown(
        instance, countdownStartTime, totalCountdownDurationInMinutes, std::move(stringToConcat),
        [label](const std::string& s) {
            if (label) label->text = s;
        },
        std::move(onCountdownEnd));
}

namespace {

// The fades of each message text still running, so a new message can stop the old one's
// fade-out from hiding it early.
struct MessageFades {
    // A Ref, so that FadesOf can notice when the label is gone and drop the entry.
    eng::Ref<eng::Text> label;
    std::vector<eng::TweenPtr> tweens;
};
std::vector<MessageFades>& RunningMessages() {
    // One list serves all callers and is created on first use.
    static std::vector<MessageFades> running;
    return running;
}

// Finds or creates the entry for a label. The returned reference holds only until the next call,
// since erasing or adding entries can move the others; that is why ShowMessage looks the entry up
// again each time.
MessageFades& FadesOf(eng::Text* label) {
    auto& running = RunningMessages();
    // Clears out entries of destroyed labels, which would otherwise pile up over the run.
    std::erase_if(running, [](const MessageFades& m) { return !m.label; });
    for (auto& m : running)
        if (m.label.get() == label) return m;
    running.push_back({label, {}});
    return running.back();
}

}  // namespace

void Helper::ShowMessage(eng::Text* messageUi, std::string msg, eng::Color textClr,
                         float stayDuration) {
    if (!messageUi) return;
    // Earlier fades are stopped before the text and colour change, so they cannot keep altering
    // the alpha of the new message.
    for (auto& t : FadesOf(messageUi).tweens) t->Kill();
    FadesOf(messageUi).tweens.clear();
    messageUi->text = std::move(msg);
    messageUi->gameObject().SetActive(true);
    // The caller's alpha is ignored: the text starts invisible and always fades in to full
    // opacity.
    textClr.a = 0;
    messageUi->color = textClr;
    eng::Ref<eng::Text> label = messageUi;
    auto in = eng::tweens::Fade(*messageUi, 1.0f, 0.3f);
    FadesOf(messageUi).tweens.push_back(in);
    // The fade-out is created only once the fade-in completes. With a stay of 2 seconds the
    // message takes 0.3 + 2 + 0.3 = 2.6 seconds before its object is hidden.
    in->OnComplete([label, stayDuration] {
        // The label may have been destroyed during the fade, so each callback tests its own Ref
        // first.
        if (!label) return;
        auto out = eng::tweens::Fade(*label, 0.0f, 0.3f);
        out->SetDelay(stayDuration).OnComplete([label] {
            if (label) label->gameObject().SetActive(false);
        });
        FadesOf(label.get()).tweens.push_back(out);
    });
}

// The flag is set before saving, so it is part of the progress written by this call.
void Helper::RemoveAds() {
    if (!SaveData::Instance) return;
    SaveData::Instance->RemoveAds = true;
    KZT_SaveLoad::SaveProgress();
}

void Helper::UnlockEverything() {
    if (!SaveData::Instance) return;
    SaveData& record = *SaveData::Instance;
    // Both level counters are overwritten with the totals, 100 and 50, whatever the player had
    // reached.
    record.Level = GameManager::totalCareerLevelsCount;
    record.GtStuntsModeLevel = GameManager::totalGtStuntLevelsCount;
    record.RemoveAds = true;
    KZT_SaveLoad::SaveProgress();
    // Written by the next save (the calendar saves right after).
    for (auto& p : record.players) p.Locked = false;
}

void Helper::UnlockAllPlayers() {
    if (!SaveData::Instance) return;
    // Unlike in UnlockEverything, the locks are opened before the save, so this call writes them
    // itself.
    for (auto& p : SaveData::Instance->players) p.Locked = false;
    KZT_SaveLoad::SaveProgress();
}
