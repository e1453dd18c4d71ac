#pragma once
// The side of a vehicle an obstacle hit (lane runner).

enum class CollisionDirection {
    NONE = 0,
    LEFT = 1,
    RIGHT = 2,
    FRONT = 3,
    BACK = 4,
    TOP = 5,
    BOTTOM = 6,
};
