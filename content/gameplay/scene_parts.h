#pragma once
// Parts every level-playing scene builds the same way: painted shapes, the held driving
// buttons, the level's sounds (music, win and loss jingles, the clock's warning), a level
// record's clock and rewards, trigger volumes, and the pieces put on a level's tagged
// triggers. The stunt levels' "GamePlay" and the second generation's "GamePlaynew" both use
// them.

#include <functional>
#include <string>

#include "content/levels/level_file.h"
#include "content/ui/menu_widgets.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "game/stunt/LevelRecords.h"

namespace scene_parts {

// An object drawing `mesh` in `color`, under `parent` (or at the top).
eng::GameObject* Painted(eng::World& w, const std::string& name, eng::GameObject* parent,
                         eng::MeshPtr mesh, eng::Color color);
// The same, placed at `at` and turned by `euler` (degrees) in its parent's space.
eng::GameObject* Painted(eng::World& w, const std::string& name, eng::GameObject* parent,
                         eng::MeshPtr mesh, eng::Color color, eng::Vector3 at,
                         eng::Vector3 euler = {});

// A centred text of `fontSize` under `parent`.
eng::Text* Label(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vector2 pos,
                 eng::Vector2 size, const std::string& text, int fontSize,
                 eng::Color color = menu_ui::palette::kText);

// A button held down by a finger: its virtual button is what the driving input reads.
eng::GameObject* HoldButton(eng::World& w, eng::GameObject* parent, const std::string& name,
                            eng::Vector2 pos, eng::Vector2 size, const std::string& caption,
                            eng::Color color);

// The "SFXController" with its looping music, the win and loss jingles and the clock's
// ticking warning (off until the last seconds), into `sfx`.
void LevelSounds(eng::World& w, SFX_Objects& sfx, float musicVolume);

// The record's clock, rewards and reward bands into `d`.
void CopyClockAndRewards(Level_Data& d, const levels::LevelRecordDesc& r);

// A trigger box of `v`'s size and pose on the trigger layer.
eng::GameObject* TriggerVolume(eng::World& w, eng::GameObject* parent, const std::string& name,
                               const levels::VolumeDesc& v);

// `f` on `go` and every object below it, parents first.
void WalkTree(eng::GameObject* go, const std::function<void(eng::GameObject&)>& f);

// The nitro pad on a trigger tagged as one, with the file's thrust and duration for the pad
// at that place.
void EquipNitroPad(eng::GameObject& go, const levels::LevelFile& file);

}  // namespace scene_parts
