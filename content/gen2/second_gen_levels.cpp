/*
 * Turns second-generation level files into playable scenes. LoadLevel takes the "mountain" list
 * out of a file's JSON, checks it here and hands the rest to the stunt levels' parser;
 * ShippedLevel keeps the results for reuse. BuildLevelScene then builds the geometry, equips the
 * tagged objects, adds the mountain pieces and sets up the fly-over cameras. Mountain entries name
 * track pieces by index, and the built object is found again by name, so the geometry has to exist
 * first. Load problems travel as error text plus a cleared playable flag, which stops the scene
 * from being built.
 */
#include "content/gen2/second_gen_levels.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/gameplay/scene_parts.h"
#include "content/levels/level_geometry.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/timeline.h"
#include "engine/anim/tween_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/core/ShippedData.h"
#include "game/gen2/MountainClimbPieces.h"
#include "game/gen2/SecondGenPieces.h"
#include "game/gen2/SubModes.h"
#include "game/stunt/NitroTriggerer.h"

namespace second_gen_levels {

namespace {

using eng::GameObject;
using eng::Vector3;
using Json = nlohmann::json;

// All or nothing: anything other than exactly three numbers gives the whole fallback, never a mix
// of read and default components.
Vector3 Vec(const Json& j, Vector3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    for (const auto& c : j)
        if (!c.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Each missing or malformed field keeps the VolumeDesc default. An absent key becomes a null Json,
// which Vec turns down.
levels::VolumeDesc Volume(const Json& j) {
    levels::VolumeDesc v;
    if (!j.is_object()) return v;
    v.position = Vec(j.value("position", Json()), v.position);
    v.size = Vec(j.value("size", Json()), v.size);
    if (j.contains("yaw") && j["yaw"].is_number()) v.yaw = j["yaw"].get<float>();
    return v;
}

// Returns an empty string on success, otherwise a message for the first bad entry. Entries before
// the bad one are already in `out` by then, so the caller has to go by the message and not by the
// list.
std::string ReadMountain(const Json& list, const std::string& path,
                         std::vector<MountainPiece>& out) {
    if (!list.is_array()) return path + ": mountain: expected a list";
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& m = list[i];
        const std::string at = path + ": mountain[" + std::to_string(i) + "]";
        if (!m.is_object() || !m.contains("kind") || !m["kind"].is_string())
            return at + ": expected an object with a kind";
        MountainPiece p;
        p.kind = m["kind"].get<std::string>();
        if (p.kind != "slide" && p.kind != "flipRamp" && p.kind != "reveal" && p.kind != "gate")
            return at + ".kind: unknown kind '" + p.kind + "'";
        // A gate brings its own box, so it needs no track piece.
        if (p.kind != "gate") {
            if (!m.contains("piece") || !m["piece"].is_number_integer())
                return at + ".piece: expected a piece index";
            p.piece = m["piece"].get<int>();
        }
        // Only the presence of the trigger is demanded; what it leaves out is filled from the
        // defaults in Volume.
        if (!m.contains("trigger")) return at + ".trigger: missing";
        p.trigger = Volume(m["trigger"]);
        // Checked for every kind, although BuildMountain reads it for slides only.
        p.axis = m.value("axis", std::string("X"));
        if (p.axis != "X" && p.axis != "Y" && p.axis != "Z")
            return at + ".axis: expected X, Y or Z";
        p.value = m.value("value", 0.0f);
        p.duration = m.value("duration", 1.0f);
        // Exactly "Exit" selects the exit trigger; any other text counts as Enter.
        p.onExit = m.value("triggerType", std::string("Enter")) == "Exit";
        if (p.kind == "gate") {
            // The gate's box is read from the entry's own position, size and yaw, beside the
            // nested trigger that opens it.
            p.gate = Volume(m);
            p.lift = m.value("lift", 6.0f);
        }
        out.push_back(p);
    }
    return "";
}

// The gameplay pieces of the second-generation levels on the tagged trigger objects.
void Equip(GameObject& go, const levels::LevelFile& file) {
    const std::string& tag = go.tag;
    if (tag == levels::kFailZoneTag) {
        // The same number as second_gen_gameplay::kReasonFall; keep the two in step.
        go.AddComponent<SecondGenFailZone>()->reason = 1;
    } else if (tag == levels::kCoinTag) {
        go.AddComponent<SecondGenCoin>();
    } else if (tag == levels::kNitroPadTag) {
        scene_parts::EquipNitroPad(go, file);
    }
}

// Finds a built piece by putting its name together again, kind name plus index under "Track", so
// it depends on the geometry builder naming pieces in just this way. Gives null for a missing
// root, an index outside the list (negative ones included) or a name that is not there.
GameObject* Piece(GameObject* root, int index, const levels::LevelFile& file) {
    if (!root || index < 0 || static_cast<size_t>(index) >= file.geometry.pieces.size())
        return nullptr;
    const std::string name =
        std::string(levels::PieceKindName(file.geometry.pieces[size_t(index)])) + " " +
        std::to_string(index);
    eng::Transform* t = root->transform().Find("Track/" + name);
    return t ? &t->gameObject() : nullptr;
}

// Pairs each entry's trigger volume with the thing it sets going. An entry whose piece cannot be
// found is logged and skipped, and the rest are still built.
void BuildMountain(eng::World& w, GameObject* root, const SecondGenLevel& level) {
    auto* pieces = w.Create("MountainPieces", &root->transform());
    int n = 0;
    for (const MountainPiece& m : level.mountain) {
        // Counts every entry, gates included, so the number in a log message is the index in the
        // file's list: "slide 2" is mountain[2].
        const std::string tag = m.kind + " " + std::to_string(n++);
        if (m.kind == "gate") {
            auto* gate = w.Create("Gate", &pieces->transform());
            gate->transform().SetPosition(m.gate.position);
            gate->transform().SetRotation(eng::Quaternion::Euler(0, m.gate.yaw, 0));
            gate->AddComponent<eng::BoxCollider>()->size = m.gate.size;
            auto* look = gate->AddComponent<eng::MeshRenderer>();
            look->mesh = eng::Primitives::Box(m.gate.size);
            look->color = eng::Color::FromBytes(220, 60, 50);
            auto* tween = gate->AddComponent<eng::TweenAnimation>();
            tween->animationType = eng::TweenAnimationType::LocalMove;
            // An offset, since isRelative is set: the default lift of 6 raises the gate six units
            // from where it was placed.
            tween->endValue = {0, m.lift, 0};
            tween->isRelative = true;
            tween->autoPlay = false;
            tween->duration = m.duration;
            auto* volume = scene_parts::TriggerVolume(w, pieces, "GateTrigger", m.trigger);
            auto* mover = volume->AddComponent<Moving_Object>();
            mover->triggerType = m.onExit ? TriggerType::Exit : TriggerType::Enter;
            mover->obj = tween;
            continue;
        }
        GameObject* piece = Piece(root, m.piece, level.file);
        if (!piece) {
            eng::LogError(level.file.path + ": mountain " + tag + ": no track piece " +
                          std::to_string(m.piece));
            continue;
        }
        if (m.kind == "slide") {
            auto* volume = scene_parts::TriggerVolume(w, pieces, "SlideTrigger", m.trigger);
            auto* mover = volume->AddComponent<Moving_Object>();
            mover->triggerType = m.onExit ? TriggerType::Exit : TriggerType::Enter;
            if (m.axis == "Y") {
                auto* slide = piece->AddComponent<DoMoveY>();
                slide->yValue = m.value;
                slide->duration = m.duration;
                slide->isFrom = true;
                // The handler holds an eng::Ref and tests it on each call, so a slide that no
                // longer exists is passed over.
                mover->onTriggerEvent.push_back([s = eng::Ref<DoMoveY>(slide)] {
                    if (s) s->DoRestart();
                });
            } else {
                auto* slide = piece->AddComponent<DoMove>();
                slide->axis = m.axis == "X" ? Axis::X : Axis::Z;
                slide->value = m.value;
                slide->duration = m.duration;
                slide->isFrom = true;
                mover->onTriggerEvent.push_back([s = eng::Ref<DoMove>(slide)] {
                    if (s) s->DoRestart();
                });
            }
        } else if (m.kind == "flipRamp") {
            // The kicker on a hinge at its foot: flat (tipped forward by its own angle) until
            // its "Ramp" state stands it up.
            const auto* kicker =
                std::get_if<levels::KickerDesc>(&level.file.geometry.pieces[size_t(m.piece)]);
            // The index is known to be in range, because Piece found the object. A piece that is
            // not a kicker is hinged with an angle of 20 degrees.
            const float angle = kicker ? kicker->angle : 20;
            auto* volume = scene_parts::TriggerVolume(w, pieces, "RampFlip", m.trigger);
            auto* hinge = w.Create("Hinge", &volume->transform());
            hinge->transform().SetPosition(piece->transform().position());
            hinge->transform().SetRotation(piece->transform().rotation());
            // The order matters: the hinge first takes the piece's pose, then the piece is
            // attached, and only then is the hinge tipped, carrying the piece along. Tipping
            // before attaching would leave the ramp standing. From here on the piece is no longer
            // under "Track", so a later entry with the same index is logged and skipped.
            piece->transform().SetParent(&hinge->transform(), true);
            hinge->transform().SetRotation(piece->transform().rotation() *
                                           eng::Quaternion::Euler(angle, 0, 0));
            // Read after the tipping, so this is the flat pose. With a 20 degree kicker whose flat
            // X angle is 20, the keys run from 20 to 0 in 0.6 s.
            const Vector3 flat = hinge->transform().localEulerAngles();
            const Vector3 up = flat - Vector3{angle, 0, 0};
            auto* anim = hinge->AddComponent<eng::AnimationPlayer>();
            anim->AddState("Ramp", 0.6f).Rotation({{0, flat}, {0.6f, up}});
            // Off from the start, so the ramp stays flat when the level loads.
            anim->SetEnabled(false);
            volume->AddComponent<RampFlip>();
        } else if (m.kind == "reveal") {
            auto* volume = scene_parts::TriggerVolume(w, pieces, "RevealTrigger", m.trigger);
            volume->AddComponent<PlaneEnableDisable>()->Plane = piece;
            // Only the piece is hidden. Its trigger volume hangs under "MountainPieces", not under
            // the piece, and so stays active.
            piece->SetActive(false);
        }
    }
}

// A camera that flies along `path` (world positions), looking at `look`.
GameObject* FlyCamera(eng::World& w, eng::Transform* parent, const std::string& name,
                      const std::vector<Vector3>& path, const Vector3& look, float seconds) {
    // The rig carries the animation and its child the camera, so a caller can switch the picture
    // off without switching off the rig.
    auto* rig = w.Create(name, parent);
    auto* camGo = w.Create(name + "Camera", &rig->transform());
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->depth = 4;
    std::vector<eng::Keyframe> moves, turns;
    for (size_t i = 0; i < path.size(); ++i) {
        // Spaces the keys evenly: three points over 3 s fall at 0, 1.5 and 3. The path needs at
        // least two points, as the divisor is the count less one.
        const float t = seconds * static_cast<float>(i) / static_cast<float>(path.size() - 1);
        moves.push_back({t, path[i]});
        const Vector3 d = look - path[i];
        const float yaw = std::atan2(d.x, d.z) * eng::kRad2Deg;
        // Negated because a positive X rotation looks down: a target 10 ahead and 10 below gives a
        // pitch of 45 and a yaw of 0.
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * eng::kRad2Deg;
        turns.push_back({t, {pitch, yaw, 0}});
    }
    rig->transform().SetPosition(path.front());
    auto* anim = rig->AddComponent<eng::AnimationPlayer>();
    auto& state = anim->AddState("Fly", seconds);
    state.Position(moves).Rotation(turns);
    anim->defaultState = "Fly";
    return rig;
}

}  // namespace

// Names the folder of a sub-mode's level files. Both career modes share one, and an empty name
// means the mode has none, which ShippedLevel relies on.
std::string Family(int modeNo) {
    switch (modeNo) {
        case sub_modes::kCareer:
        case sub_modes::kCareerRandom:
            return "career";
        case sub_modes::kRamps:
            return "ramps";
        case sub_modes::kMultiplayer:
            return "multiplayer";
        default:
            return "";
    }
}

// Level 3 of the career gives levels/gen2/career/03.json under the data folder.
std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int modeNo, int level) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.json", level);
    return dataDir / "levels" / "gen2" / Family(modeNo) / name;
}

