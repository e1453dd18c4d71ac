/*
 * Tests a loaded level's track, objectives, clock and placed objects without driving it, and
 * gathers the problems as text. CheckLevel makes a Checker for one call; Run takes the checks in a
 * fixed order, and they share the piece list and the growing problem list. The order of the pieces
 * matters: the chain, gap and loop checks look at a piece's neighbours in the list. Spawns, goals
 * and pads go through OnTrack, which asks FootingAt for their deck and then tests their height
 * above it.
 */
#include "content/levels/level_checks.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "content/levels/track_geometry.h"

namespace levels {

namespace {

// Rounds to one decimal, so a value just past a limit can print as the limit: a 0.54 m break in
// the chain, over the 0.5 m tolerance, reads "0.5".
std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Indexed(const char* name, size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// Index of the first piece whose surface lies under `p` within `margin`, and its height.
struct Footing {
    int piece = -1;
    float height = 0;
};

// Keeps the piece with the smallest vertical gap to `p`. The gap is absolute, so a deck above the
// point can win too: at y 5, with decks at 0 and 6, the one at 6 is taken. On a tie the earlier
// piece stays. With no surface there, `piece` is -1.
Footing FootingAt(const std::vector<PieceDesc>& pieces, const eng::Vector3& p, float margin) {
    Footing best;
    float bestGap = 1e9f;
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto h = SurfaceHeightAt(pieces[i], p.x, p.z, margin);
        // Where decks overlap (a loop's exit over its entry), take the one nearest below.
        if (h && std::fabs(p.y - *h) < bestGap) {
            bestGap = std::fabs(p.y - *h);
            best = {static_cast<int>(i), *h};
        }
    }
    return best;
}

class Checker {
public:
    explicit Checker(const LevelFile& f) : f_(f), pieces_(f.geometry.pieces) {}

    // The checks append to problems_, so their order here is the order of the report. An
    // unplayable level returns before any check reads its contents. Load warnings are passed on
    // unchanged and count as problems.
    std::vector<std::string> Run() {
        if (!f_.playable) return {f_.error};
        for (const std::string& w : f_.warnings) problems_.push_back(w);
        CheckChain();
        CheckSpawn();
        CheckObjectives();
        CheckClockAndRewards();
        CheckPlacedPieces();
        CheckMonsterTruck();
        return problems_;
    }

private:
    void Report(const std::string& member, const std::string& what) {
        problems_.push_back(f_.path + ": " + member + ": " + what);
    }

    // `pos` must stand on the track between `low` and `high` metres above its surface.
    int OnTrack(const std::string& member, const eng::Vector3& pos, float margin, float low,
                float high, const char* what) {
        // Returns the piece's index, or -1 after reporting that no piece was found or that the
        // height is out of range. Both limits are inclusive, and a negative `low` accepts a
        // position below the surface.
        Footing at = FootingAt(pieces_, pos, margin);
        if (at.piece < 0) {
            Report(member, std::string(what) + " is not above any track piece");
            return -1;
        }
        float above = pos.y - at.height;
        if (above < low || above > high) {
            Report(member, std::string(what) + " is " + Fmt(above) +
                               " m above the track, expected " + Fmt(low) + " to " + Fmt(high));
            return -1;
        }
        return at.piece;
    }

