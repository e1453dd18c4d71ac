#include "content/kits/ridden_bike.h"

#include "engine/anim/animation_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/superhero/BikeAnimation2.h"

namespace kits {

RiddenBike MountRider(eng::World& w, eng::Motorbike& bike, const eng::FigureDesc& look) {
    RiddenBike out;
    out.bike = &bike;
    eng::Transform* mount = bike.riderMount();
    if (!mount) return out;
    eng::FigureDesc d = look;
    d.layer = bike.gameObject().layer();
    eng::Figure* rider = eng::MakeFigure(w, d, mount);
    rider->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    rider->animation()->defaultState = "ride";
    rider->animation()->Play("ride");
    out.rider = rider;
    auto* anim = bike.gameObject().GetComponent<BikeAnimation2>();
    if (!anim) anim = bike.gameObject().AddComponent<BikeAnimation2>();
    auto obj = [](eng::Transform* t) {
        return eng::Ref<eng::GameObject>(t ? &t->gameObject() : nullptr);
    };
    anim->IKPoints.leftHand = obj(bike.grip(true));
    anim->IKPoints.rightHand = obj(bike.grip(false));
    anim->IKPoints.leftFoot = obj(bike.footPeg(true));
    anim->IKPoints.rightFoot = obj(bike.footPeg(false));
    anim->myBike = eng::Ref<eng::GameObject>(&bike.gameObject());
    anim->player = eng::Ref<eng::GameObject>(&rider->gameObject());
    anim->eventPoint = obj(bike.eventPoint());
    if (!anim->crashSound) {
        auto* sound = bike.gameObject().AddComponent<eng::AudioSource>();
        sound->clip = eng::clips::Impact();
        anim->crashSound = sound;
    }
    anim->Awake();  // the rider is new: take its riding pose and rig again
    out.animation = anim;
    return out;
}

RiddenBike MakeRiddenBike(eng::World& w, const eng::MotorbikeDesc& bikeDesc,
                          const eng::FigureDesc& rider, const eng::Vector3& position,
                          const eng::Quaternion& rotation) {
    eng::Motorbike* bike = eng::MakeMotorbike(w, bikeDesc, position, rotation);
    return MountRider(w, *bike, rider);
}

}  // namespace kits