SecondGenLevel LoadLevel(const std::filesystem::path& path) {
    SecondGenLevel out;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON comes back as a discarded value. A file that cannot be opened
    // reads as empty text and goes the same way; the raw text is then passed on, leaving the stunt
    // loader to report it.
    Json doc = Json::parse(text.str(), nullptr, false);
    std::vector<MountainPiece> mountain;
    std::string error;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("mountain")) {
        error = ReadMountain(doc["mountain"], path.string(), mountain);
        doc.erase("mountain");
    }
    // The rest is a stunt level file, read by the stunt levels' own loader.
    out.file = levels::ParseLevelText(doc.is_discarded() ? text.str() : doc.dump(), path.string());
    if (!error.empty() && out.file.playable) {
        out.file.playable = false;
        out.file.error = error;
        eng::LogError(error);
    }
    // A mountain error takes precedence here, even when the stunt loader found one of its own.
    out.error = error.empty() ? out.file.error : error;
    out.mountain = std::move(mountain);
    // This check has to wait for the parsed geometry. With five pieces, index 4 is the last
    // accepted; the first one beyond clears playable, which also keeps later entries from
    // replacing the message.
    for (const auto& m : out.mountain)
        if (m.piece >= static_cast<int>(out.file.geometry.pieces.size()) && out.file.playable) {
            out.file.playable = false;
            out.file.error = out.error =
                path.string() + ": mountain: no piece " + std::to_string(m.piece);
        }
    return out;
}

