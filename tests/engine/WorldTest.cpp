#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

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
    std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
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
    EXPECT_EQ(t.lines, (std::vector<std::string>{"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy"}));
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
    std::vector<std::string> expected{"a.Start",  "b.Start",      "a.Update",    "b.Update",   "a.Routine",
                                      "a.Tween", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(t.lines, expected);
    EXPECT_EQ(w.objects().size(), 1u);
}
