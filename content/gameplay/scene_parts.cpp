/*
 * Small building blocks for assembling scenes: coloured mesh objects, UI labels and hold buttons,
 * level audio, trigger boxes and the copying of clock and reward values into a level's data. The
 * helpers keep no state of their own; they add objects to the world they are given or fill in the
 * structure passed by reference. Placement has to come before nitro setup, because a pad finds its
 * settings by where it stands.
 */
#include "content/gameplay/scene_parts.h"

#include "content/levels/level_geometry.h"
#include "content/ui/menu_widgets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/input/virtual_button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "game/stunt/NitroTriggerer.h"

namespace scene_parts {

using eng::GameObject;

GameObject* Painted(eng::World& w, const std::string& name, GameObject* parent, eng::MeshPtr mesh,
                    eng::Color color) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
    return go;
}

// Position and angles are local, so they are relative to the parent when there is one.
GameObject* Painted(eng::World& w, const std::string& name, GameObject* parent, eng::MeshPtr mesh,
                    eng::Color color, eng::Vector3 at, eng::Vector3 euler) {
    auto* go = Painted(w, name, parent, std::move(mesh), color);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalEulerAngles(euler);
    return go;
}

eng::Text* Label(eng::World& w, GameObject* parent, const std::string& name, eng::Vector2 pos,
                 eng::Vector2 size, const std::string& text, int fontSize, eng::Color color) {
    return menu_ui::MakeLabel(w, name, parent, pos, size, text, fontSize,
                              eng::TextAnchor::MiddleCenter, color);
}

GameObject* HoldButton(eng::World& w, GameObject* parent, const std::string& name, eng::Vector2 pos,
                       eng::Vector2 size, const std::string& caption, eng::Color color) {
    auto* b = menu_ui::MakeButton(w, name, parent, pos, size, caption, color, {}, 28);
    // The object's name doubles as the input name, so renaming the object also changes which
    // button the driving input sees.
    b->gameObject().AddComponent<eng::VirtualButton>()->buttonName = name;
    return &b->gameObject();
}

void LevelSounds(eng::World& w, SFX_Objects& sfx, float musicVolume) {
    auto* controller = w.Create("SFXController");
    auto* music = w.Create("BGMusic", &controller->transform());
    auto* loop = music->AddComponent<eng::AudioSource>();
    loop->clip = eng::clips::MenuMusic();
    loop->loop = true;
    loop->playOnAwake = true;
    loop->volume = musicVolume;
    // Assigning replaces any loops already listed; the list holds the object, not its audio
    // source.
    sfx.BGMusicLoops = {music};
    sfx.LevelCompleteSFX = eng::clips::Jingle();
    sfx.LevelFailedSFX = eng::clips::Impact();
    auto* warn = w.Create("CountDownWarning", &controller->transform());
    auto* tick = warn->AddComponent<eng::AudioSource>();
    tick->clip = eng::clips::Beep();
    tick->loop = true;
    tick->playOnAwake = true;
    // The beep is set to loop and play on awake, so the object stays inactive until the warning is
    // wanted.
    warn->SetActive(false);
    sfx.CountDown = warn;
}

// Plain fields are overwritten, but reward bands are appended, so filling the same record twice
// would double them.
void CopyClockAndRewards(Level_Data& d, const levels::LevelRecordDesc& r) {
    d.isTimeBased = r.isTimeBased;
    d.Minutes = r.Minutes;
    d.Seconds = r.Seconds;
    d.GiveReward = r.GiveReward;
    d.coinsReward = r.coinsReward;
    d.coinsBonus = r.coinsBonus;
    for (const auto& band : r.RewardLevels) {
        Reward_Data rd{band.MinTime, band.MaxTime, {}};
        // The cast checks no range: the file's numbers must match the values of RewardTypes.
        for (const auto& info : band.RewardInfo)
            rd.RewardInfo.push_back({static_cast<RewardTypes>(info.RewardType), info.RewardAmount});
        d.RewardLevels.push_back(rd);
    }
}

GameObject* TriggerVolume(eng::World& w, GameObject* parent, const std::string& name,
                          const levels::VolumeDesc& v) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    go->SetLayer(levels::kTriggerLayer);
    // Set after parenting and not as a local position, unlike in Painted.
    go->transform().SetPosition(v.position);
    go->transform().SetRotation(eng::Quaternion::Euler(0, v.yaw, 0));
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->size = v.size;
    box->isTrigger = true;
    return go;
}

// Visits a parent before its children, depth first; null is ignored. Children are reached by index
// with the count reread each turn, so f can add children but should not detach or reorder
// siblings.
void WalkTree(GameObject* go, const std::function<void(GameObject&)>& f) {
    if (!go) return;
    f(*go);
    auto& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) WalkTree(&t.GetChild(i).gameObject(), f);
}

void EquipNitroPad(GameObject& go, const levels::LevelFile& file) {
    auto* pad = go.AddComponent<NitroTriggerer>();
    go.AddComponent<eng::AudioSource>()->clip = eng::clips::Impact();
    // Distance below 0.01 counts as the same pad: 0.005 off matches, 0.02 does not. Without a
    // match the component keeps its defaults; if several entries match, the last one wins.
    for (const auto& p : file.geometry.nitroPads)
        if (eng::Vector3::Distance(p.volume.position, go.transform().position()) < 0.01f) {
            pad->forceAmount = p.forceAmount;
            pad->durationOfNitro = p.durationOfNitro;
        }
}

}  // namespace scene_parts