// Returns null for a level number outside 1 to LevelCount or a mode without a folder. The cache
// owns the result, so callers must not delete it.
const SecondGenLevel* ShippedLevel(int modeNo, int level) {
    if (level < 1 || level > sub_modes::LevelCount(modeNo) || Family(modeNo).empty())
        return nullptr;
    // By the file's path: a run pointed at another data folder reads that folder's levels.
    static std::map<std::filesystem::path, std::unique_ptr<SecondGenLevel>> cache;
    const std::filesystem::path path = LevelPath(ShippedDataDir(), modeNo, level);
    auto& slot = cache[path];
    // Failed loads are kept too: a non-null result may still be unplayable, and a file changed
    // later is not read again.
    if (!slot) slot = std::make_unique<SecondGenLevel>(LoadLevel(path));
    return slot.get();
}

// Builds nothing when the level is unknown or unplayable.
void BuildLevelScene(eng::SceneBuild& b, int modeNo, int n) {
    const SecondGenLevel* level = ShippedLevel(modeNo, n);
    if (!level || !level->file.playable) return;
    eng::World& w = b.world();
    auto built = levels::BuildLevelGeometry(w, level->file);
    // The gameplay scene holds the finish; the confetti belongs to the stunt levels.
    for (auto* go : built.finishPoints)
        if (go) w.Destroy(go);
    scene_parts::WalkTree(built.root, [&](GameObject& go) {
        if (go.tag == levels::kConfettiTag)
            w.Destroy(&go);
        else
            Equip(go, level->file);
    });
    // Comes after the tag walk, so the volumes made here are not visited by it.
    BuildMountain(w, built.root, *level);

    // The intro: a camera sweeping from above the finish back to the start.
    const auto& pieces = level->file.geometry.pieces;
    const Vector3 spawn = level->file.record.playerSpawnPoint.position;
    // Without any finish point the finish stays at the spawn, and so does the middle. With
    // several, the last objective's point is used.
    Vector3 finish = spawn;
    for (const auto& o : level->file.record.Objectives)
        if (o.FinishPoint) finish = o.FinishPoint->position;
    Vector3 middle = (spawn + finish) * 0.5f;
    // With the spawn at the origin and the finish at (0, 0, 200), the camera starts at (30, 45,
    // 170), passes (-40, 60, 100) and ends at (0, 12, -25), aimed at (0, 0, 100).
    auto* intro = FlyCamera(
        w, nullptr, "LevelAnim",
        {finish + Vector3{30, 45, -30}, middle + Vector3{-40, 60, 0}, spawn + Vector3{0, 12, -25}},
        middle, 3.0f);
    intro->tag = "LevelAnim";
    (void)pieces;
    // Takes in the ramps as well as both career modes.
    const bool careerLike = modeNo != sub_modes::kMultiplayer;
    if (careerLike && n == 2) {
        // Level 2's start cut-scene: a 10 s flight along the course; the car comes 7 s
        // before its end.
        auto* timeline = w.Create("Timeline1");
        timeline->tag = "Timeline1";
        auto* t = timeline->AddComponent<eng::Timeline>();
        t->duration = 10;
        auto* fly = FlyCamera(
            w, &timeline->transform(), "CutSceneFly",
            {spawn + Vector3{-30, 25, 40}, middle + Vector3{30, 35, 0}, spawn + Vector3{8, 6, -14}},
            spawn, 10);
        fly->SetActive(false);
        // Timeline, flight and activation window all last 10 s and must change together, or the
        // camera goes off before its flight ends or lingers after it.
        t->AddActivation(*fly, 0, 10);
    } else if (careerLike && n == 3) {
        // Level 3's: the cut-scene animator's long sweep while the timeline runs (17 s).
        auto* timeline = w.Create("Timeline1");
        timeline->tag = "Timeline1";
        auto* t = timeline->AddComponent<eng::Timeline>();
        t->duration = 17;
        auto* fly = FlyCamera(w, &timeline->transform(), "CutSceneAnimator",
                              {finish + Vector3{0, 30, 30}, middle + Vector3{50, 40, 0},
                               middle + Vector3{-50, 30, 0}, spawn + Vector3{8, 6, -14}},
                              middle, 17);
        // Found by its tag, so in the scene from the start; its camera shows while the
        // timeline plays.
        fly->tag = "CutSceneAnimator";
        // The timeline switches only the camera object, so this player stays off until something
        // else enables it.
        fly->GetComponent<eng::AnimationPlayer>()->SetEnabled(false);
        // Child 0 is the camera object, the only child FlyCamera gives the rig.
        auto* camera = &fly->transform().GetChild(0).gameObject();
        camera->SetActive(false);
        t->AddActivation(*camera, 0, 17);
    }
}

}  // namespace second_gen_levels
