// The order of lifecycle calls that game components rely on, and the walks that must cope
// with objects changing under them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine_fixture.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::Journal;
using testing_support::Recorder;
using Lines = std::vector<std::string>;

namespace {

// A component whose Update runs a test-supplied action once.
class Action : public Component {
public:
    // A hook left empty makes its callback do nothing. Each one receives the component itself, so
    // an action can reach the world, the transform and the engine from there.
    std::function<void(Action&)> onUpdate, onStart, onEnable, onDisable, onDestroy;
    void Start() override {
        if (onStart) onStart(*this);
    }
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
    void Update() override {
        // The function is moved out before it is called, which is what limits it to one run. It
        // lives in f during the call, so an action may assign a new onUpdate without destroying
        // the code that is running.
        if (auto f = std::exchange(onUpdate, nullptr)) f(*this);
    }
};

// One scenario: run drives the engine and adds its own marker lines, and expected is the whole
// journal at the moment run returns, markers included.
struct Case {
    const char* what;
    std::function<void(EngineTest&, Journal&)> run;
    Lines expected;
};

class LifecycleOrder : public ::testing::TestWithParam<Case> {};

TEST_P(LifecycleOrder, RecordsTheExpectedSequence) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    GetParam().run(t, j);
    // Compared while the engine is still alive, so the OnDisable and OnDestroy lines of its
    // teardown come too late to count.
    EXPECT_EQ(j.lines, GetParam().expected) << GetParam().what;
}

