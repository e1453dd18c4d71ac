/*
 * Supplies the starting values for level pieces and placed things. Functions that return `{}` take
 * their values from the member initialisers in the header, so changing one there changes the
 * default here. The others start from those initialisers and override a few members. Each call
 * returns a fresh value, so a caller can alter its copy without affecting later ones.
 */
#include "content/levels/level_pieces.h"

#include <type_traits>

namespace levels {

StraightDesc DefaultStraight() {
    return {};
}
CurveDesc DefaultCurve() {
    return {};
}
RampDesc DefaultRamp() {
    return {};
}
KickerDesc DefaultKicker() {
    return {};
}
GapDesc DefaultGap() {
    return {};
}
LoopDesc DefaultLoop() {
    return {};
}
QuarterPipeDesc DefaultQuarterPipe() {
    return {};
}
NarrowBridgeDesc DefaultNarrowBridge() {
    return {};
}
PathKeyDesc DefaultPathKey() {
    return {};
}

MovingPlatformDesc DefaultMovingPlatform() {
    MovingPlatformDesc d;
    // Offsets are in the piece's own frame: 30 m forward in 6 s averages 5 m/s whatever the yaw.
    d.path = {{0, {0, 0, 0}}, {6, {0, 0, 30}}};
    return d;
}

const char* PieceKindName(const PieceDesc& piece) {
    return std::visit(
        [](const auto& p) -> const char* {
            using T = std::decay_t<decltype(p)>;
            // `p` is a const reference, so T must be decayed for these comparisons to match. The
            // last branch catches every remaining type: a new variant alternative without its own
            // branch would compile and be named "movingPlatform".
            if constexpr (std::is_same_v<T, StraightDesc>)
                return "straight";
            else if constexpr (std::is_same_v<T, CurveDesc>)
                return "curve";
            else if constexpr (std::is_same_v<T, RampDesc>)
                return "ramp";
            else if constexpr (std::is_same_v<T, KickerDesc>)
                return "kicker";
            else if constexpr (std::is_same_v<T, GapDesc>)
                return "gap";
            else if constexpr (std::is_same_v<T, LoopDesc>)
                return "loop";
            else if constexpr (std::is_same_v<T, QuarterPipeDesc>)
                return "quarterPipe";
            else if constexpr (std::is_same_v<T, NarrowBridgeDesc>)
                return "narrowBridge";
            else
                return "movingPlatform";
        },
        piece);
}

VolumeDesc DefaultVolume() {
    return {};
}
PoseDesc DefaultPose() {
    return {};
}

CheckpointDesc DefaultCheckpoint() {
    CheckpointDesc d;
    d.volume.size = {10, 5, 2};
    return d;
}

FailZoneDesc DefaultFailZone() {
    FailZoneDesc d;
    // Position is the centre, so the box reaches 200 m to each side but only 2 m up and down.
    d.volume.size = {400, 4, 400};
    return d;
}

PickupDesc DefaultPickup(PickupType type) {
    PickupDesc d;
    d.pickupType = type;
    // The value's unit depends on the type, so 25 here means nitro units while 5 means coins.
    switch (type) {
        case PickupType::Star:
            d.pickupValue = 1;
            break;
        case PickupType::Nitro:
            d.pickupValue = 25;
            break;
        case PickupType::Coin:
            d.pickupValue = 5;
            break;
    }
    return d;
}

NitroPadDesc DefaultNitroPad() {
    NitroPadDesc d;
    d.volume.size = {6, 1, 4};
    return d;
}

CameraMarkerDesc DefaultCameraMarker() {
    // Relative to the pivot: 4 m right, 1.5 m up, 3 m behind.
    return {{4, 1.5f, -3}, {10, -40, 0}};
}

SlowMotionZoneDesc DefaultSlowMotionZone() {
    SlowMotionZoneDesc d;
    d.volume.size = {10, 8, 4};
    d.cameraPositionsToReach = {DefaultCameraMarker()};
    return d;
}

PropDesc DefaultProp() {
    return {};
}

GravityPropDesc DefaultGravityProp() {
    GravityPropDesc d;
    d.volume.size = {10, 5, 2};
    return d;
}

ParkedTruckDesc DefaultParkedTruck() {
    return {};
}

ConfettiFinishDesc DefaultConfettiFinish() {
    ConfettiFinishDesc d;
    d.volume.size = {10, 6, 2};
    return d;
}

ItemDesc DefaultItem() {
    return {};
}

TruckTargetDesc DefaultTruckTarget() {
    // `pointer` stays 0, so each further target needs its own index set.
    TruckTargetDesc d;
    d.volume.size = {8, 5, 4};
    return d;
}

MonsterTruckDesc DefaultMonsterTruck() {
    return {};
}

}  // namespace levels
