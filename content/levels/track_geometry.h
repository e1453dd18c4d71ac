#pragma once
// Where track pieces begin and end and where their driving surface lies: what the level
// checks use to see that the pieces chain, and what the geometry builder lays out.

#include <optional>
#include <vector>

#include "content/levels/level_pieces.h"

namespace levels {

// A point on the track centre line and the direction a car drives there.
struct TrackPose {
    eng::Vector3 position;
    float yaw = 0;    // degrees
    float pitch = 0;  // degrees above the horizontal: the launch angle at a take-off lip
};

TrackPose PieceStart(const PieceDesc& piece);
TrackPose PieceEnd(const PieceDesc& piece);

// Metres driven (or flown, over a gap) along the piece's centre line.
float PieceLength(const PieceDesc& piece);

// Height of the piece's driving surface under the world point (x, z), if the point lies over
// the piece's deck or within `margin` metres of its edges. Gaps and loops have none; a moving
// platform counts at its start and at the end of its path.
std::optional<float> SurfaceHeightAt(const PieceDesc& piece, float x, float z, float margin = 0);

// The lowest take-off speed (m/s, no drag) that carries a car leaving a lip at `pitch` degrees
// across `length` metres to a landing `drop` metres lower; none if no speed reaches it.
std::optional<float> TakeoffSpeedFor(float pitch, float length, float drop);

// Road width of a piece, metres (a gap has none).
float PieceWidth(const PieceDesc& piece);

// Points on the piece's centre line about `step` metres apart, entry and exit included. A gap
// and a loop give none: the car is in the air or on the loop's own path there.
std::vector<eng::Vector3> CentreLine(const PieceDesc& piece, float step);

// How far (metres, horizontal) a car leaving a lip at `pitch` degrees and `speed` m/s flies
// before it comes down `drop` metres below the lip.
float FlightDistance(float pitch, float speed, float drop);

// The world point at `local` in the frame of a pose (x right, y up, z along the yaw).
eng::Vector3 FromLocal(const eng::Vector3& origin, float yaw, const eng::Vector3& local);

}  // namespace levels
