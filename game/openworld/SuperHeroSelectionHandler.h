#pragma once
// The open world's hero picker: the picker camera glides between the display heroes (Next,
// Previous, or the N and P keys), and the select button hands the hero on display to the
// open-world mode, which plays a round with it. A picked hero is not offered again.
//
// What differs from a literal reading of the design, and why: with no camera spot left,
// Next and Previous would divide by zero and Select would hand on a hero that is not there;
// both are refused with a log line. The last hero of the carousel is never removed (the mode
// keeps its own last hero too, see Vandor_ModeHandler), so a scene with fewer heroes than
// rounds offers its last hero again rather than an empty carousel.

#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class SuperHeroSelectionHandler : public eng::Component {
public:
    eng::Ref<eng::GameObject> DummyHeros;          // one child per display hero, hero order
    eng::Ref<eng::GameObject> HeroSelectionPanel;  // Next, Previous and Select
    static inline int SelectedHero = 0;            // the picked hero in the current list
    eng::Ref<eng::GameObject> SelectionCamera;
    std::vector<eng::Ref<eng::GameObject>> SuperHeroCameraPoints;  // one spot per hero
    static inline eng::Ref<SuperHeroSelectionHandler> Instance;
    int pointer = 0;  // the hero on display

    static constexpr float kCameraGlide = 1;  // seconds

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Next();
    void Previous();
    void SelectSuperHero();
    void ResetSelection();

    int heroesOffered() const { return static_cast<int>(SuperHeroCameraPoints.size()); }

private:
    void MoveCamera();
    eng::TweenPtr glide_;
};
