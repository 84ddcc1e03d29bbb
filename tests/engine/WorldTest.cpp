#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/CaseNames.h"

using namespace bf;

namespace {
std::vector<std::string>* g_trace = nullptr;

struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string i) : id(std::move(i)) {}
    void Rec(const char* what) {
        if (g_trace) g_trace->push_back(id + "." + what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

struct TraceScope {
    std::vector<std::string> lines;
    TraceScope() { g_trace = &lines; }
    ~TraceScope() { g_trace = nullptr; }
};
}  // namespace

TEST(World, TemplateComponentsAllAwakeBeforeAnyStart) {
    World w;
    TraceScope t;
    w.Instantiate([](Transform*) {
        auto* go = GameObject::Create("a");
        go->AddComponent<Tracer>("a");
        auto* child = GameObject::Create("b", go->transform());
        child->AddComponent<Tracer>("b");
        return go;
    });
    w.Step(1.0f / 60);
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",   "a.Start",
                                      "b.Start", "a.Update",   "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(t.lines, expected);
}

TEST(World, DeactivationDisablesSubtreeAndDestroyIsDeferred) {
    World w;
    TraceScope t;
    auto* root = w.CreateObject("root");
    root->AddComponent<Tracer>("r");
    auto* child = w.CreateObject("child", root->transform());
    child->AddComponent<Tracer>("c");
    w.Step(0.1f);
    t.lines.clear();
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(t.lines, (std::vector<std::string>{"r.OnDisable", "c.OnDisable"}));
    root->SetActive(true);
    t.lines.clear();
    w.Destroy(root);
    EXPECT_EQ(w.objects().size(), 2u);  // still there until the frame ends
    w.Step(0.1f);
    EXPECT_TRUE(w.objects().empty());
    EXPECT_EQ(t.lines,
              (std::vector<std::string>{"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy"}));
}

TEST(World, SeveralObjectsDestroyedInOneFrameAllGo) {
    World w;
    TraceScope t;
    auto* a = w.CreateObject("a");
    a->AddComponent<Tracer>("a");
    auto* b = w.CreateObject("b");
    b->AddComponent<Tracer>("b");
    auto* bChild = w.CreateObject("b.child", b->transform());
    bChild->AddComponent<Tracer>("bc");
    auto* keep = w.CreateObject("keep");
    w.Step(0.1f);
    t.lines.clear();
    w.Destroy(a);
    w.Destroy(bChild);
    w.Destroy(b);
    w.Step(0.1f);
    ASSERT_EQ(w.objects().size(), 1u);
    EXPECT_EQ(w.objects()[0].get(), keep);
    EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), "b.OnDestroy"), 1);
    EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), "bc.OnDestroy"), 1);
}

