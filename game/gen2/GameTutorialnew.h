#pragma once
// The level-1 tutorial of the second-generation levels: its messages one at a time, each
// answered by ShowInstruction(n) (bound to the control it teaches); 3 s after the last one
// the tutorial counts as done (GameManagernew::TaskComplete).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

class GameTutorialnew : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> Instruction;  // the messages, in order
    eng::Ref<eng::GameObject> MsgPanel;
    bool nextMsg = false;
    int x = 0;  // the message number expected next, 1-based

    void Start() override;
    // Message `count` was answered: ignored unless it is the one shown.
    void ShowInstruction(int count);

private:
    eng::Routine NextMessage(int count);
};

// Shows the chosen vehicle in the end cut-scene: its object's children are the vehicle
// models, in vehicle order.
class EndCutsceneCarEnabler : public eng::Component {
public:
    void OnEnable() override;
};
