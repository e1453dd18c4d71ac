/*
 * Polls for a failed save, puts up a banner with the reason and hides it again after a set time.
 * Animate takes a problem from progress_file, builds the canvas, band and label in code and sets
 * the hide time; later calls compare that time with the real clock, so a paused game does not hold
 * the banner up.
 */
#include "content/ui/save_notice.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ProgressFile.h"

namespace content {

namespace {
constexpr int kNoticeOrder = 900;  // above the game's canvases, below the SDK stand-ins' own
}

eng::GameObject* SaveProblemNotice::strip() const {
    // Null until a problem has been announced; a strip that was hidden still exists but also gives
    // null.
    eng::GameObject* root = root_.get();
    return root && root->activeSelf() ? root : nullptr;
}

void SaveProblemNotice::Animate(eng::Engine& engine) {
    const eng::Ticks now = engine.clock().realTicks();
    if (auto problem = progress_file::TakeProblemToAnnounce()) {
        // A problem without a file name brings its reason as the whole message.
        message_ = problem->file.empty()
                       ? problem->reason
                       : "Progress could not be saved (" + problem->file + ": " + problem->reason +
                             "). It is kept, and the game tries again at every save.";
        eng::World& w = engine.world();
        eng::GameObject* root = w.Create("SaveProblemNotice");
        root->AddComponent<eng::Canvas>()->sortingOrder = kNoticeOrder;
        w.DontDestroyOnLoad(root);
        eng::GameObject* band = w.Create("SaveProblemBand", &root->transform());
        auto* rt = band->AddComponent<eng::RectTransform>();
        // Both anchors lie on the parent's top edge and the pivot on the band's own, so it spans
        // the full width and hangs 96 units down.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 96};
        band->AddComponent<eng::Image>()->color = eng::Color(0.55f, 0.08f, 0.08f, 0.92f);
        eng::GameObject* label = w.Create("SaveProblemText", &band->transform());
        label->AddComponent<eng::RectTransform>()->Stretch();
        auto* text = label->AddComponent<eng::Text>();
        text->text = message_;
        text->fontSize = 26;
        text->alignment = eng::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        root_ = root;
        text_ = text;
        hideAt_ = now + eng::SecondsToTicks(kShowSeconds);
    }
    if (eng::GameObject* root = strip(); root && now >= hideAt_) root->SetActive(false);
}

}  // namespace content