// One frame runs updates, then routines, then tweens, then late updates. An object destroyed in
// its Update is skipped by the later phases' dispatch (its routine and tween, started before,
// still run this frame) and is gone when the frame ends.
TEST(World, OneFrameRunsUpdateRoutinesTweensLateUpdateThenDestroys) {
    struct SelfDestroying : Tracer {
        SelfDestroying() : Tracer("a") {}
        void Update() override {
            Tracer::Update();
            Destroy(gameObject());
        }
    };
    World w;
    TraceScope t;
    auto* tracer = w.CreateObject("a")->AddComponent<SelfDestroying>();
    tracer->StartCoroutine([](Tracer* self) -> Routine {
        co_await NextFrame();
        self->Rec("Routine");
    }(tracer));
    Tweens::To([] { return 0.0f; }, [tracer](float) { tracer->Rec("Tween"); }, 1.0f, 10.0f);
    t.lines.clear();
    // A second object shows the late phase still runs for everyone else.
    w.CreateObject("b")->AddComponent<Tracer>("b");
    t.lines.clear();
    w.Step(1.0f / 60);
    std::vector<std::string> expected{"a.Start", "b.Start",      "a.Update",    "b.Update",   "a.Routine",
                                      "a.Tween", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(t.lines, expected);
    EXPECT_EQ(w.objects().size(), 1u);
}

// Start follows the order the components were added in, whenever they woke: one that a Start
// enables further on starts in the same frame, one it enables further back in the next. A
// component without an Update of its own still starts, and one added during the frame waits.
TEST(World, StartsGoInTheOrderComponentsWereAddedWhenTheyWoke) {
    struct Waker : Tracer {
        std::vector<GameObject*> wake;
        GameObject* spawnParent = nullptr;
        explicit Waker(std::string id) : Tracer(std::move(id)) {}
        void Start() override {
            Tracer::Start();
            for (GameObject* go : wake) go->SetActive(true);
            if (spawnParent)
                GameObject::Create("late", spawnParent->transform())->AddComponent<Tracer>("late");
        }
    };
    struct StartOnly : Component {
        void Start() override {
            if (g_trace) g_trace->push_back("quiet.Start");
        }
    };
    World w;
    TraceScope t;
    GameObject* early = w.CreateObject("early");
    early->SetActive(false);
    early->AddComponent<Tracer>("early");
    auto* waker = w.CreateObject("waker")->AddComponent<Waker>("w");
    w.CreateObject("quiet")->AddComponent<StartOnly>();
    GameObject* further = w.CreateObject("further");
    further->SetActive(false);
    further->AddComponent<Tracer>("further");
    waker->wake = {early, further};
    waker->spawnParent = further;
    t.lines.clear();
    w.Step(1.0f / 60);
    std::vector<std::string> first{"w.Start", "quiet.Start", "further.Start", "w.Update", "further.Update"};
    std::vector<std::string> got;
    for (auto& l : t.lines)
        if (l.find("Start") != std::string::npos || l.find("Update") != std::string::npos) got.push_back(l);
    got.erase(
        std::remove_if(got.begin(), got.end(), [](auto& l) { return l.find("Late") != std::string::npos; }),
        got.end());
    EXPECT_EQ(got, first);
    t.lines.clear();
    w.Step(1.0f / 60);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "w.Update",
                                                 "further.Update", "late.Update", "early.LateUpdate",
                                                 "w.LateUpdate", "further.LateUpdate", "late.LateUpdate"}));
}

// ---------------------------------------------------------------- objects going together

namespace {

// A component that, as it goes, asks a peer that goes with it (a bone telling its pool it is
// gone, while the pool goes too); it notes how many of the batch had been freed by then.
int g_freed = 0;
struct Peer : Component {
    Peer* other = nullptr;
    int asked = 0;
    std::vector<int>* freedAtOnDestroy = nullptr;
    ~Peer() override { ++g_freed; }
    void OnDestroy() override {
        if (other) ++other->asked;
        if (freedAtOnDestroy) freedAtOnDestroy->push_back(g_freed);
    }
};

struct GoingTogether {
    const char* what;
    void (*destroy)(World& w, GameObject* a, GameObject* b);
};

class ObjectsGoingTogether : public ::testing::TestWithParam<GoingTogether> {};

}  // namespace

