/*
 * Keeps one hand pointer per car in two lists matched by index, so both must grow and shrink
 * together. Adding or removing a car ends in ActivePointer, which hides them all and shows the
 * front one.
 */
#include "game/stunt/Tutorial.h"

#include <algorithm>

#include "engine/core/transform.h"

void Tutorial::AddCar(eng::GameObject* GO) {
    if (!GO) return;
    cars.push_back(GO);
    eng::GameObject* pointer = handPointerTemplate ? world().Instantiate(handPointerTemplate)
                                                   : world().Create("HandPointer");
    pointers.push_back(pointer);
    pointer->transform().SetParent(&GO->transform(), false);
    // The pointer sits at the car's own origin and moves with it as its child.
    pointer->transform().SetLocalPosition({});
    pointer->transform().SetLocalRotation(eng::Quaternion::identity());
    pointer->SetActive(false);
    ActivePointer();
}

void Tutorial::ActivePointer() {
    for (auto& p : pointers)
        if (p) p->SetActive(false);
    if (!pointers.empty() && pointers.front()) pointers.front()->SetActive(true);
}

void Tutorial::CarExit(eng::GameObject* exitedCar) {
    if (pointers.empty()) return;
    auto it = std::find_if(
        cars.begin(), cars.end(),
        [exitedCar](const eng::Ref<eng::GameObject>& c) { return c.get() == exitedCar; });
    if (it == cars.end()) return;
    auto i = static_cast<size_t>(it - cars.begin());
    if (i < pointers.size()) {
        if (pointers[i]) pointers[i]->SetActive(false);
        // Erasing the same index from both lists keeps the later cars paired with their pointers.
        pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    cars.erase(it);
    ActivePointer();
}
