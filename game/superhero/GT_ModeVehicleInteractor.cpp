/*
 * Turns contacts with the course's volumes into camera switches, rotation locks and a single end
 * signal for the mode handler. The first activation records the parking pose. Two tags lead to
 * EndSegment, which sets a latch and starts a fade; the fade's callback then drops the endpoint
 * camera and calls the handler's Crashed. CheckotherCam tells ResetVehicle that a volume has
 * touched the extra cameras.
 */
#include "game/superhero/GT_ModeVehicleInteractor.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/services/ScreenFader.h"
#include "game/superhero/GT_ModeHandler.h"

void GT_ModeVehicleInteractor::OnEnable() {
    // Later re-enables stop here, so the recorded pose stays that of the first activation and
    // Instance is not taken back from a newer vehicle.
    if (activated_) return;
    activated_ = true;
    rig = gameObject().GetComponent<eng::Rigidbody>();
    Instance = this;
    StartPosition = transform().position();
    StartRotation = transform().rotation();
    if (rig) rig->SetConstraints(eng::kConstraintsNone);
    // Parked vehicles stand world-aligned: the layouts park every one facing +Z, so this
    // keeps the pose the scene gave it.
    Upright();
}

void GT_ModeVehicleInteractor::Upright() {
    transform().SetRotation(eng::Quaternion::identity());
}

void GT_ModeVehicleInteractor::Update() {
    const eng::Vector3 at = transform().position();
    for (auto* cam : {EndpointCamera.get(), SecondCamera.get()})
        if (cam) cam->transform().LookAt(at);
}

// Clears motion and the extra cameras only; the stored start pose is not applied here.
void GT_ModeVehicleInteractor::ResetVehicle() {
    if (rig) {
        rig->SetVelocity({});
        rig->SetAngularVelocity({});
    }
    if (CheckotherCam) {
        CheckotherCam = false;
        if (EndpointCamera) EndpointCamera->SetActive(false);
        if (SecondCamera) SecondCamera->SetActive(false);
    }
}

void GT_ModeVehicleInteractor::OnTriggerEnter(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "EndOfRoad") {
        EndSegment();
    } else if (tag == "ChangeCamera") {
        CheckotherCam = true;
        eng::Transform& volume = other.transform();
        // The volume's first child replaces the endpoint camera, so Update aims that one from now
        // on. A null EndpointCamera blocks the swap, which leaves these volumes without effect
        // once EndOfSegment has cleared it.
        if (EndpointCamera && volume.childCount() > 0) {
            EndpointCamera = &volume.GetChild(0).gameObject();
            EndpointCamera->SetActive(true);
        }
    } else if (tag == "SecondCam") {
        CheckotherCam = true;
        if (EndpointCamera) EndpointCamera->SetActive(false);
        if (auto* side = world().FindWithTag("SideCam")) SecondCamera = side;
        if (SecondCamera)
            if (auto* cam = SecondCamera->GetComponent<eng::Camera>()) cam->SetEnabled(true);
        Upright();
    } else if (tag == "LastCam") {
        if (SecondCamera)
            if (auto* cam = SecondCamera->GetComponent<eng::Camera>()) cam->SetEnabled(false);
        Upright();
        // Keeps physics from turning the vehicle out of the pose just set, until an Endpoint
        // volume lifts the lock.
        if (rig) rig->SetConstraints(eng::kFreezeRotation);
    } else if (tag == "Endpoint") {
        if (rig) rig->SetConstraints(eng::kConstraintsNone);
        Upright();
    } else if (tag == "Finish") {
        if (isFinished) return;
        isFinished = true;
        StartCoroutine(FinishStep());
    }
}

eng::Routine GT_ModeVehicleInteractor::FinishStep() {
    co_await eng::WaitForSeconds{kFinishDelay};
    EndSegment();
}

void GT_ModeVehicleInteractor::EndSegment() {
    // Without a fader the segment does not end (nothing would hide the hand-over).
    if (segmentEnded_ || !ScreenFader::Instance) return;
    // Set before the fade starts, so a second call during the fade returns early.
    segmentEnded_ = true;
    eng::Ref<GT_ModeVehicleInteractor> self(this);
    ScreenFader::Instance->FadeInOut(1, 0.25f,
                                     [self] {
                                         // The handle is tested because the vehicle may be gone
                                         // when the fade calls back.
                                         if (self) self->EndOfSegment();
                                     },
                                     {});
}

void GT_ModeVehicleInteractor::EndOfSegment() {
    if (EndpointCamera) {
        EndpointCamera->SetActive(false);
        EndpointCamera = nullptr;
    }
    if (GT_ModeHandler::Instance) GT_ModeHandler::Instance->Crashed();
}