const Case kCases[] = {
    {"a scene load wakes active objects parent first, then Start and focus on the first frame",
     [](EngineTest& t, Journal& j) {
         t.Load(0, "S", [&](SceneBuild& b) {
             auto* a = b.world().Create("A");
             a->AddComponent<Recorder>(j, "A");
             auto* child = b.world().Create("B", &a->transform());
             child->AddComponent<Recorder>(j, "B");
             // Added as the last step of the build function. It stands before A:Awake in the
             // expected list, which shows that nothing wakes while the scene is still being built.
             j.Add("built");
         });
         // Splits the load from the frame: Awake and OnEnable must fall before this line, Start
         // and Focus after it.
         j.Add("loaded");
         t.Frame();
     },
     {"built", "A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "loaded", "A:Start", "B:Start",
      "A:Focus", "B:Focus"}},
    {"an inactive object wakes on its first activation, and only then",
     [](EngineTest& t, Journal& j) {
         GameObject* x = nullptr;
         t.Load(0, "S", [&](SceneBuild& b) {
             x = b.world().Create("X");
             x->AddComponent<Recorder>(j, "X");
             // Switched off while the scene is still being built, so the load finds X inactive and
             // does not wake it.
             x->SetActive(false);
         });
         // Nothing is recorded here, as X is inactive. The frame also uses up the focus call of
         // the first frame, so the expected list has no X:Focus later on.
         t.Frame();
         j.Add("activate");
         x->SetActive(true);
         j.Add("frame");
         t.Frame();
         // Going off and on again gives OnDisable and OnEnable, but no second Awake.
         x->SetActive(false);
         x->SetActive(true);
     },
     {"activate", "X:Awake", "X:OnEnable", "frame", "X:Start", "X:OnDisable", "X:OnEnable"}},
    {"Instantiate wakes the new objects before it returns; Start waits for the next frame",
     [](EngineTest& t, Journal& j) {
         t.Load(0, "S", [](SceneBuild&) {});
         // Takes the first-frame focus call out of the way; without it Car and Wheel would get
         // Focus lines after their Start.
         t.Frame();
         Template tpl{"Car", [&](GameObject& root) {
                          root.AddComponent<Recorder>(j, "Car");
                          auto* wheel = root.world().Create("Wheel", &root.transform());
                          wheel->AddComponent<Recorder>(j, "Wheel");
                      }};
         t.world().Instantiate(tpl, {0, 1, 0}, Quaternion::identity());
         // Whatever stands before this marker happened inside Instantiate: both objects are awake
         // and enabled, and neither has started.
         j.Add("returned");
         t.Frame();
     },
     {"Car:Awake", "Car:OnEnable", "Wheel:Awake", "Wheel:OnEnable", "returned", "Car:Start",
      "Wheel:Start"}},
    {"a disabled component is awoken but not enabled; enabling it later starts it next frame",
     [](EngineTest& t, Journal& j) {
         Recorder* r = nullptr;
         t.Load(0, "S", [&](SceneBuild& b) {
             r = b.world().Create("R")->AddComponent<Recorder>(j, "R");
             r->SetEnabled(false);
         });
         // R is awake but disabled, so this frame adds no Start. The call stays owed until a frame
         // that finds the component enabled.
         t.Frame();
         r->SetEnabled(true);
         t.Frame();
     },
     {"R:Awake", "R:OnEnable", "R:Start"}},
    {"Start runs before the first fixed step and the first Update of the frame",
     [](EngineTest& t, Journal& j) {
         t.Load(0, "S", [&](SceneBuild& b) {
             b.world().Create("R")->AddComponent<Recorder>(j, "R")->logFrames = true;
         });
         // Drops the Awake and OnEnable of the load, so that the list holds exactly one frame.
         j.lines.clear();
         // A frame of 0.02 s brings one FixedUpdate in the expected list, while the 0.005 s frames
         // of a later test bring none.
         t.Frame(0.02);
     },
     {"R:Start", "R:Focus", "R:FixedUpdate", "R:Update", "R:LateUpdate"}},
    {"deactivating a parent disables its descendants; destroying calls OnDestroy at the end of the "
     "frame",
     [](EngineTest& t, Journal& j) {
         GameObject* p = nullptr;
         t.Load(0, "S", [&](SceneBuild& b) {
             p = b.world().Create("P");
             p->AddComponent<Recorder>(j, "P");
             b.world().Create("C", &p->transform())->AddComponent<Recorder>(j, "C");
         });
         t.Frame();
         j.lines.clear();
         // Takes effect inside the call and reaches C through its parent, although C itself was
         // not switched off. The parent's line comes first, both here and on the way back.
         p->SetActive(false);
         p->SetActive(true);
         // Only marks P as doomed: the marker line below is recorded before any teardown call. In
         // the frame that follows, P finishes OnDisable and OnDestroy before its child C begins.
         t.world().Destroy(p);
         j.Add("after Destroy");
         t.Frame();
     },
     {"P:OnDisable", "C:OnDisable", "P:OnEnable", "C:OnEnable", "after Destroy", "P:OnDisable",
      "P:OnDestroy", "C:OnDisable", "C:OnDestroy"}},
    {"quit: scene objects go first, then the survivors",
     [](EngineTest& t, Journal& j) {
         t.Load(0, "S", [&](SceneBuild& b) {
             auto* keep = b.world().Create("Keep");
             keep->AddComponent<Recorder>(j, "Keep");
             // Keep was created before Scene and still goes last, so the quit order comes from
             // this call and not from the order of creation.
             b.world().DontDestroyOnLoad(keep);
             b.world().Create("Scene")->AddComponent<Recorder>(j, "Scene");
         });
         t.Frame();
         j.lines.clear();
         // Called here rather than left to the fixture's destructor, because the journal is
         // compared before that destructor runs.
         t.engine->Shutdown();
     },
     {"Scene:OnDisable", "Scene:OnDestroy", "Keep:OnDisable", "Keep:OnDestroy"}},
};

// Makes one test per entry of kCases, named by its index; the what text in the failure message
// tells which scenario it was.
INSTANTIATE_TEST_SUITE_P(Engine, LifecycleOrder, ::testing::ValuesIn(kCases));

