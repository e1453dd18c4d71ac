// GetComponent and the type finds remember each cast by the component's complete type; the
// answers must stay exactly what dynamic_cast gives, for every shape of class, with many
// types on one object and after a component was destroyed and another attached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/engine_fixture.h"

namespace {

using testing_support::EngineTest;

// Compares the engine's component lookups with a plain dynamic_cast over each object's component
// list, using classes whose base parts sit at different offsets or are ambiguous. Two reference
// helpers walk the list in order and skip components pending destruction, and a checker compares
// their pointers with what GetComponent and GetComponents return. The later tests cover lookups
// after a component is destroyed and another attached, and world-wide finds over inactive and
// destroyed objects. Scenes are filled inside the fixture's Load callback, and the object pointers
// captured there are used after it returns.
struct Scorer {  // an interface outside the component tree
    virtual ~Scorer() = default;
    virtual int Score() const = 0;
};
struct Named {  // a base placed before the Component part
    virtual ~Named() = default;
    // Widens this base so that the Component part of a class listing it first lies well past the
    // object's start; a cast that reused an address without the right offset would then give a
    // visibly different pointer.
    int padding[5] = {};
};
struct ScorerA : Scorer {
    int Score() const override { return 1; }
};
struct ScorerB : Scorer {
    int Score() const override { return 2; }
};
// Virtual inheritance here and in ShareB leaves Diamond with a single Scorer part, so a cast to
// Scorer succeeds, unlike in TwoScorers, which holds two.
struct ShareA : virtual Scorer {};
struct ShareB : virtual Scorer {};

class Plain : public eng::Component {};
class Scored : public eng::Component, public Scorer {
public:
    int Score() const override { return 3; }
};
// Adds nothing to Scored but is a complete type of its own, so a lookup for Scored has to accept
// it while a lookup for MoreScored must reject a plain Scored.
class MoreScored : public Scored {};
class ComponentSecond : public Named, public eng::Component, public Scorer {
public:
    int Score() const override { return 4; }
};
// dynamic_cast to Scorer gives null because there are two Scorer parts to choose from, yet a cast
// to ScorerA or ScorerB still succeeds.
class TwoScorers : public eng::Component, public ScorerA, public ScorerB {};  // ambiguous
class Diamond : public eng::Component, public ShareA, public ShareB {
public:
    int Score() const override { return 5; }
};
// Each N makes a distinct component type, which is how one object comes to carry dozens of types.
template <int N>
class Filler : public eng::Component {};

// The reference answer for GetComponent: the first match in component order, with components
// pending destruction passed over.
template <class T>
T* FirstByDynamicCast(const eng::GameObject& go) {
    for (auto& c : go.components())
        if (!c->destroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> AllByDynamicCast(const eng::GameObject& go) {
    std::vector<T*> out;
    for (auto& c : go.components())
        if (!c->destroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Compares addresses, not just whether something was found, so a cast landing on the wrong base
// part fails too; for the list version, order and length must also agree.
template <class T>
void ExpectSameAsDynamicCast(const std::vector<eng::GameObject*>& objects) {
    for (auto* go : objects) {
        EXPECT_EQ(go->GetComponent<T>(), FirstByDynamicCast<T>(*go)) << go->name;
        EXPECT_EQ(go->GetComponents<T>(), AllByDynamicCast<T>(*go)) << go->name;
    }
}

// The comma fold runs left to right, so Filler<0> is attached first and the highest N last.
template <int... N>
void AddFillers(eng::GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Filler<N>>(), ...);
}

TEST(ComponentFind, CastsMatchDynamicCastForEveryClassShape) {
    EngineTest t;
    std::vector<eng::GameObject*> objects;
    t.Load(0, "Shapes", [&](eng::SceneBuild& b) {
        // Each object holds the shapes in another order, between many other types.
        for (int i = 0; i < 6; ++i) {
            auto* go = b.world().Create("Object" + std::to_string(i));
            // Parity and remainder by 3 pair up differently for each i from 0 to 5, so each of the
            // three shape orders appears once behind the 40 fillers and once ahead of them. For
            // example, i = 0 and i = 3 share an order, but only 3 has its fillers first.
            if (i % 2) AddFillers(*go, std::make_integer_sequence<int, 40>{});
            switch (i % 3) {
                case 0:
                    go->AddComponent<Plain>();
                    go->AddComponent<ComponentSecond>();
                    go->AddComponent<TwoScorers>();
                    go->AddComponent<Scored>();
                    break;
                case 1:
                    go->AddComponent<Diamond>();
                    go->AddComponent<MoreScored>();
                    go->AddComponent<Plain>();
                    break;
                default:
                    go->AddComponent<TwoScorers>();
                    go->AddComponent<MoreScored>();
                    go->AddComponent<ComponentSecond>();
                    go->AddComponent<Diamond>();
            }
            if (i % 2 == 0) AddFillers(*go, std::make_integer_sequence<int, 40>{});
            objects.push_back(go);
        }
    });
    for (int round = 0; round < 2; ++round) {  // the second round reads the remembered casts
        ExpectSameAsDynamicCast<Scorer>(objects);
        ExpectSameAsDynamicCast<ScorerA>(objects);
        ExpectSameAsDynamicCast<Named>(objects);
        ExpectSameAsDynamicCast<Scored>(objects);
        ExpectSameAsDynamicCast<MoreScored>(objects);
        ExpectSameAsDynamicCast<Plain>(objects);
        ExpectSameAsDynamicCast<Diamond>(objects);
        ExpectSameAsDynamicCast<Filler<7>>(objects);
        ExpectSameAsDynamicCast<Filler<39>>(objects);
        ExpectSameAsDynamicCast<eng::Component>(objects);
    }
    // The interface is reached through its own part of the object, not the Component part.
    auto* second = objects[0]->GetComponent<Scorer>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Score(), 4);
    EXPECT_EQ(objects[1]->GetComponent<Scorer>()->Score(), 5);
    EXPECT_EQ(objects[2]->GetComponent<Scorer>()->Score(), 3);  // the ambiguous one is no Scorer
    std::vector<Scorer*> found = t.world().FindObjectsOfType<Scorer>();
    // World order is expected to be creation order of the objects, then component order within
    // each. The three shape orders hold 2, 2 and 3 Scorers, and each is used twice, so 14 pointers
    // are compared.
    std::vector<Scorer*> expected;
    for (auto* go : objects)
        for (auto* s : AllByDynamicCast<Scorer>(*go)) expected.push_back(s);
    EXPECT_EQ(found, expected);
}

TEST(ComponentFind, ADestroyedComponentIsSkippedAndItsSlotReusedByTheNextOfItsType) {
    EngineTest t;
    eng::GameObject* go = nullptr;
    t.Load(0, "Destroy", [&](eng::SceneBuild& b) {
        go = b.world().Create("Holder");
        go->AddComponent<Scored>();
        go->AddComponent<ComponentSecond>();
    });
    auto* first = go->GetComponent<Scorer>();
    EXPECT_EQ(first->Score(), 3);
    // Only marks the component: the next lookup must already pass over it, although no frame has
    // run. The pointer in first is not used from here on.
    t.world().Destroy(go->GetComponent<Scored>());
    EXPECT_EQ(go->GetComponent<Scorer>()->Score(), 4);  // pending destruction: skipped at once
    t.Frame();
    EXPECT_EQ(go->GetComponent<Scored>(), nullptr);
    auto* again = go->AddComponent<MoreScored>();
    // The earlier lookup for Scored found nothing on this object, and that answer must not stick
    // once a derived MoreScored is attached.
    EXPECT_EQ(go->GetComponent<Scored>(), again);
    // ComponentSecond, which was never destroyed, and the new MoreScored.
    EXPECT_EQ(go->GetComponents<Scorer>().size(), 2u);
}

}  // namespace

namespace {

// Turns results into names so that a comparison checks both membership and order, and a failure
// prints something readable.
std::vector<std::string> Names(const std::vector<Scored*>& found) {
    std::vector<std::string> out;
    for (auto* s : found) out.push_back(s->gameObject().name);
    return out;
}

std::vector<std::string> Names(const std::vector<eng::GameObject*>& found) {
    std::vector<std::string> out;
    for (auto* go : found) out.push_back(go->name);
    return out;
}

TEST(ComponentFind, FindsSkipInactiveAndDoomedObjectsWhateverTheyHold) {
    EngineTest t;
    eng::GameObject *a = nullptr, *d = nullptr;
    t.Load(0, "Finds", [&](eng::SceneBuild& b) {
        // Gives each object a tag and a Scored, so that a find leaving one out does so because of
        // its state and not its contents.
        auto make = [&](const char* name, eng::Transform* parent) {
            auto* go = b.world().Create(name, parent);
            go->tag = "Marked";
            go->AddComponent<Plain>();
            go->AddComponent<Scored>();
            return go;
        };
        a = make("A", nullptr);
        make("B", nullptr)->SetActive(false);
        auto* p = b.world().Create("P");
        p->SetActive(false);
        make("C", &p->transform());  // active itself, under an inactive parent
        d = make("D", nullptr);
        auto* e = b.world().Create("E");
        e->tag = "Marked";
        // E holds only the derived type, so finds for Scored must reach it through its base.
        e->AddComponent<MoreScored>();
    });
    eng::World& w = t.world();
    w.Destroy(d);  // doomed: no find returns it from now on
    using Strings = std::vector<std::string>;
    EXPECT_EQ(Names(w.FindObjectsOfType<Scored>()), (Strings{"A", "E"}));
    // Asking for inactive objects brings back B and C but not D, whose destruction is pending.
    EXPECT_EQ(Names(w.FindObjectsOfType<Scored>(true)), (Strings{"A", "B", "C", "E"}));
    EXPECT_EQ(Names(w.FindGameObjectsWithTag("Marked")), (Strings{"A", "E"}));
    EXPECT_EQ(w.FindObjectOfType<Scored>()->gameObject().name, "A");
    EXPECT_EQ(w.Find("C"), nullptr);
    EXPECT_EQ(w.Find("D"), nullptr);
    EXPECT_EQ(w.Find("E")->name, "E");

    // With A off, E is the first active match, while the search that includes inactive objects
    // still starts at A.
    a->SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<Scored>()->gameObject().name, "E");
    EXPECT_EQ(w.FindObjectOfType<Scored>(true)->gameObject().name, "A");
    EXPECT_EQ(w.FindWithTag("Marked")->name, "E");
    EXPECT_EQ(w.FindObjectOfType<Diamond>(true), nullptr);
    t.Frame();
    // E was the last active holder, so the active-only finds now come back empty; the
    // inactive-inclusive list stays the same after the frame that follows D's destruction.
    w.Find("E")->SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<Scored>(), nullptr);
    EXPECT_EQ(w.FindWithTag("Marked"), nullptr);
    EXPECT_EQ(Names(w.FindObjectsOfType<Scored>(true)), (Strings{"A", "B", "C", "E"}));
}

}  // namespace
