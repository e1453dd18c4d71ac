#pragma once
// The super-hero segment's vehicle: remembers where it was parked (the reset button puts it
// back there), reacts to the course's trigger volumes by their tags ("EndOfRoad", "Finish",
// "ChangeCamera", "SecondCam", "LastCam", "Endpoint"), points the extra cameras at itself,
// and ends its segment behind the screen fader.
//
// A segment ends once: the end-of-road volume and the finish line's delayed step both lead to
// the same end, and whichever comes second finds it already taken.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/time/routine.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

class GT_ModeVehicleInteractor : public eng::Component {
public:
    eng::Vector3 StartPosition;
    eng::Quaternion StartRotation;
    eng::Ref<eng::GameObject> EndpointCamera, SecondCamera;
    static inline eng::Ref<GT_ModeVehicleInteractor> Instance;  // the last vehicle activated
    bool isFinished = false;
    bool CheckotherCam = false;
    eng::Ref<eng::Rigidbody> rig;

    static constexpr float kFinishDelay = 2.5f;  // seconds of game time after the line

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void ResetVehicle();

    // The segment's end was asked for (a fade to the next segment is under way or done).
    bool segmentEnded() const { return segmentEnded_; }

private:
    eng::Routine FinishStep();
    void EndSegment();    // covers the screen, then the end-of-segment step
    void EndOfSegment();  // runs while the screen is covered
    void Upright();
    bool activated_ = false;
    bool segmentEnded_ = false;
};
