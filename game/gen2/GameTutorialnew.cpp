/*
 * Runs a tutorial as a chain of panels and, separately, turns on the cutscene child matching the
 * current vehicle. ShowInstruction dismisses a panel, then NextMessage waits three seconds and
 * shows the next one or reports the task complete. nextMsg is false during that wait, which blocks
 * further dismissals.
 */
#include "game/gen2/GameTutorialnew.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "game/gen2/GameManagernew.h"

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void GameTutorialnew::Start() {
    SetActive(MsgPanel, true);
    if (!Instruction.empty()) SetActive(Instruction[0], true);
    nextMsg = true;
    x += 1;
}

void GameTutorialnew::ShowInstruction(int count) {
    // A repeated or out-of-turn number is ignored, because x moves on with each accepted one.
    if (!nextMsg || count != x) return;
    x = count + 1;
    engine().clock().SetTimeScale(1);
    SetActive(MsgPanel, false);
    if (count >= 1 && static_cast<size_t>(count) <= Instruction.size())
        SetActive(Instruction[static_cast<size_t>(count - 1)], false);
    nextMsg = false;
    StartCoroutine("NextMessage", NextMessage(count));
}

eng::Routine GameTutorialnew::NextMessage(int count) {
    co_await eng::WaitForSeconds{3};
    // The number is 1-based: with three panels, dismissing 1 brings up index 1, and dismissing 3
    // ends the tutorial.
    if (count == static_cast<int>(Instruction.size())) {
        GameManagernew::Instance().TaskComplete();
        co_return;
    }
    SetActive(MsgPanel, true);
    if (static_cast<size_t>(count) < Instruction.size())
        SetActive(Instruction[static_cast<size_t>(count)], true);
    nextMsg = true;
}

void EndCutsceneCarEnabler::OnEnable() {
    const int i = GameManagernew::Instance().CurrentPlayer;
    if (i >= 0 && i < transform().childCount())
        transform().GetChild(i).gameObject().SetActive(true);
}
