#include "game/menus/MenuServices.h"

namespace {
MenuServices& Slot() {
    static MenuServices services;
    return services;
}
}  // namespace

MenuServices& MenuServices::Get() { return Slot(); }

void MenuServices::Reset() { Slot() = MenuServices{}; }
