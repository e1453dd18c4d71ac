/*
 * Turns the JSON text of a level into a LevelFile, checking types and ranges on the way.
 * LoadLevelFile fetches the text and hands it to ParseLevelText, which parses it and walks the
 * tree with nested Members readers. The Read functions start from default descriptions and
 * overwrite just what the file gives. A bad value throws FormatError, which ParseLevelText catches
 * and turns, through Unplayable, into a locked slot that holds the reason. Names that no reader
 * asked for are collected as warnings, and the limits on the whole level are checked once
 * everything has been read.
 */
#include "content/levels/level_file.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "content/levels/track_geometry.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/log.h"

namespace levels {

using nlohmann::json;

// The empty braces take the initialisers written in the header, so a default is changed there and
// not here.
RewardInfoDesc DefaultRewardInfo() {
    return {};
}
RewardDataDesc DefaultRewardData() {
    return {};
}
ObjectiveDesc DefaultObjective() {
    return {};
}

// Members leaves a field alone when the file omits it, so whatever is set here is what a level
// without that member gets.
LevelRecordDesc DefaultLevelRecord() {
    LevelRecordDesc d;
    d.playerSpawnPoint.position = {0, 1, 0};
    return d;
}

LevelFile DefaultLevelFile() {
    LevelFile f;
    f.record = DefaultLevelRecord();
    return f;
}

namespace {

// The first bad member stops the read; it becomes the slot's error.
struct FormatError {
    // Full path of the member, such as pieces[3].length. ParseLevelText joins it to `what` with a
    // colon.
    std::string member;
    std::string what;
};

// Reads the members of one JSON object into a description, remembering which members it
// asked for, so the ones nobody asked for can be reported as unknown.
class Members {
public:
    // Keeps references to the JSON object and the warning list, so both must outlive the reader.
    // Nested readers get the same list, which gathers the unknown names of the whole document in
    // one place.
    Members(const json& obj, std::string path, std::vector<std::string>& unknown)
        : obj_(obj), path_(std::move(path)), unknown_(unknown) {}

    // The top-level reader has an empty path, so its members are named plainly: "pieces", but
    // "record.Minutes" one level down.
    std::string PathOf(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }

    const json* Find(const char* key) {
        // Noted before the lookup, so a known name counts as asked for whether or not the file has
        // it.
        asked_.insert(key);
        auto it = obj_.find(key);
        // A member set to null is still found, so it fails the type checks instead of counting as
        // left out.
        return it == obj_.end() ? nullptr : &*it;
    }

    // Does not return. Callers lean on that: in ReadPiece a missing kind would otherwise reach the
    // switch as -1 and be read as a moving platform.
    void Fail(const char* key, std::string what) const { throw FormatError{PathOf(key), what}; }