    void CheckChain() {
        if (pieces_.empty()) {
            Report("pieces", "the level has no track");
            return;
        }
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const PieceDesc& p = pieces_[i];
            std::string member = Indexed("pieces", i);
            if (i > 0) {
                TrackPose prev = PieceEnd(pieces_[i - 1]);
                TrackPose start = PieceStart(p);
                float d = eng::Vector3::Distance(prev.position, start.position);
                if (d > kChainTolerance)
                    Report(member, "starts " + Fmt(d) + " m from where " +
                                       Indexed("pieces", i - 1) + " ends");
                // DeltaAngle takes the short way round: an exit at 359 degrees and an entry at 1
                // differ by 2, not 358.
                float turn = std::fabs(eng::DeltaAngle(prev.yaw, start.yaw));
                if (turn > kChainYawTolerance)
                    Report(member, "turns " + Fmt(turn) + " degrees from " +
                                       Indexed("pieces", i - 1) + "'s exit");
            }
            if (const auto* gap = std::get_if<GapDesc>(&p)) CheckGap(i, *gap);
            if (const auto* loop = std::get_if<LoopDesc>(&p)) CheckLoop(i, *loop);
            if (const auto* mp = std::get_if<MovingPlatformDesc>(&p)) {
                // The chain test uses the piece's own position, so a first offset other than zero
                // would put the deck away from the road. The empty test must come first, as
                // front() needs an element.
                if (mp->path.empty() || !(mp->path.front().offset == eng::Vector3{}))
                    Report(member + ".path", "the platform must start at the piece's position");
            }
        }
        // CheckGap returns quietly when no piece follows the gap, so that case is reported here.
        if (std::holds_alternative<GapDesc>(pieces_.back()))
            Report(Indexed("pieces", pieces_.size() - 1), "the track ends in the air");
        CheckCrossings();
    }

    // No deck may run through another one (neighbours meet by design and are skipped). Each
    // piece is reported once, with the first piece it runs into. The samples of every deck sit
    // in a grid of cells as wide as the widest deck, so a sample meets only the samples near
    // it: the check grows with the track's length, not with its square.
    void CheckCrossings() {
        constexpr float kStep = 2;         // metres between samples
        constexpr float kHeadroom = 4.5f;  // metres a car needs under a deck above it
        struct Sample {
            size_t piece;
            eng::Vector3 at;
        };
        std::vector<float> widths;
        // Grows to the widest deck. A cell narrower than the largest clearance tested below would
        // let the 3 by 3 search miss overlapping decks.
        float cell = 1;
        for (const PieceDesc& p : pieces_) {
            widths.push_back(PieceWidth(p));
            cell = std::max(cell, widths.back());
        }
        // floor keeps the cells even around zero: with 10 m cells, 3 falls in cell 0 and -3 in
        // cell -1, where a plain cast would put both in 0.
        auto cellOf = [cell](float v) { return static_cast<int64_t>(std::floor(v / cell)); };
        // Packs x into the upper 32 bits and z into the lower. Casting cz to 32 bits stops a
        // negative number's sign bits from spilling into x: cells 1 and -1 give 0x1FFFFFFFF.
        auto key = [](int64_t cx, int64_t cz) {
            return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint32_t>(cz);
        };
        std::vector<std::vector<eng::Vector3>> lines;
        std::unordered_map<uint64_t, std::vector<Sample>> grid;
        for (size_t i = 0; i < pieces_.size(); ++i) {
            lines.push_back(CentreLine(pieces_[i], kStep));
            for (const eng::Vector3& q : lines.back())
                grid[key(cellOf(q.x), cellOf(q.z))].push_back({i, q});
        }
        // Pieces 0 and 1 have no earlier piece that isn't a neighbour.
        for (size_t j = 2; j < pieces_.size(); ++j) {
            size_t first = j;  // the lowest-numbered deck that j runs into
            for (const eng::Vector3& q : lines[j]) {
                const int64_t cx = cellOf(q.x), cz = cellOf(q.z);
                // `clear` is the average of two widths, so no more than a cell. Samples closer
                // than that lie at most one cell apart on each axis, and nine cells are enough.
                for (int64_t dx = -1; dx <= 1; ++dx) {
                    for (int64_t dz = -1; dz <= 1; ++dz) {
                        auto it = grid.find(key(cx + dx, cz + dz));
                        if (it == grid.end()) continue;
                        for (const Sample& p : it->second) {
                            // The first test drops the piece itself, its predecessor and later
                            // pieces, so a pair is compared from its higher-numbered side alone.
                            // The second drops pieces that could not lower `first`.
                            if (p.piece + 1 >= j || p.piece >= first) continue;
                            const float clear = (widths[p.piece] + widths[j]) / 2;
                            if (std::hypot(p.at.x - q.x, p.at.z - q.z) < clear - 0.01f &&
                                std::fabs(p.at.y - q.y) < kHeadroom)
                                first = p.piece;
                        }
                    }
                }
            }
            if (first < j) Report(Indexed("pieces", j), "runs into " + Indexed("pieces", first));
        }
    }

