/*
 * Replaces the text of the Text component on the same object once, at start. Without that
 * component nothing happens, and on an Other platform the text already there stays.
 */
#include "game/zigzag/UlkTextByPlatform.h"

#include "engine/engine.h"
#include "engine/ui/text.h"

void UlkTextByPlatform::Start() {
    auto* text = gameObject().GetComponent<eng::Text>();
    if (!text) return;
    switch (engine().platform().Kind()) {
        case eng::PlatformKind::Desktop:
            text->text = computerText;
            break;
        case eng::PlatformKind::Phone:
            text->text = mobileText;
            break;
        case eng::PlatformKind::Console:
            text->text = consoleText;
            break;
        case eng::PlatformKind::Other:
            break;
    }
}