    // Like the other readers here, leaves `out` untouched when the member is absent, which is how
    // defaults survive.
    void Float(const char* key, float& out) {
        if (const json* v = Find(key)) out = NumberOf(*v, key);
    }
    void Positive(const char* key, float& out, float max = kMaxMetres) {
        if (const json* v = Find(key)) {
            float f = NumberOf(*v, key);
            // Tested after the conversion to float, so a value like 1e-60, which becomes 0 as a
            // float, is refused too.
            if (!(f > 0)) Fail(key, "expected a positive number");
            // NumberOf has already held the value to kMaxMetres, so this matters for a tighter
            // limit such as kMaxWidth.
            if (f > max) Fail(key, "expected a number of at most " + Num(max));
            out = f;
        }
    }
    void NonNegative(const char* key, float& out) {
        if (const json* v = Find(key)) {
            float f = NumberOf(*v, key);
            if (f < 0) Fail(key, "expected a number of at least 0");
            out = f;
        }
    }
    // Both ends are allowed: a kicker angle of exactly 1 or 60 passes.
    void InRange(const char* key, float& out, float lo, float hi) {
        if (const json* v = Find(key)) {
            float f = NumberOf(*v, key);
            if (f < lo || f > hi) Fail(key, "expected a number from " + Num(lo) + " to " + Num(hi));
            out = f;
        }
    }
    void Int(const char* key, int& out, int lo, int hi) {
        if (const json* v = Find(key)) {
            // nlohmann stores 30.0 as a floating-point number, so it is refused here while 30 is
            // accepted.
            if (!v->is_number_integer()) Fail(key, "expected an integer");
            // Compared as a double: a huge unsigned value must not wrap into the range.
            double i = v->get<double>();
            if (i < lo || i > hi)
                Fail(key, "expected an integer from " + std::to_string(lo) + " to " +
                              std::to_string(hi));
            // The cast cannot overflow, because the value has just been found to lie between two
            // ints.
            out = static_cast<int>(i);
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) Fail(key, "expected true or false");
            out = v->get<bool>();
        }
    }
    void String(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (!v->is_string()) Fail(key, "expected a string");
            out = v->get<std::string>();
        }
    }
    // With `positive` set, a zero or negative component is refused, which suits sizes. The limit
    // of kMaxMetres applies to each component, not to the length of the vector.
    void Vec3(const char* key, eng::Vector3& out, bool positive = false) {
        const json* v = Find(key);
        if (!v) return;
        const char* what =
            positive ? "expected an array of 3 positive numbers" : "expected an array of 3 numbers";
        if (!v->is_array() || v->size() != 3) Fail(key, what);
        float c[3];
        for (int i = 0; i < 3; ++i) {
            const json& e = (*v)[i];
            if (!e.is_number() || (positive && !(e.get<double>() > 0))) Fail(key, what);
            if (std::fabs(e.get<double>()) > kMaxMetres)
                Fail(key, std::string(what) + " of at most " + Num(kMaxMetres));
            c[i] = e.get<float>();
        }
        // Assigned in one go after all three components passed, so a failure never leaves a
        // half-written vector.
        out = {c[0], c[1], c[2]};
    }
    // A string member that must be one of `names`; returns its index (or -1 when absent).
    int Choice(const char* key, std::initializer_list<const char*> names) {
        const json* v = Find(key);
        if (!v) return -1;
        std::string all;
        int i = 0;
        for (const char* n : names) {
            // The index is cast straight to an enum or used as a case number by the callers, so
            // the order of `names` has to match theirs.
            if (v->is_string() && v->get<std::string>() == n) return i;
            // Builds the list for the message as it goes, for example: expected one of "box",
            // "cylinder", "sphere". A value that is not a string ends up with the same message.
            all += (i ? ", \"" : "\"") + std::string(n) + "\"";
            ++i;
        }
        Fail(key, "expected one of " + all);
        // Not reached, since Fail throws; it gives the function a return on every path.
        return -1;
    }
    // A member holding an object, read by `read` with a nested Members.
    bool Object(const char* key, const std::function<void(Members&)>& read) {
        const json* v = Find(key);
        if (!v) return false;
        if (!v->is_object()) Fail(key, "expected an object");
        Members m(*v, PathOf(key), unknown_);
        read(m);
        // Has to follow `read`: before it nothing has been asked for, and every member would be
        // reported as unknown.
        m.Finish();
        return true;
    }
    // A member holding an array of objects; each element read by `read(members, index)`.
    void Objects(const char* key, const std::function<void(Members&)>& read) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) Fail(key, "expected an array");
        // Checked before the first element is read, so an oversized list costs no descriptions.
        if (v->size() > static_cast<size_t>(kMaxListEntries))
            Fail(key, "expected at most " + std::to_string(kMaxListEntries) + " entries, found " +
                          std::to_string(v->size()));
        for (size_t i = 0; i < v->size(); ++i) {
            // Indices count from 0, so the fourth piece is reported as pieces[3].
            std::string at = PathOf(key) + "[" + std::to_string(i) + "]";
            const json& e = (*v)[i];
            if (!e.is_object()) throw FormatError{at, "expected an object"};
            Members m(e, at, unknown_);
            read(m);
            m.Finish();
        }
    }

    // Compares names at this level alone; nested objects have readers of their own that do the
    // same. An unknown member is reported once, without looking inside it.
    void Finish() {
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!asked_.count(it.key())) unknown_.push_back(PathOf(it.key()));
    }