    // Derives the take-off speed from the lip's pitch and the gap's length and drop, then tests it
    // against the limit and against the road behind the gap. A gap that opens the track or follows
    // another gap has no lip, so it is reported and left before the pitch is read.
    void CheckGap(size_t i, const GapDesc& gap) {
        std::string member = Indexed("pieces", i);
        if (i == 0) {
            Report(member, "a gap cannot open the track");
            return;
        }
        if (std::holds_alternative<GapDesc>(pieces_[i - 1])) {
            Report(member, "a gap must follow a take-off");
            return;
        }
        float pitch = PieceEnd(pieces_[i - 1]).pitch;
        auto v = TakeoffSpeedFor(pitch, gap.length, gap.drop);
        if (!v)
            Report(member, "the landing is out of reach from a " + Fmt(pitch) + " degree lip");
        else if (*v > kMaxTakeoffSpeed)
            Report(member, "needs a take-off speed of " + Fmt(*v) + " m/s, more than " +
                               Fmt(kMaxTakeoffSpeed));
        // Without a speed there is nothing to add the margin to. A speed over the limit still goes
        // on to the landing check.
        if (!v || i + 1 >= pieces_.size()) return;
        // A driver who comes in a little fast must still land on the track.
        float landing = 0;
        for (size_t k = i + 1; k < pieces_.size(); ++k) {
            if (std::holds_alternative<GapDesc>(pieces_[k])) break;
            landing += PieceLength(pieces_[k]);
        }
        // The gap's length comes off the flight before it is compared with the landing. With a 20
        // m gap and a 45 m flight at the faster speed, the car comes down 25 m past the gap: 30 m
        // of landing passes, 24 m is reported.
        float flight = FlightDistance(pitch, *v + kTakeoffSpeedMargin, gap.drop);
        if (flight - gap.length > landing)
            Report(Indexed("pieces", i + 1), "the landing runs " + Fmt(landing) + " m; " +
                                                 Fmt(kTakeoffSpeedMargin) +
                                                 " m/s over the take-off speed flies " +
                                                 Fmt(flight - gap.length) + " m past the gap");
    }

    void CheckLoop(size_t i, const LoopDesc& loop) {
        std::string member = Indexed("pieces", i);
        if (loop.radius > kMaxLoopRadius)
            Report(member, "radius " + Fmt(loop.radius) + " m is more than " + Fmt(kMaxLoopRadius));
        if (std::fabs(loop.offset) < loop.width)
            Report(member, "the exit must lie at least a road width beside the entry");
        // The entry speed, sqrt(5 g r) and a margin, comes from a nitro pad on the run-up.
        float before = 0;
        bool boosted = false;
        // Walks back from the piece before the loop. The distance is tested before a piece is
        // added, so the one that crosses the 120 m mark still counts in full: with 50 m pieces the
        // walk covers three, starting 0, 50 and 100 m back. A gap ends it early.
        for (size_t j = i; j-- > 0 && before <= kLoopNitroReach;) {
            if (std::holds_alternative<GapDesc>(pieces_[j])) break;
            for (const NitroPadDesc& pad : f_.geometry.nitroPads)
                if (SurfaceHeightAt(pieces_[j], pad.volume.position.x, pad.volume.position.z))
                    boosted = true;
            before += PieceLength(pieces_[j]);
        }
        if (!boosted)
            Report(member,
                   "needs a nitro pad on the " + Fmt(kLoopNitroReach) + " m of track before it");
    }