TEST(Lifecycle, DestroyedObjectsGetNoCallbacksAndFindsSkipThemUntilTheEndOfTheFrame) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    GameObject* target = nullptr;
    Action* killer = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) {
        // Created before the target so that its Update runs first. The Destroy call then hits an
        // object that the same walk has yet to reach.
        killer = b.world().Create("Killer")->AddComponent<Action>();
        target = b.world().Create("Target");
        target->tag = "Player";
        target->AddComponent<Recorder>(j, "T")->logFrames = true;
    });
    t.Frame(0.005);  // short frames: no fixed step in this test
    // The raw pointer dangles once the object is gone, so the check after the frame goes through a
    // Ref, which turns empty instead.
    Ref<GameObject> ref(target);
    killer->onUpdate = [&](Action& self) {
        self.world().Destroy(target);
        EXPECT_TRUE(ref) << "the object itself lives until the end of the frame";
        EXPECT_EQ(self.world().FindWithTag("Player"), nullptr);
        EXPECT_EQ(self.world().Find("Target"), nullptr);
    };
    // Set back just before the frame under test. With logFrames on, any Update or LateUpdate the
    // doomed target still got would show up in the comparison.
    j.lines.clear();
    t.Frame(0.005);
    EXPECT_FALSE(ref);
    // The target comes after the killer in the walk: no Update may follow the Destroy call.
    EXPECT_EQ(j.lines, (Lines{"T:OnDisable", "T:OnDestroy"}));
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    EngineTest t;
    GameObject* go = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) { go = b.world().Create("Temp"); });
    Ref<GameObject> ref(go);
    // The sums: 0.4 s of play leaves the object alive, the paused second adds nothing, and the
    // last 0.2 s bring game time to 0.6 s, past the delay of 0.5 s.
    t.world().Destroy(go, 0.5f);
    t.engine->RunFor(0.4);
    EXPECT_TRUE(ref);
    t.engine->clock().SetTimeScale(0);
    // If the delay ran on real time, 0.4 + 1.0 s would be well past 0.5 s and the object would be
    // gone here.
    t.engine->RunFor(1.0);
    EXPECT_TRUE(ref) << "a paused game does not run down the delay";
    t.engine->clock().SetTimeScale(1);
    t.engine->RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, CallbacksMayChangeTheWorldWhileItIsWalked) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    std::vector<Action*> actors;
    GameObject* other = nullptr;
    GameObject* parent = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) {
        // The actors update in creation order, A0 to A4. Each changes the world in its own way
        // during one and the same walk: adding, destroying, deactivating, moving in the hierarchy
        // and asking for a load.
        for (int i = 0; i < 5; ++i)
            actors.push_back(b.world().Create("A" + std::to_string(i))->AddComponent<Action>());
        other = b.world().Create("Other");
        other->AddComponent<Recorder>(j, "Other");
        parent = b.world().Create("Parent");
    });
    t.Frame();
    j.lines.clear();
    Template spawn{"Spawned", [&](GameObject& g) { g.AddComponent<Recorder>(j, "Spawned"); }};
    // The new object wakes inside this call, but the expected list has no Spawned:Start, since the
    // scene is replaced at the end of the same frame.
    actors[0]->onUpdate = [&](Action& a) { a.world().Instantiate(spawn); };
    // A3 is two places further on in the walk, so it must be skipped when its turn comes.
    actors[1]->onUpdate = [&](Action& a) { a.world().Destroy(&actors[3]->gameObject()); };
    // The disable is recorded on the spot, between the lines of Spawned and "load asked".
    actors[2]->onUpdate = [&](Action&) { other->SetActive(false); };
    actors[3]->onUpdate = [&](Action&) { ADD_FAILURE() << "destroyed earlier in the same walk"; };
    actors[4]->onUpdate = [&](Action& a) {
        // Moves the object being updated to another place in the hierarchy while the walk stands
        // on it.
        a.transform().SetParent(&parent->transform());
        // Asks for the scene that is running. The request waits for the end of the frame, so "load
        // asked" comes before the first teardown line.
        a.engine().scenes().LoadScene("S");
        j.Add("load asked");
    };
    // The build function runs a second time within this frame. It appends five more pointers to
    // actors and overwrites other and parent, so actors[0] to actors[4] now point at destroyed
    // components and must not be used.
    t.Frame();
    // The reload tears down in creation order; Other was already disabled.
    EXPECT_EQ(j.Take(), (Lines{"Spawned:Awake", "Spawned:OnEnable", "Other:OnDisable", "load asked",
                               "Other:OnDestroy", "Spawned:OnDisable", "Spawned:OnDestroy",
                               "Other:Awake", "Other:OnEnable"}));
    // The reload made a fresh scene; its objects are all there again.
    EXPECT_NE(t.world().Find("Other"), nullptr);
    // A3 was destroyed by A1 in the old scene; the rebuilt scene has it again, since the build
    // function makes all five.
    EXPECT_NE(t.world().Find("A3"), nullptr);
}