private:
    // Beyond float range a number would turn into infinity and poison the track's geometry.
    static bool IsFloat(const json& v) {
        return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
    }
    float NumberOf(const json& v, const char* key) const {
        if (!IsFloat(v)) Fail(key, "expected a number");
        // Compared as a double, before rounding: 10000.0001 is refused although the nearest float
        // is 10000.
        if (std::fabs(v.get<double>()) > kMaxMetres)
            Fail(key, "expected a number from " + Num(-kMaxMetres) + " to " + Num(kMaxMetres));
        return v.get<float>();
    }
    static std::string Num(float f) {
        char buf[32];
        // %g drops trailing zeros, so limits read as 0.01 or 10000 in messages.
        std::snprintf(buf, sizeof buf, "%g", f);
        return buf;
    }

    const json& obj_;
    std::string path_;
    std::vector<std::string>& unknown_;
    std::set<std::string> asked_;
};

// Overwrites a volume the caller has already filled with defaults, so a file may give the position
// and leave out the size.
void ReadVolume(Members& m, VolumeDesc& v) {
    m.Vec3("position", v.position);
    m.Float("yaw", v.yaw);
    m.Vec3("size", v.size, true);
}

void ReadPose(Members& m, PoseDesc& p) {
    m.Vec3("position", p.position);
    m.Float("yaw", p.yaw);
}

void ReadProp(Members& m, PropDesc& p) {
    int shape = m.Choice("shape", {"box", "cylinder", "sphere"});
    // The cast relies on PropShape listing box, cylinder and sphere in the order given to Choice.
    if (shape >= 0) p.shape = static_cast<PropShape>(shape);
    m.Vec3("position", p.position);
    m.Float("yaw", p.yaw);
    m.Vec3("size", p.size, true);
    // Zero is allowed and has a meaning: the geometry builder gives such a prop no rigid body, so
    // it stands fixed.
    m.NonNegative("mass", p.mass);
    m.Bool("ball", p.ball);
}

