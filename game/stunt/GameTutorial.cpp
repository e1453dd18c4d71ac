/*
 * Steps through the messages, where message n is Instruction[n - 1]. ShowInstruction hides the
 * current one and starts NextMessage, which shows the following one after a delay or reports the
 * task complete.
 */
#include "game/stunt/GameTutorial.h"

#include "engine/engine.h"
#include "game/core/GameManager.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void GameTutorial::Start() {
    Show(MsgPanel, true);
    if (!Instruction.empty()) Show(Instruction[0], true);
    nextMsg = true;
    x += 1;
}

void GameTutorial::ShowInstruction(int count) {
    // Repeated, early or out-of-order calls are dropped; nextMsg stays false during the delay.
    if (!nextMsg || x != count || count < 1) return;
    x = count + 1;
    // The delay runs on game time and would never end on a stopped clock.
    engine().clock().SetTimeScale(1);
    Show(MsgPanel, false);
    if (static_cast<size_t>(count - 1) < Instruction.size())
        Show(Instruction[static_cast<size_t>(count - 1)], false);
    nextMsg = false;
    StartCoroutine(NextMessage(count));
}

eng::Routine GameTutorial::NextMessage(int count) {
    co_await eng::WaitForSeconds{kNextMessageDelay};
    // With three messages, finishing number 3 ends the tutorial.
    if (static_cast<size_t>(count) >= Instruction.size()) {
        GameManager::Instance().TaskComplete();
        co_return;
    }
    Show(MsgPanel, true);
    Show(Instruction[static_cast<size_t>(count)], true);
    nextMsg = true;
}