    void CheckSpawn() {
        if (pieces_.empty()) return;
        OnTrack("record.playerSpawnPoint", f_.record.playerSpawnPoint.position, 0, 0.2f,
                kMaxSpawnHeight, "the spawn");
    }

    void CheckObjectives() {
        const auto& objs = f_.record.Objectives;
        if (objs.empty()) {
            Report("record.Objectives", "the level has no objective");
            return;
        }
        // Piece of the latest goal found on the track. Goals may share a piece but not go back to
        // an earlier one; a missing or misplaced goal leaves this value as it was.
        int lastPiece = -1;
        for (size_t i = 0; i < objs.size(); ++i) {
            std::string member = Indexed("record.Objectives", i);
            if (!objs[i].FinishPoint) {
                Report(member, "has no finish point");
                continue;
            }
            if (objs[i].Instruction.empty()) Report(member + ".Instruction", "is empty");
            if (pieces_.empty()) continue;
            int at = OnTrack(member + ".FinishPoint", objs[i].FinishPoint->position, 2, -1, 6,
                             "the finish");
            if (at < 0) continue;
            if (at < lastPiece) Report(member + ".FinishPoint", "lies before the previous goal");
            lastPiece = at;
            bool last = i + 1 == objs.size();
            if (last && at != static_cast<int>(pieces_.size()) - 1)
                Report(member + ".FinishPoint", "the last goal must lie on the last piece");
            else if (last)
                CheckRunOut(member, objs[i].FinishPoint->position);
        }
    }

    // The road goes on straight past the finish far enough for a car braked there to stop.
    void CheckRunOut(const std::string& member, const eng::Vector3& finish) {
        const PieceDesc& lastPiece = pieces_.back();
        TrackPose end = PieceEnd(lastPiece);
        TrackPose start = PieceStart(lastPiece);
        const eng::Vector3 along = FromLocal({}, end.yaw, {0, 0, 1});
        eng::Vector3 left = end.position - finish;
        // The part of the way to the road's end that lies along the road; sideways distance and
        // height drop out. With the road along +Z, its end at z 300 and the finish at z 240, the
        // run-out is 60 m, below the 75 needed.
        float runOut = left.x * along.x + left.z * along.z;
        if (std::fabs(start.yaw - end.yaw) > kChainYawTolerance)
            Report(member + ".FinishPoint", "the road past the finish must run straight");
        else if (runOut < kFinishRunOut)
            Report(member + ".FinishPoint", "only " + Fmt(runOut) + " m of road past the finish (" +
                                                Fmt(kFinishRunOut) + " m needed to stop)");
    }

    void CheckClockAndRewards() {
        const LevelRecordDesc& r = f_.record;
        if (r.Minutes * 60 + r.Seconds <= 0) Report("record.Seconds", "the time limit is 0");
        for (size_t i = 0; i < r.RewardLevels.size(); ++i) {
            const RewardDataDesc& b = r.RewardLevels[i];
            std::string member = Indexed("record.RewardLevels", i);
            if (b.MinTime < 0 || b.MinTime > 100)
                Report(member + ".MinTime", "expected a percent from 0 to 100");
            if (b.MaxTime < 0 || b.MaxTime > 100)
                Report(member + ".MaxTime", "expected a percent from 0 to 100");
            if (b.MinTime > b.MaxTime) Report(member, "MinTime is above MaxTime");
        }
    }