TEST(Lifecycle, ATeardownTakesTheChildrenItsCallbacksAddOnceEach) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    GameObject *root = nullptr, *kid = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) {
        root = b.world().Create("Root");
        kid = b.world().Create("Kid", &root->transform());
        kid->AddComponent<Recorder>(j, "Kid");
    });
    t.Frame();
    // A Ref rather than a pointer, because the object is created and destroyed within the one
    // frame below and the test then asks whether it is gone.
    Ref<GameObject> late;
    // The root's last words add a child to itself and one to its doomed child.
    root->AddComponent<Action>()->onDestroy = [&](Action& a) {
        late = a.world().Create("Late", &a.transform());
        late->AddComponent<Recorder>(j, "Late");
        // Kid still exists at this point: teardown goes from parent to children, so Root's
        // OnDestroy runs before Kid's turn and Kid can still be given a child.
        a.world().Create("Later", &kid->transform())->AddComponent<Recorder>(j, "Later");
    };
    j.lines.clear();
    // The callback does not run here but in the next frame, when the teardown happens. Root
    // carries no Recorder, so its part shows only through the Awake and OnEnable lines of what it
    // adds.
    t.world().Destroy(root);
    t.Frame();
    EXPECT_FALSE(late);
    EXPECT_EQ(t.world().Find("Late"), nullptr);
    EXPECT_EQ(t.world().Find("Later"), nullptr);
    // A zero count covers Root, Kid and both late additions, so nothing was left behind without a
    // parent.
    EXPECT_EQ(t.world().ObjectCount(), 0u);
    // Parent before children: the root's callbacks, the child's, then what they added.
    EXPECT_EQ(j.Take(), (Lines{"Late:Awake", "Late:OnEnable", "Later:Awake", "Later:OnEnable",
                               "Kid:OnDisable", "Kid:OnDestroy", "Late:OnDisable", "Late:OnDestroy",
                               "Later:OnDisable", "Later:OnDestroy"}));
}

