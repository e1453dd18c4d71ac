#pragma once
// The step tutorial: one message at a time; the level's triggers or buttons advance it with
// ShowInstruction(n), and the next message comes 3 s later. Finishing the last message
// counts as an objective.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/time/routine.h"

class GameTutorial : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> Instruction;  // message objects
    eng::Ref<eng::GameObject> MsgPanel;
    bool nextMsg = false;
    int x = 0;  // number of the message expected next

    static constexpr float kNextMessageDelay = 3;  // seconds of game time

    void Start() override;
    void ShowInstruction(int count);

private:
    eng::Routine NextMessage(int count);
};