    void CheckPlacedPieces() {
        const LevelGeometryDesc& g = f_.geometry;
        if (pieces_.empty()) return;
        // The 2 m margin accepts a checkpoint centred slightly beside the road. A respawn point
        // gets no margin, since the car is put down there.
        for (size_t i = 0; i < g.checkpoints.size(); ++i) {
            const CheckpointDesc& c = g.checkpoints[i];
            std::string member = Indexed("checkpoints", i);
            OnTrack(member, c.volume.position, 2, -1, 6, "the checkpoint");
            if (c.hasRespawn)
                OnTrack(member + ".playerSpawnPosition", c.playerSpawnPosition.position, 0, 0.2f,
                        kMaxSpawnHeight, "the respawn point");
        }
        for (size_t i = 0; i < g.nitroPads.size(); ++i)
            OnTrack(Indexed("nitroPads", i), g.nitroPads[i].volume.position, 0, -0.5f, 2,
                    "the nitro pad");
        for (size_t i = 0; i < g.parkedTrucks.size(); ++i) {
            const eng::Vector3& at = g.parkedTrucks[i].pose.position;
            // Tested first, so a truck on a prop away from the road isn't reported as off the
            // track.
            if (!StandsOnAFixedBox(at))
                OnTrack(Indexed("parkedTrucks", i), at, 0, -0.5f, 1, "the truck");
        }
        if (g.confetti)
            OnTrack("confetti", g.confetti->volume.position, 2, -1, 6, "the confetti finish");
    }

    // Trucks off the track (a crash course under a jump) stand on a fixed box prop.
    bool StandsOnAFixedBox(const eng::Vector3& at) const {
        for (const PropDesc& p : f_.geometry.props) {
            if (p.shape != PropShape::Box || p.mass > 0) continue;
            // Turning the offset back by the box's yaw gives the truck's place in the box's own
            // axes, so the footprint test is two plain comparisons.
            eng::Vector3 l = eng::Quaternion::Euler(0, -p.yaw, 0) * (at - p.position);
            // Heights count from the box's centre. A box 2 m high centred at y -5 has its top at
            // -4 and accepts a truck from -4.5 to -3.
            float top = p.size.y / 2;
            if (std::fabs(l.x) <= p.size.x / 2 && std::fabs(l.z) <= p.size.z / 2 &&
                l.y >= top - 0.5f && l.y <= top + 1)
                return true;
        }
        return false;
    }

    void CheckMonsterTruck() {
        if (!f_.geometry.monsterTruck) return;
        const MonsterTruckDesc& mt = *f_.geometry.monsterTruck;
        int seen[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < mt.targets.size(); ++i) {
            std::string member = Indexed("monsterTruck.targets", i);
            int pointer = mt.targets[i].pointer;
            // The pointer indexes `seen`, so a value outside 0 to 3 must be dropped before the
            // count.
            if (pointer < 0 || pointer > 3) {
                Report(member + ".pointer", "expected 0 to 3");
                continue;
            }
            seen[pointer] += 1;
            if (!pieces_.empty())
                OnTrack(member, mt.targets[i].volume.position, 2, -1, 6, "the target");
        }
        // Shows missing and duplicate pointers alike: 0, 1, 1 and 3 give one report for 1, found
        // 2, and one for 2, found 0.
        for (int p = 0; p < 4; ++p)
            if (seen[p] != 1)
                Report("monsterTruck.targets", "expected one target with pointer " +
                                                   std::to_string(p) + ", found " +
                                                   std::to_string(seen[p]));
        if (mt.parkedTrucks.size() < 3)
            Report("monsterTruck.parkedTrucks", "expected at least 3 trucks");
        if (mt.boardingZones.size() != mt.parkedTrucks.size())
            Report("monsterTruck.boardingZones", "expected one boarding zone per truck");
        if (pieces_.empty()) return;
        for (size_t i = 0; i < mt.parkedTrucks.size(); ++i)
            OnTrack(Indexed("monsterTruck.parkedTrucks", i), mt.parkedTrucks[i].pose.position, 0,
                    -0.5f, 1, "the truck");
        for (size_t i = 0; i < mt.boardingZones.size(); ++i)
            OnTrack(Indexed("monsterTruck.boardingZones", i), mt.boardingZones[i].position, 0, -1,
                    4, "the boarding zone");
    }

    // A reference, not a copy: the level must outlive the Checker.
    const LevelFile& f_;
    const std::vector<PieceDesc>& pieces_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckLevel(const LevelFile& level) {
    return Checker(level).Run();
}

}  // namespace levels
