/*
 * Drops destroyed patches, sorts the rest by Z and moves the first one a patch length past the
 * last. Patches at 0, 100 and 200 become 100, 200 and 300. FindNextPatchPosition relies on that
 * sort, since it reads the last element.
 */
#include "game/minigames/EnvironmentRegenerator.h"

#include <algorithm>

#include "engine/core/game_object.h"

void EnvironmentRegenerator::Regenerate() {
    std::erase_if(patches, [](const eng::Ref<eng::GameObject>& p) { return !p; });
    if (patches.size() < 2) return;
    std::stable_sort(patches.begin(), patches.end(), [](const auto& a, const auto& b) {
        return a->transform().position().z < b->transform().position().z;
    });
    patches.front()->transform().SetPosition(FindNextPatchPosition());
}

eng::Vector3 EnvironmentRegenerator::FindNextPatchPosition() const {
    return patches.back()->transform().position() + eng::Vector3::forward() * patchLengthZ;
}
