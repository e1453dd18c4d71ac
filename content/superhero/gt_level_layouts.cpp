#include "content/superhero/gt_level_layouts.h"

#include <variant>

#include "content/levels/track_geometry.h"

namespace superhero {
namespace {

using levels::PieceDesc;

// Lays the pieces end to end from `start`, each entering where the last one leaves.
void Chain(std::vector<PieceDesc>& pieces, eng::Vector3 start) {
    levels::TrackPose at{start, 0, 0};
    for (PieceDesc& piece : pieces) {
        std::visit(
            [&](auto& p) {
                p.position = at.position;
                p.yaw = at.yaw;
            },
            piece);
        at = levels::PieceEnd(piece);
    }
}

levels::StraightDesc Straight(float length) {
    auto s = levels::DefaultStraight();
    s.length = length;
    s.width = 10;
    return s;
}

levels::RampDesc Ramp(float length, float rise) {
    auto r = levels::DefaultRamp();
    r.length = length;
    r.rise = rise;
    r.width = 10;
    return r;
}

levels::KickerDesc Kicker(float angle) {
    auto k = levels::DefaultKicker();
    k.angle = angle;
    k.width = 10;
    return k;
}

levels::GapDesc Gap(float length, float drop) {
    auto g = levels::DefaultGap();
    g.length = length;
    g.drop = drop;
    return g;
}

levels::LoopDesc Loop(float radius) {
    auto l = levels::DefaultLoop();
    l.radius = radius;
    return l;
}

// A course: a run-up from the parked vehicle, the stunt pieces, then a long straight whose
// finish line lies 40 m in, with road enough to stop behind it.
SegmentLayout Segment(VehicleType type, int lane, std::vector<PieceDesc> stunts) {
    SegmentLayout s;
    s.vehicleType = type;
    const float x = kLaneSpacing * static_cast<float>(lane);
    std::vector<PieceDesc> pieces;
    pieces.push_back(Straight(40));
    for (auto& p : stunts) pieces.push_back(std::move(p));
    pieces.push_back(Straight(140));
    Chain(pieces, {x, 0, 0});
    const levels::TrackPose landing = levels::PieceStart(pieces.back());
    const levels::TrackPose end = levels::PieceEnd(pieces.back());
    s.landingZ = landing.position.z;
    s.surfaceY = landing.position.y;
    s.heroAt = {x, 0, -24};
    s.vehicleAt = {x, 0.8f, 8};
    s.markerAt = {x - 4.5f, 0, 8};
    s.endOfRoad = {end.position.x, end.position.y + 3, end.position.z - 4};

    levels::LevelFile& f = s.course;
    f = levels::DefaultLevelFile();
    f.path = "GT_Level/lane " + std::to_string(lane);
    f.name = "Super hero course";
    f.playable = true;
    f.record.playerSpawnPoint = {s.vehicleAt, 0};
    levels::ObjectiveDesc finish;
    finish.Instruction = "Reach the finish";
    finish.FinishPoint = levels::VolumeDesc{
        {landing.position.x, landing.position.y + 2.5f, landing.position.z + 40}, 0, {12, 5, 3}};
    f.record.Objectives = {finish};
    f.geometry.pieces = std::move(pieces);
    return s;
}

// Every layout mixes cars and motorbikes. The bikes' courses keep to ramps, kickers and short
// gaps (no loops: a bike does not hold on upside down), with a longer run-up for their gentler
// pull.
std::vector<SegmentLayout> MakeLayout(int n) {
    using V = VehicleType;
    switch (n) {
        case 0:
            return {Segment(V::Car, 0, {Ramp(30, 4), Straight(20), Kicker(16), Gap(18, 2)}),
                    Segment(V::Bike, 1, {Straight(40), Kicker(12), Gap(10, 1), Straight(20)})};
        case 1:
            return {Segment(V::Bike, 0, {Straight(40), Ramp(30, 3), Straight(30)}),
                    Segment(V::Car, 1, {Ramp(30, 5), Straight(20), Kicker(18), Gap(20, 3)})};
        case 2:
            return {Segment(V::Car, 0, {Straight(40), Loop(8), Straight(20)}),
                    Segment(V::Bike, 1, {Straight(40), Kicker(12), Gap(12, 1), Straight(20)}),
                    Segment(V::Car, 2, {Ramp(30, 5), Kicker(16), Gap(20, 3)})};
        default:
            return {Segment(V::Bike, 0,
                            {Straight(40), Ramp(30, 4), Straight(20), Kicker(12), Gap(10, 1)}),
                    Segment(V::Car, 1, {Straight(40), Loop(8), Straight(20)}),
                    Segment(V::Bike, 2, {Straight(40), Kicker(14), Gap(12, 1), Straight(20)})};
    }
}

}  // namespace

const std::vector<SegmentLayout>& Layout(int layout) {
    static const std::vector<SegmentLayout> layouts[kLayoutCount] = {MakeLayout(0), MakeLayout(1),
                                                                     MakeLayout(2), MakeLayout(3)};
    if (layout < 0) layout = 0;
    if (layout >= kLayoutCount) layout = kLayoutCount - 1;
    return layouts[layout];
}

}  // namespace superhero
