// What the canvases show, in order: the canvases are kept in a list of their own rather than
// searched for, so the list must follow activation, disabling, destruction and new canvases,
// and see only its own world; tints and check marks set on objects above a widget (above
// its canvas too) still reach it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_draw_list.h"
#include "presentation_fixture.h"

namespace {

using namespace presentation;
using eng::GameObject;

std::vector<std::string> Drawn(eng::World& world, eng::UiDrawList* list = nullptr) {
    eng::UiDrawList local;
    eng::UiDrawList& out = list ? *list : local;
    eng::BuildUiDrawList(world, {1280, 720}, {}, false, out);
    std::vector<std::string> names;
    for (auto& item : out.items) names.push_back(item.object ? item.object->name : "?");
    return names;
}

GameObject* Panel(eng::World& w, const std::string& name, GameObject* parent) {
    auto* go = MakeWidget(w, name, parent, {0, 0}, {100, 100});
    go->AddComponent<eng::Image>();
    return go;
}

class UiDrawList : public Presentation {};

TEST_F(UiDrawList, CanvasesFollowSortingOrderThenCreationAsTheWorldChanges) {
    GameObject *top = nullptr, *hidden = nullptr, *off = nullptr;
    Build([&](eng::World& w) {
        top = MakeCanvas(w, "Top", 1);
        Panel(w, "TopPanel", top);
        Panel(w, "MidPanel", MakeCanvas(w, "Mid", 0));
        Panel(w, "LowPanel", MakeCanvas(w, "Low", 0));
        hidden = MakeCanvas(w, "Hidden", 0);
        Panel(w, "HiddenPanel", hidden);
        hidden->SetActive(false);
        off = MakeCanvas(w, "Off", -1);
        Panel(w, "OffPanel", off);
        off->GetComponent<eng::Canvas>()->SetEnabled(false);
    });
    eng::World& w = engine_->world();
    EXPECT_EQ(Drawn(w), (std::vector<std::string>{"MidPanel", "LowPanel", "TopPanel"}));

    hidden->SetActive(true);
    off->GetComponent<eng::Canvas>()->SetEnabled(true);
    EXPECT_EQ(Drawn(w), (std::vector<std::string>{"OffPanel", "MidPanel", "LowPanel", "HiddenPanel",
                                                  "TopPanel"}));

    w.Destroy(top);  // gone at once for the finds, and for good at the end of the frame
    EXPECT_EQ(Drawn(w),
              (std::vector<std::string>{"OffPanel", "MidPanel", "LowPanel", "HiddenPanel"}));
    Frame();
    // Equal sorting orders keep the order the canvases' objects were made in.
    Panel(w, "LatePanel", MakeCanvas(w, "Late", 0));
    off->GetComponent<eng::Canvas>()->sortingOrder = 0;
    EXPECT_EQ(Drawn(w), (std::vector<std::string>{"MidPanel", "LowPanel", "HiddenPanel", "OffPanel",
                                                  "LatePanel"}));

    {
        // Another engine's canvas, alive at the same time, is not this world's.
        eng::Engine other(Options(FreshDir("other")));
        other.scenes().SetBuildEntry(0, "Other", [](eng::SceneBuild& b) {
            Panel(b.world(), "OtherPanel", MakeCanvas(b.world(), "OtherCanvas", 0));
        });
        other.scenes().LoadImmediately(0);
        EXPECT_EQ(Drawn(other.world()), (std::vector<std::string>{"OtherPanel"}));
        EXPECT_EQ(Drawn(w).size(), 5u);
    }
    engine_->scenes().SetBuildEntry(1, "Empty", [](eng::SceneBuild&) {});
    engine_->scenes().LoadImmediately(1);  // none of the canvases above is left
    EXPECT_TRUE(Drawn(w).empty());
}

TEST_F(UiDrawList, TintsAndCheckMarksComeFromTheNearestOwnerAboveEvenOutsideTheCanvas) {
    eng::Toggle* outerToggle = nullptr;
    eng::Button *outerButton = nullptr, *rowButton = nullptr;
    Build([&](eng::World& w) {
        // A toggle and a button on an object that holds the canvas.
        auto* holder = w.Create("Holder");
        outerToggle = holder->AddComponent<eng::Toggle>();
        outerToggle->isOn = false;
        outerButton = holder->AddComponent<eng::Button>();
        outerButton->interactable = false;
        auto* canvas = MakeCanvas(w, "Canvas", 0);
        canvas->transform().SetParent(&holder->transform());
        auto* check = Panel(w, "Check", canvas);
        outerToggle->graphic = check->GetComponent<eng::Image>();
        auto* tinted = Panel(w, "Tinted", canvas);
        outerButton->targetGraphic = tinted->GetComponent<eng::Image>();
        // A button tints its own graphic, not its child's.
        auto* row = Panel(w, "Row", canvas);
        rowButton = row->AddComponent<eng::Button>();
        rowButton->disabledColor = eng::Color(0.5f, 0.5f, 0.5f, 1);
        rowButton->interactable = false;
        Panel(w, "Inner", row);
    });
    eng::World& w = engine_->world();
    eng::UiDrawList list;
    EXPECT_EQ(Drawn(w, &list), (std::vector<std::string>{"Tinted", "Row", "Inner"}));
    const eng::Color disabled = outerButton->disabledColor;
    EXPECT_FLOAT_EQ(list.items[0].color.r, disabled.r);
    EXPECT_FLOAT_EQ(list.items[0].color.a, disabled.a);
    EXPECT_FLOAT_EQ(list.items[1].color.r, 0.5f);
    EXPECT_FLOAT_EQ(list.items[2].color.r, 1.0f);

    outerToggle->isOn = true;
    outerButton->interactable = true;
    rowButton->interactable = true;
    EXPECT_EQ(Drawn(w, &list), (std::vector<std::string>{"Check", "Tinted", "Row", "Inner"}));
    EXPECT_FLOAT_EQ(list.items[1].color.r, outerButton->normalColor.r);
    EXPECT_FLOAT_EQ(list.items[2].color.r, rowButton->normalColor.r);
}

}  // namespace