PieceDesc ReadPiece(Members& m) {
    // The position in this array is the case number below, so a new kind has to be added to the
    // array, the Choice list and the switch together.
    const char* kinds[] = {"straight", "curve",       "ramp",         "kicker",        "gap",
                           "loop",     "quarterPipe", "narrowBridge", "movingPlatform"};
    int kind = m.Choice("kind", {kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5],
                                 kinds[6], kinds[7], kinds[8]});
    // There is no default kind, because the kind decides which members are read and which defaults
    // apply.
    if (kind < 0) m.Fail("kind", "missing");
    // Generic because each piece kind is a separate type that happens to have the same position
    // and yaw members.
    auto start = [&](auto& p) {
        m.Vec3("position", p.position);
        m.Float("yaw", p.yaw);
    };
    switch (kind) {
        case 0: {
            StraightDesc p = DefaultStraight();
            start(p);
            m.Positive("length", p.length);
            m.Positive("width", p.width, kMaxWidth);
            m.Positive("thickness", p.thickness);
            return p;
        }
        case 1: {
            CurveDesc p = DefaultCurve();
            start(p);
            m.Positive("radius", p.radius);
            m.InRange("angle", p.angle, -180, 180);
            // The range from -180 to 180 contains 0, which would be a curve with no arc, so it is
            // refused separately.
            if (p.angle == 0) m.Fail("angle", "expected a non-zero angle");
            m.Positive("width", p.width, kMaxWidth);
            m.Positive("thickness", p.thickness);
            // The inner edge runs at radius minus half the width. With a width of 8 a radius of 4
            // would shrink that edge to a point, and less would fold the deck over itself. Both
            // values must have been read by now.
            if (p.radius <= p.width / 2) m.Fail("radius", "expected more than half the width");
            return p;
        }
        case 2: {
            RampDesc p = DefaultRamp();
            start(p);
            m.Positive("length", p.length);
            // May be negative, which makes the ramp run downhill.
            m.Float("rise", p.rise);
            m.Positive("width", p.width, kMaxWidth);
            m.Positive("thickness", p.thickness);
            return p;
        }
        case 3: {
            KickerDesc p = DefaultKicker();
            start(p);
            m.Positive("length", p.length);
            // The upper end keeps the tangent used for the kicker's height finite: a 60 degree
            // kicker is about 1.73 times as high as it is long.
            m.InRange("angle", p.angle, 1, 60);
            m.Positive("width", p.width, kMaxWidth);
            return p;
        }
        case 4: {
            GapDesc p = DefaultGap();
            start(p);
            m.Positive("length", p.length);
            m.Float("drop", p.drop);
            return p;
        }
        case 5: {
            LoopDesc p = DefaultLoop();
            start(p);
            m.Positive("radius", p.radius);
            m.Float("offset", p.offset);
            m.Positive("width", p.width, kMaxWidth);
            return p;
        }
        case 6: {
            QuarterPipeDesc p = DefaultQuarterPipe();
            start(p);
            m.Positive("radius", p.radius);
            m.InRange("angle", p.angle, 1, 90);
            m.Positive("width", p.width, kMaxWidth);
            return p;
        }
        case 7: {
            NarrowBridgeDesc p = DefaultNarrowBridge();
            start(p);
            m.Positive("length", p.length);
            m.Positive("width", p.width, kMaxWidth);
            m.Positive("thickness", p.thickness);
            return p;
        }
        default: {
            MovingPlatformDesc p = DefaultMovingPlatform();
            start(p);
            m.Positive("length", p.length);
            m.Positive("width", p.width, kMaxWidth);
            m.Positive("thickness", p.thickness);
            m.Bool("pingPong", p.pingPong);
            // The default path is dropped only when the file brings its own. An empty array counts
            // as its own path and fails the two-key test below.
            if (m.Find("path")) {
                p.path.clear();
                m.Objects("path", [&](Members& k) {
                    PathKeyDesc key = DefaultPathKey();
                    k.NonNegative("time", key.time);
                    k.Vec3("offset", key.offset);
                    // Times must rise strictly. Keys at 0, 2 and 2 fail on the third one, reported
                    // as path[2].time within the piece.
                    if (!p.path.empty() && !(key.time > p.path.back().time))
                        k.Fail("time", "expected a time later than the previous key's");
                    p.path.push_back(key);
                });
                if (p.path.size() < 2) m.Fail("path", "expected at least 2 keys");
                // The size test above guarantees a first key. Starting at 0 and rising strictly
                // also means the path lasts longer than 0 seconds.
                if (p.path.front().time != 0) m.Fail("path", "expected the first key at time 0");
            }
            return p;
        }
    }
}

