#pragma once
// The open world's ground: a height field over the whole map with hills, a lake basin with a
// beach, a ring of high ground at the edge that keeps drivers in, and flat bands where roads,
// the runway and the vehicle yards lie. Built as a grid of chunks, each one static triangle
// mesh collider and a few drawn meshes (one per ground colour) with coarser stand-ins for the
// distance.

#include <vector>

#include "engine/core/math.h"

namespace eng {
class World;
}

namespace openworld {

struct MapHill {
    eng::Vector2 centre;  // x, z
    float radius = 100;   // metres to its foot
    float height = 20;    // metres above the plain at the top
    float plateau = 0;    // metres of flat top (a landing pad)
};

// A band of flat ground along a segment (a road, the runway) or round a point (a yard): flat
// within `halfWidth`, back to the hills' height `blend` metres further out.
struct MapFlat {
    eng::Vector2 a, b;
    float halfWidth = 5;
    float blend = 50;
};

class MapTerrain {
public:
    float size = 2000;   // metres across, centred on the origin
    float cell = 25;     // metres per grid cell
    int chunkCells = 8;  // cells per chunk side
    eng::Vector2 lakeCentre;
    eng::Vector2 lakeHalf{200, 150};  // half extents of the lake's rounded rectangle
    float lakeCorner = 80;            // corner radius
    float lakeBed = -7;               // metres: the bed's height
    float beach = 25;                 // metres from the shore line to the full depth
    float rimStart = 870;             // metres from the centre (per axis) where the edge rises
    float rimHeight = 140;
    std::vector<MapHill> hills;
    std::vector<MapHill> islands;  // rising from the lake's bed (height above the bed)
    std::vector<MapFlat> flats;

    // Height of the ground at (x, z), metres.
    float Height(float x, float z) const;
    // Metres inside the lake's shore line (negative outside).
    float LakeInside(float x, float z) const;
    // Metres to the nearest flat band's centre line, less its half width (negative inside).
    float FlatDistance(float x, float z) const;
    eng::Vector3 Normal(float x, float z) const;
    eng::Vector3 At(float x, float z) const { return {x, Height(x, z), z}; }

    struct Figures {
        int chunks = 0;
        int drawnTriangles = 0;  // at full detail
        int colliderTriangles = 0;
    };
    // Builds the chunks into the world, under one object named "Terrain".
    Figures Build(eng::World& w) const;
};

}  // namespace openworld