// Every object that goes in one batch hears OnDestroy before any of them is freed, whichever
// way the batch goes: two roots destroyed in one frame, their components destroyed on their
// own, the scene replaced, or the world itself ending.
TEST_P(ObjectsGoingTogether, AllHearOnDestroyBeforeAnyIsFreed) {
    std::vector<int> freedAt;
    g_freed = 0;
    {
        World w;
        w.RegisterScene("Empty", [] {});
        auto* a = w.CreateObject("pool");
        auto* b = w.CreateObject("bone");
        auto* child = w.CreateObject("bone.part", b->transform());
        auto* pa = a->AddComponent<Peer>();
        auto* pb = b->AddComponent<Peer>();
        auto* pc = child->AddComponent<Peer>();
        pa->other = pb;
        pb->other = pa;
        pc->other = pa;
        for (Peer* p : {pa, pb, pc}) p->freedAtOnDestroy = &freedAt;
        w.Step(1.0f / 60);
        GetParam().destroy(w, a, b);
    }
    EXPECT_EQ(freedAt, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(g_freed, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ObjectsGoingTogether,
    ::testing::Values(GoingTogether{"two roots destroyed in one frame",
                                    [](World& w, GameObject* a, GameObject* b) {
                                        w.Destroy(a);
                                        w.Destroy(b);
                                        w.Step(1.0f / 60);
                                    }},
                      GoingTogether{
                          "their components destroyed in one frame",
                          [](World& w, GameObject* a, GameObject* b) {
                              w.Destroy(a->GetComponent<Peer>());
                              w.Destroy(b->GetComponent<Peer>());
                              w.Destroy(b->transform()->children()[0]->gameObject()->GetComponent<Peer>());
                              w.Step(1.0f / 60);
                          }},
                      GoingTogether{"the scene replaced",
                                    [](World& w, GameObject*, GameObject*) { w.LoadSceneNow("Empty"); }},
                      GoingTogether{"the world ending", [](World&, GameObject*, GameObject*) {}}),
    test::NameFromWhat{});

// An hour of 1/60 s frames reads an hour on both clocks, a quarter of it paused on the game's.
namespace {
// Updates in a row of four; the one at `waker` resumes the paused one at `sleeper` from its
// Update (the sleeper may wake itself: it pauses and resumes in its own Update).
struct Waker : Tracer {
    using Tracer::Tracer;
    Component* wakes = nullptr;
    bool pauseFirst = false;
    void Update() override {
        Tracer::Update();
        if (pauseFirst) PauseUpdate(true);
        if (wakes) wakes->PauseUpdate(false);
        wakes = nullptr;
        pauseFirst = false;
    }
};
struct WakeCase {
    int waker, sleeper;
    std::vector<std::string> frame;  // the Updates of the frame in which it is woken
};
}  // namespace

TEST(World, PausedUpdateIsSkippedAndResumesInItsPlace) {
    const WakeCase cases[] = {
        // Woken by an earlier one: its turn is still to come this frame.
        {0, 2, {"0.Update", "1.Update", "2.Update", "3.Update"}},
        // Woken by a later one: its turn has passed, it comes back next frame.
        {3, 1, {"0.Update", "2.Update", "3.Update"}},
        // Pausing and waking itself in its own Update: called once.
        {2, 2, {"0.Update", "1.Update", "2.Update", "3.Update"}},
    };
    for (const WakeCase& k : cases) {
        World w;
        TraceScope t;
        std::vector<Waker*> row;
        for (int i = 0; i < 4; ++i)
            row.push_back(w.CreateObject("o")->AddComponent<Waker>(std::to_string(i)));
        w.Step(1.0f / 60);
        Waker* sleeper = row[static_cast<size_t>(k.sleeper)];
        if (k.waker != k.sleeper) sleeper->PauseUpdate(true);
        t.lines.clear();
        w.Step(1.0f / 60);
        if (k.waker != k.sleeper) {
            EXPECT_TRUE(std::find(t.lines.begin(), t.lines.end(), sleeper->id + ".Update") == t.lines.end());
            EXPECT_TRUE(std::find(t.lines.begin(), t.lines.end(), sleeper->id + ".LateUpdate") != t.lines.end());
        }

        Waker* waker = row[static_cast<size_t>(k.waker)];
        waker->wakes = sleeper;
        waker->pauseFirst = k.waker == k.sleeper;
        t.lines.clear();
        w.Step(1.0f / 60);
        std::vector<std::string> updates;
        for (const std::string& l : t.lines)
            if (l.ends_with(".Update")) updates.push_back(l);
        EXPECT_EQ(updates, k.frame) << "woken by " << k.waker << ": " << k.sleeper;

        t.lines.clear();
        w.Step(1.0f / 60);
        updates.clear();
        for (const std::string& l : t.lines)
            if (l.ends_with(".Update")) updates.push_back(l);
        EXPECT_EQ(updates, (std::vector<std::string>{"0.Update", "1.Update", "2.Update", "3.Update"}));
    }
}

TEST(World, TheClocksReadTheTimePlayedAfterAnHourOfFrames) {
    World world;
    world.Run(2700.0f, 1.0f / 60);
    world.SetTimeScale(0);
    world.Run(900.0f, 1.0f / 60);
    world.SetTimeScale(1);
    EXPECT_EQ(world.frameCount(), 216000u);
    EXPECT_NEAR(world.unscaledTime(), 3600.0f, 0.001f);
    EXPECT_NEAR(world.time(), 2700.0f, 0.001f);
}