// Reads into a record that already holds defaults; the lists begin empty and grow in file order.
void ReadRecord(Members& m, LevelRecordDesc& r) {
    m.Object("playerSpawnPoint", [&](Members& s) { ReadPose(s, r.playerSpawnPoint); });
    m.Objects("Items", [&](Members& s) {
        ItemDesc item = DefaultItem();
        s.String("name", item.name);
        // The item's name and its prop members sit side by side in one JSON object, so the same
        // reader serves both.
        ReadProp(s, item.prop);
        r.Items.push_back(item);
    });
    m.Objects("Objectives", [&](Members& s) {
        ObjectiveDesc o = DefaultObjective();
        s.String("Instruction", o.Instruction);
        s.Object("FinishPoint", [&](Members& f) {
            // Created only when the file has a FinishPoint, so an objective without one keeps an
            // empty optional and the builder makes no trigger for it.
            o.FinishPoint = DefaultVolume();
            ReadVolume(f, *o.FinishPoint);
        });
        r.Objectives.push_back(o);
    });
    m.Bool("isTimeBased", r.isTimeBased);
    m.Int("Minutes", r.Minutes, 0, 59);
    m.Int("Seconds", r.Seconds, 0, 59);
    m.Bool("GiveReward", r.GiveReward);
    m.Int("coinsReward", r.coinsReward, 0, 1000000);
    m.Int("coinsBonus", r.coinsBonus, 0, 1000000);
    m.Objects("RewardLevels", [&](Members& s) {
        RewardDataDesc band = DefaultRewardData();
        s.Int("MinTime", band.MinTime, -1000000, 1000000);
        s.Int("MaxTime", band.MaxTime, -1000000, 1000000);
        s.Objects("RewardInfo", [&](Members& i) {
            RewardInfoDesc info = DefaultRewardInfo();
            int type = i.Choice("RewardType", {"Coins", "Other"});
            // Coins is 0 and Other is 1, the same order as the names above.
            if (type >= 0) info.RewardType = static_cast<RewardTypes>(type);
            i.Int("RewardAmount", info.RewardAmount, 0, 1000000);
            band.RewardInfo.push_back(info);
        });
        r.RewardLevels.push_back(band);
    });
}