TEST(Lifecycle, OnDestroyRunsOnlyForAwokenComponents) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    GameObject* sleeper = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) {
        sleeper = b.world().Create("Sleeper");
        sleeper->AddComponent<Recorder>(j, "Z");
        // Off before the load wakes the scene, so the component is torn down without ever having
        // had Awake.
        sleeper->SetActive(false);
    });
    t.world().Destroy(sleeper);
    t.Frame();
    // Without an Awake there may be no OnDisable or OnDestroy either. Any stray call would appear
    // with the label Z.
    EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, FindsCoverTagNameTypeAndDeepChildren) {
    Journal j;  // outlives the engine, whose teardown still records
    EngineTest t;
    t.Load(0, "S", [&](SceneBuild& b) {
        auto* root = b.world().Create("Root");
        auto* a = b.world().Create("Panel", &root->transform());
        auto* hidden = b.world().Create("Hidden", &a->transform());
        // Makes Deep inactive too, through its parent, though Deep itself was not switched off.
        // The tree is Root > Panel > Hidden > Deep, with Panel2 next to Panel.
        hidden->SetActive(false);
        b.world().Create("Deep", &hidden->transform())->AddComponent<Recorder>(j, "Deep");
        b.world().Create("Panel2", &root->transform())->tag = "GameController";
    });
    World& w = t.world();
    GameObject* root = w.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(w.Find("Hidden"), nullptr) << "finds by name see active objects only";
    ASSERT_NE(root->FindChild("Deep"), nullptr) << "child lookup includes inactive ones";
    EXPECT_EQ(root->FindChild("Deep")->name, "Deep");
    EXPECT_EQ(w.FindWithTag("GameController")->name, "Panel2");
    // The one Recorder sits on Deep under the inactive Hidden, so the plain search misses it and
    // the search with true finds it.
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(w.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    // The path is given from Root's children downwards, one name per level, and may pass through
    // an inactive object.
    EXPECT_NE(root->transform().Find("Panel/Hidden/Deep"), nullptr);
}

// Find by name goes through an index of the names: it must follow renames, new and destroyed
// objects, and still answer with the first found in creation order that is active.
TEST(Lifecycle, FindByNameFollowsRenamesCreationsAndDestruction) {
    EngineTest t;
    GameObject *first = nullptr, *second = nullptr;
    t.Load(0, "S", [&](SceneBuild& b) {
        first = b.world().Create("Twin");
        second = b.world().Create("Twin");
        b.world().Create("Other");
    });
    World& w = t.world();
    EXPECT_EQ(w.Find("Twin"), first) << "the first made of two with one name";
    first->SetActive(false);
    EXPECT_EQ(w.Find("Twin"), second) << "an inactive one is passed over";
    first->SetActive(true);
    // The rename is an assignment to name and not a call on the World, yet the very next Find must
    // already go by it.
    first->name = "Renamed";
    EXPECT_EQ(w.Find("Renamed"), first);
    EXPECT_EQ(w.Find("Twin"), second);
    // Changes the text in place, a second way for a name to change besides assignment.
    second->name += " grown";
    EXPECT_EQ(w.Find("Twin grown"), second);
    EXPECT_EQ(w.Find("Twin"), nullptr);
    GameObject* late = w.Create("Twin");
    EXPECT_EQ(w.Find("Twin"), late) << "one made after the index was";
    // The object stays in memory until the frame below, so Find has to leave it out for being
    // doomed, not for being gone.
    w.Destroy(late);
    EXPECT_EQ(w.Find("Twin"), nullptr) << "a doomed one is not found";
    t.Frame();
    EXPECT_EQ(w.Find("Twin"), nullptr) << "nor once it is gone";
    // The only Twin at this point: first is called Renamed and second is called Twin grown.
    GameObject* again = w.Create("Twin");
    EXPECT_EQ(w.Find("Twin"), again);
    first->name = std::string("Twin");
    EXPECT_EQ(w.Find("Twin"), first) << "renamed back, it is first in creation order again";
    // A scene load: the survivor is found before the new scene's namesake, the rest are gone.
    w.DontDestroyOnLoad(again);
    GameObject* next = nullptr;
    // Replaces scene S, so first and second are destroyed and their pointers are dead from here
    // on; again was kept and is older than next.
    t.Load(1, "Next", [&](SceneBuild& b) { next = b.world().Create("Twin"); });
    EXPECT_EQ(w.Find("Twin"), again);
    EXPECT_EQ(w.Find("Other"), nullptr);
    EXPECT_EQ(w.Find("Renamed"), nullptr);
    again->SetActive(false);
    EXPECT_EQ(w.Find("Twin"), next);
}

// The finds of per-frame code: more names than are remembered, asked for round after round,
// some missing, while objects of those names come and go.
TEST(Lifecycle, FindByNameStaysRightWhileNamesAreAskedForRoundAfterRound) {
    EngineTest t;
    t.Load(0, "S", [](SceneBuild&) {});
    World& w = t.world();
    const std::vector<std::string> names = {"Next", "FinalComplete", "Ok", "Car", "Coin", "Pause"};
    // The test's own model of what Find must return. Asking for a name not yet in the map inserts
    // a null pointer, which is the right answer for a missing object.
    std::map<std::string, GameObject*> want;
    // Twelve rounds go through the six names twice, so names are asked for again after they were
    // created and hidden in the first pass.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Nothing changes between the two passes, so an answer kept from the first, a miss
        // included, must come out the same in the second.
        for (int ask = 0; ask < 2; ++ask)
            for (const std::string& n : names) EXPECT_EQ(w.Find(n), want[n]) << n;
        // Each round one name gains an object, one loses it, one goes inactive or back.
        const std::string& gain = names[round % names.size()];
        const std::string& lose = names[(round + 2) % names.size()];
        const std::string& hide = names[(round + 4) % names.size()];
        if (!want[gain]) want[gain] = w.Create(gain);
        if (want[lose]) {
            w.Destroy(want[lose]);
            want[lose] = nullptr;
        }
        if (GameObject* h = want[hide]) {
            h->SetActive(!h->activeSelf());
            // Find passes over inactive objects, so the model forgets this one, and a later round
            // makes another of the same name. Next is created in round 0, hidden in round 2 and
            // created again in round 6 beside the inactive one.
            if (!h->activeSelf()) want[hide] = nullptr;
        }
        t.Frame();
    }
}

