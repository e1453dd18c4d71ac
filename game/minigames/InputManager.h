#pragma once
// The lane runner's left and right requests, from the on-screen "LEFT" and "RIGHT" buttons and,
// on a desktop, the arrow keys (A and D too): a press gives one request, a held button repeats
// it every nextInputCheckDelay seconds.

#include "engine/core/component.h"
#include "engine/core/handle.h"

class InputManager : public eng::Component {
public:
    static inline eng::Ref<InputManager> Instance;  // the first created

    bool keyboardControls = true;      // the arrow keys count as well as the buttons
    bool left = false, right = false;  // this frame's requests
    float nextInputCheckDelay = 0.2f;  // seconds between repeats of a held button
    float inputCheckDelay = 0.2f;      // seconds to the next repeat

    void Awake() override;
    void Update() override;

private:
    bool Direction(bool pressed, bool released, bool held);
};