// These members sit at the top level beside "name" and "record", so the top reader is passed in
// directly.
void ReadGeometry(Members& m, LevelGeometryDesc& g) {
    m.Objects("pieces", [&](Members& s) { g.pieces.push_back(ReadPiece(s)); });
    m.Objects("checkpoints", [&](Members& s) {
        CheckpointDesc c = DefaultCheckpoint();
        ReadVolume(s, c.volume);
        c.hasRespawn = s.Object("playerSpawnPosition",
                                [&](Members& p) { ReadPose(p, c.playerSpawnPosition); });
        g.checkpoints.push_back(c);
    });
    m.Objects("failZones", [&](Members& s) {
        FailZoneDesc f = DefaultFailZone();
        ReadVolume(s, f.volume);
        g.failZones.push_back(f);
    });
    m.Objects("pickups", [&](Members& s) {
        int type = s.Choice("pickupType", {"Star", "Nitro", "Coin"});
        // Required, because the defaults for the rest of the pickup depend on its type.
        if (type < 0) s.Fail("pickupType", "missing");
        PickupDesc p = DefaultPickup(static_cast<PickupType>(type));
        s.Vec3("position", p.position);
        s.NonNegative("pickupValue", p.pickupValue);
        s.Bool("destroyAfterUse", p.destroyAfterUse);
        s.Bool("respawnAfterTime", p.respawnAfterTime);
        s.NonNegative("respawnDuration", p.respawnDuration);
        // At least 1, since the count is the number of copies the builder lays out along `step`.
        s.Int("count", p.count, 1, 100);
        s.Vec3("step", p.step);
        g.pickups.push_back(p);
    });
    m.Objects("nitroPads", [&](Members& s) {
        NitroPadDesc p = DefaultNitroPad();
        ReadVolume(s, p.volume);
        s.NonNegative("forceAmount", p.forceAmount);
        s.Positive("durationOfNitro", p.durationOfNitro);
        g.nitroPads.push_back(p);
    });
    m.Objects("slowMotionZones", [&](Members& s) {
        SlowMotionZoneDesc z = DefaultSlowMotionZone();
        ReadVolume(s, z.volume);
        s.InRange("slowDownTimeScale", z.slowDownTimeScale, 0.01f, 1);
        s.Positive("resetTime", z.resetTime);
        // Markers in the file replace the default ones instead of adding to them; leaving the
        // member out keeps the defaults.
        if (s.Find("cameraPositionsToReach")) {
            z.cameraPositionsToReach.clear();
            s.Objects("cameraPositionsToReach", [&](Members& c) {
                CameraMarkerDesc mk = DefaultCameraMarker();
                c.Vec3("position", mk.position);
                c.Vec3("euler", mk.euler);
                z.cameraPositionsToReach.push_back(mk);
            });
            if (z.cameraPositionsToReach.empty())
                s.Fail("cameraPositionsToReach", "expected at least one marker");
        }
        g.slowMotionZones.push_back(z);
    });
    m.Objects("gravityProps", [&](Members& s) {
        GravityPropDesc gp = DefaultGravityProp();
        ReadVolume(s, gp.volume);
        s.Objects("props", [&](Members& p) {
            PropDesc prop = DefaultProp();
            prop.mass = 200;  // props that fall need a weight
            ReadProp(p, prop);
            gp.props.push_back(prop);
        });
        g.gravityProps.push_back(gp);
    });
    m.Objects("props", [&](Members& s) {
        PropDesc p = DefaultProp();
        ReadProp(s, p);
        g.props.push_back(p);
    });
    m.Objects("parkedTrucks", [&](Members& s) {
        ParkedTruckDesc t = DefaultParkedTruck();
        ReadPose(s, t.pose);
        g.parkedTrucks.push_back(t);
    });
    m.Object("confetti", [&](Members& s) {
        // The optional is filled before its members are read, so an empty object is enough to get
        // a confetti finish with default placement.
        g.confetti = DefaultConfettiFinish();
        ReadVolume(s, g.confetti->volume);
    });
    m.Object("monsterTruck", [&](Members& s) {
        MonsterTruckDesc mt = DefaultMonsterTruck();
        s.Objects("targets", [&](Members& t) {
            TruckTargetDesc target = DefaultTruckTarget();
            // Held to 0 through 3 because the builder uses it as an index into four target slots.
            t.Int("pointer", target.pointer, 0, 3);
            ReadVolume(t, target.volume);
            mt.targets.push_back(target);
        });
        s.Objects("parkedTrucks", [&](Members& t) {
            ParkedTruckDesc truck = DefaultParkedTruck();
            ReadPose(t, truck.pose);
            mt.parkedTrucks.push_back(truck);
        });
        s.Objects("boardingZones", [&](Members& t) {
            // Boarding zones start from the default volume of a truck target.
            VolumeDesc zone = DefaultTruckTarget().volume;
            ReadVolume(t, zone);
            mt.boardingZones.push_back(zone);
        });
        g.monsterTruck = mt;
    });
}

// Takes a copy of the slot, keeps its path and any name already read, and resets the rest. The
// name is read before the record and the pieces, so an error in those still leaves the slot its
// title.
LevelFile Unplayable(LevelFile f, const std::string& what) {
    f.playable = false;
    // Nothing half-read survives: the slot holds only its name and why it is locked.
    f.record = DefaultLevelRecord();
    f.geometry = {};
    f.error = f.path + ": " + what;
    f.warnings.clear();
    eng::LogError("Level file " + f.error);
    return f;
}

}  // namespace