TEST(Lifecycle, SendMessageReachesRegisteredHandlersOnly) {
    EngineTest t;
    GameObject* go = nullptr;
    // Starts at a value the message does not carry, so a handler that was not called cannot pass
    // for one that was.
    double got = -1;
    int plain = 0;
    t.Load(0, "S", [&](SceneBuild& b) {
        go = b.world().Create("Receiver");
        auto* c = go->AddComponent<Action>();
        // Handlers are registered on a component but the messages go to its object. One handler
        // takes a number, the other none, and the int 25 sent below arrives as a double.
        c->OnMessage("AddCoins", [&](double v) { got = v; });
        c->OnMessage("Ping", [&] { ++plain; });
    });
    go->SendMessage("AddCoins", 25);
    go->SendMessage("Ping");
    go->SendMessage("Nobody");  // no receiver is not an error
    EXPECT_EQ(got, 25);
    EXPECT_EQ(plain, 1);
}

TEST(Lifecycle, RefsSurviveTheirTargetAndSceneLoads) {
    static Ref<GameObject> lastCheckpoint;  // game code keeps such refs in statics
    {
        EngineTest t;
        GameObject* cp = nullptr;
        t.Load(0, "Level", [&](SceneBuild& b) { cp = b.world().Create("Checkpoint"); });
        // Only registers the second scene. LoadScene below picks it by name and not by its index.
        t.engine->scenes().SetBuildEntry(1, "Menu", [](SceneBuild&) {});
        lastCheckpoint = cp;
        EXPECT_TRUE(lastCheckpoint);
        t.engine->scenes().LoadScene("Menu");
        EXPECT_TRUE(lastCheckpoint) << "a load asked for mid-frame waits for the end of the frame";
        t.Frame();
        EXPECT_FALSE(lastCheckpoint);
        EXPECT_EQ(lastCheckpoint.get(), nullptr);
    }
    // The engine that made the checkpoint has been destroyed with the block, and the static Ref
    // must still give an answer without it.
    EXPECT_FALSE(lastCheckpoint) << "and stays empty in the next test world";
}

TEST(Lifecycle, RefsFollowTheirTargetsWhileTheHandleTableGrowsAndReusesSlots) {
    EngineTest t;
    t.Load(0, "S", [](SceneBuild&) {});
    std::vector<GameObject*> first;
    std::vector<Ref<GameObject>> firstRefs;
    for (int i = 0; i < 8; ++i) {
        first.push_back(t.world().Create("First" + std::to_string(i)));
        firstRefs.emplace_back(first.back());
    }
    // Enough new objects that the table moves in memory more than once.
    std::vector<Ref<GameObject>> more;
    for (int i = 0; i < 20000; ++i) more.emplace_back(t.world().Create("More"));
    // The eight early refs were made before 20000 other handles, so they must find their targets
    // without relying on where the table stood at the time.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(firstRefs[i].get(), first[i]) << i;
    // Destroys entries 0, 2, 4 and 6, which leaves four slots to reuse; the odd entries stay alive
    // as a control.
    for (size_t i = 0; i < first.size(); i += 2) t.world().Destroy(first[i]);
    // Destroy takes effect at the end of a frame, so the slots are not free before this step.
    t.Frame(0.005);
    // New objects take the freed slots; the old refs to those slots stay empty.
    std::vector<Ref<GameObject>> reused;
    std::vector<GameObject*> reusedTargets;
    // Four new objects for the four freed slots. An old ref that went by the slot alone would now
    // point at one of them.
    for (int i = 0; i < 4; ++i) {
        reusedTargets.push_back(t.world().Create("Reused"));
        reused.emplace_back(reusedTargets.back());
    }
    for (size_t i = 0; i < first.size(); ++i) {
        if (i % 2 == 0)
            EXPECT_FALSE(firstRefs[i]) << i;
        else
            EXPECT_EQ(firstRefs[i].get(), first[i]) << i;
    }
    // The other half of the check: the new refs lead to the new objects.
    for (size_t i = 0; i < reused.size(); ++i) EXPECT_EQ(reused[i].get(), reusedTargets[i]) << i;
    EXPECT_EQ(more.back()->name, "More");
}