LevelFile ParseLevelText(const std::string& text, const std::string& path) {
    LevelFile f = DefaultLevelFile();
    f.path = path;
    json doc;
    // Done on the raw text, before the parser builds a tree from it.
    if (eng::JsonNestedTooDeep(text)) return Unplayable(f, eng::JsonTooDeepMessage());
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann says "... parse error at line 3, column 5: ..."; keep where it broke.
        std::string what = e.what();
        size_t at = what.find("at line ");
        size_t end = at == std::string::npos ? at : what.find(':', at);
        return Unplayable(f, at == std::string::npos
                                 ? "not valid JSON"
                                 : "not valid JSON " + what.substr(at, end - at));
    } catch (const json::out_of_range&) {
        // A number past the double range ("1e400") is thrown as a range error, not a syntax one.
        return Unplayable(f, "not valid JSON: a number out of range");
    }
    if (!doc.is_object()) return Unplayable(f, "expected an object at the top");

    std::vector<std::string> unknown;
    // FormatError is caught nowhere else, so Members has to be used inside this block. `f` may be
    // partly filled when it is thrown; Unplayable clears that.
    try {
        Members top(doc, "", unknown);
        top.String("name", f.name);
        top.Object("record", [&](Members& r) { ReadRecord(r, f.record); });
        ReadGeometry(top, f.geometry);
        top.Finish();
    } catch (const FormatError& e) {
        return Unplayable(f, e.member + ": " + e.what);
    }
    // The limit on each list is not enough here, as gravity props nest one list in another: 500
    // triggers with 500 props each would make 250000 objects.
    size_t props = f.record.Items.size() + f.geometry.props.size();
    for (const GravityPropDesc& gp : f.geometry.gravityProps) props += gp.props.size();
    if (props > static_cast<size_t>(kMaxProps))
        return Unplayable(f, "props: " + std::to_string(props) +
                                 " props, items and gravity props' props, more than " +
                                 std::to_string(kMaxProps));
    // A sum is needed for the same reason: 500 pieces of 10000 m each pass their own checks and
    // add up to 5000 km.
    double track = 0;
    for (const PieceDesc& p : f.geometry.pieces) track += PieceLength(p);
    if (track > kMaxTrackLength) {
        char what[96];
        std::snprintf(what, sizeof what, "pieces: the track is %.0f m long, more than %.0f", track,
                      static_cast<double>(kMaxTrackLength));
        return Unplayable(f, what);
    }
    // Reached only when the level is accepted, so a broken file logs its error without a trail of
    // warnings. Unknown members do not lock the level.
    for (const std::string& member : unknown) {
        f.warnings.push_back(path + ": " + member + ": unknown member");
        eng::LogWarning("Level file " + f.warnings.back());
    }
    // Set last, after every check that can refuse the level.
    f.playable = true;
    return f;
}

// Does not throw for an unreadable file: that gives a locked slot too. The path is kept with
// forward slashes, so messages look the same on every platform.
LevelFile LoadLevelFile(const std::filesystem::path& path) {
    // Never blocks: a FIFO in place of a level is refused, not waited on.
    auto text = eng::ReadFile(path);
    if (!text) {
        LevelFile f = DefaultLevelFile();
        f.path = path.generic_string();
        return Unplayable(f, "cannot be read");
    }
    return ParseLevelText(*text, path.generic_string());
}

namespace {
std::filesystem::path LevelPath(const std::filesystem::path& dataDir, const char* family,
                                int level) {
    char name[16];
    // Pads to two digits: level 7 becomes 07.json and level 25 becomes 25.json.
    std::snprintf(name, sizeof name, "%02d.json", level);
    return dataDir / "levels" / family / name;
}
}  // namespace

std::filesystem::path CareerLevelPath(const std::filesystem::path& dataDir, int level) {
    return LevelPath(dataDir, "career", level);
}

std::filesystem::path GtLevelPath(const std::filesystem::path& dataDir, int level) {
    return LevelPath(dataDir, "gt", level);
}

// Pushes one slot per number even when loading fails, which keeps level n at index n - 1.
LevelSet LoadLevelSet(const std::filesystem::path& dataDir) {
    LevelSet set;
    for (int n = 1; n <= kCareerLevelCount; ++n)
        set.career.push_back(LoadLevelFile(CareerLevelPath(dataDir, n)));
    for (int n = 1; n <= kGtLevelCount; ++n)
        set.gt.push_back(LoadLevelFile(GtLevelPath(dataDir, n)));
    return set;
}

}  // namespace levels