TEST(Transform, EulerAnglesFollowTheGamesFrame) {
    EXPECT_NEAR((Quaternion::Euler(0, 90, 0) * Vector3::forward()).x, 1.0f, 1e-5f)
        << "yaw 90 turns +Z into +X";
    struct Row {
        Vector3 euler;
    };
    // The angles are expected back in the range from 0 to 360, so 350 must return as 350 and not
    // as -10.
    for (Row r : {Row{{10, 20, 30}}, Row{{350, 0, 5}}, Row{{0, 270, 0}}, Row{{45, 135, 300}}}) {
        Vector3 back = Quaternion::Euler(r.euler).eulerAngles();
        EXPECT_NEAR(back.x, r.euler.x, 1e-3f);
        EXPECT_NEAR(back.y, r.euler.y, 1e-3f);
        EXPECT_NEAR(back.z, r.euler.z, 1e-3f);
    }
}

TEST(Transform, ParentingKeepsWorldPoseOrLocalValues) {
    EngineTest t;
    t.Load(0, "S", [](SceneBuild&) {});
    GameObject* platform = t.world().Create("Platform");
    GameObject* car = t.world().Create("Car");
    platform->transform().SetPosition({10, 0, 0});
    platform->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    car->transform().SetPosition({10, 1, 5});
    // With one argument the world pose is kept: the car stays at {10, 1, 5} and its local values
    // are worked out anew. With the platform at {10, 0, 0} turned by 90 degrees, they become about
    // {-5, 1, 0}.
    car->transform().SetParent(&platform->transform());
    EXPECT_NEAR(car->transform().position().z, 5, 1e-4f);
    platform->transform().SetPosition({20, 0, 0});
    EXPECT_NEAR(car->transform().position().x, 20, 1e-4f) << "a child moves with its parent";
    Vector3 local = car->transform().localPosition();
    // With false the local numbers are kept as they are and now read as world values, so the car
    // jumps to where local said. That is why the check below can ask for exact equality.
    car->transform().SetParent(nullptr, false);
    EXPECT_EQ(car->transform().position(), local);
}

// The engine keeps its answer to GetSystem per type: a system added later must be found, and
// a new engine (even where an old one stood in memory) must not get the old one's system.
TEST(EngineSystems, GetSystemFollowsAddedSystemsAndNewEngines) {
    struct Probe : EngineSystem {
        int id = 0;
    };
    struct Other : EngineSystem {};
    for (int round = 1; round <= 3; ++round) {
        EngineTest t;
        // Asked before a Probe exists, so that a remembered "not there" has a chance to go stale;
        // it must not outlast the AddSystem<Probe> call below.
        EXPECT_EQ(t.engine->GetSystem<Probe>(), nullptr) << "round " << round;
        t.engine->AddSystem<Other>();
        EXPECT_EQ(t.engine->GetSystem<Probe>(), nullptr) << "round " << round;
        // The round number marks which engine the system belongs to. An answer left over from the
        // engine before would carry a smaller id.
        t.engine->AddSystem<Probe>().id = round;
        ASSERT_NE(t.engine->GetSystem<Probe>(), nullptr) << "round " << round;
        EXPECT_EQ(t.engine->GetSystem<Probe>()->id, round);
        EXPECT_NE(t.engine->GetSystem<Other>(), nullptr);
    }
}

}  // namespace
