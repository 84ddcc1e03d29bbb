#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace bf {

// The fixed order of one frame. Subsystems hook into the phases; components run in Update
// and LateUpdate; routines and tweens have their own phases.
enum class Phase { Input, Physics, Update, Routines, Tweens, Animation, LateUpdate, Destroy, Render };

// An engine service that lives as long as its world (physics, navigation, tweens, input,
// rendering, ...). Created on first use with World::Get<T>().
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Called in every phase of every frame; most subsystems act in one or two phases.
    virtual void OnPhase(Phase /*phase*/, float /*dt*/) {}
    // Phase order among subsystems: lower first.
    virtual int Priority() const { return 0; }
    // An object is about to be destroyed (its components already got OnDestroy).
    virtual void OnObjectDestroyed(GameObject* /*go*/) {}
    // The application gained or lost the focus (before the components hear of it).
    virtual void OnApplicationFocus(bool /*focus*/) {}
};

// Owns the objects, the scenes, the clock, the random generator, the routines and the
// subsystems. One world is current at a time (the newest one alive).
class World {
  public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // ---- clock
    // The clocks sum their frames in double precision, so hours of 1/60 s frames still read
    // the hours played (a float sum falls seconds behind within an hour and stops moving after
    // days); they are read as floats, like the frame times.
    float deltaTime() const { return deltaTime_; }
    float time() const { return static_cast<float>(time_); }
    // The frame time and the time since the start before the time scale: what a clock on the
    // wall would show. Input scripts and overlays that run while the game is paused count it.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    // Game time runs at this multiple of the frame time; 0 pauses the game (physics, routines,
    // tweens and animation hold) while frames, input, UI and rendering go on.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }
    uint64_t frameCount() const { return frameCount_; }
    // Advances one frame of dt seconds through every phase.
    void Step(float dt);
    // Steps at a fixed dt until `seconds` of simulated time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);

    // ---- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* go);
    // First object with this name, active ones only.
    GameObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy())) o->GetComponents(out);
        return out;
    }

    // While a build scope is open, Awake and OnEnable of new components wait until the
    // outermost scope closes, so a template's components all exist before any wakes.
    class BuildScope {
      public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // ---- scenes
    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Replaces the current scene at the end of this frame (objects kept by DontDestroyOnLoad stay).
    bool LoadScene(const std::string& name);
    // Loads a scene at once (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // ---- routines
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(RoutineHandle h) const;
    size_t routineCount() const;

    // ---- subsystems
    template <class T>
    T& Get() {
        auto it = subsystemIndex_.find(std::type_index(typeid(T)));
        if (it != subsystemIndex_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSubsystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* TryGet() const {
        auto it = subsystemIndex_.find(std::type_index(typeid(T)));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    Random& random() { return random_; }
    // Runs when the world ends (static singletons reset themselves here).
    void AtTeardown(std::function<void()> fn) { teardown_.push_back(std::move(fn)); }
    // Sends OnApplicationFocus to every subsystem, then to every active component.
    void SendApplicationFocus(bool focus);
    // Whether the application has the focus (the last focus change said so; true at start).
    bool hasFocus() const { return focused_; }

    // Internal: component registration and activation, used by GameObject.
    void RegisterComponent(Component* c);
    void ActivateComponent(Component* c);    // Awake if needed, then OnEnable
    void DeactivateComponent(Component* c);  // OnDisable if enabled
    void PauseUpdate(Component* c, bool paused);  // see Component::PauseUpdate

  private:
    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool stopRequested = false;
        bool running = false;
    };

    void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s);
    void RunPhase(Phase p, float dt);
    void UpdateComponents();
    void StartComponents(uint64_t orderLimit);
    void LateUpdateComponents();
    void TickRoutines(float dt);
    bool ResumeRoutine(RoutineEntry& e);  // returns true when the routine is over
    void FlushPendingAwake();
    void ProcessDestroyQueue();
    void ForgetComponent(Component* c);  // clears its slots in the dispatch lists
    void CompactComponents();            // drops the cleared slots
    void DestroyImmediate(const std::vector<GameObject*>& roots);
    void ApplySceneLoad();
    void MarkDestroyed(GameObject* go);

    static World* current_;
    World* previous_ = nullptr;

    float deltaTime_ = 0;
    double time_ = 0;
    float unscaledDeltaTime_ = 0;
    double unscaledTime_ = 0;
    float timeScale_ = 1;
    bool focused_ = true;
    uint64_t frameCount_ = 0;
    Random random_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // dispatch order; null slots are compacted at frame end
    // The components with an Update / a LateUpdate of their own, in the same order.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    // While the frame's Update calls run: the slot being called, the end of the frame's run and
    // the registration order from which components wait for the next frame.
    static constexpr size_t NOT_UPDATING = static_cast<size_t>(-1);
    size_t updating_ = NOT_UPDATING;
    size_t updateEnd_ = 0;
    uint64_t updateOrderLimit_ = 0;
    uint64_t updatingOrder_ = 0;  // the registration order of the component being called
    // Components that may be due a Start (woken and enabled since), and the frame's queue of
    // them by registration order.
    std::vector<Component*> toStart_;
    std::vector<Component*> startQueue_;
    uint64_t nextOrder_ = 0;
    bool holes_ = false;  // some dispatch list has cleared slots
    std::vector<Component*> pendingAwake_;
    int buildDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;

    std::map<std::string, std::function<void()>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;  // sorted by priority
    std::unordered_map<std::type_index, Subsystem*> subsystemIndex_;
    std::vector<std::function<void()>> teardown_;
    bool tearingDown_ = false;
};

// Shorthands for the current world.
void Destroy(GameObject* go);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* go);
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

// The clock of the current world.
struct Time {
    static float deltaTime() { return World::Current() ? World::Current()->deltaTime() : 0.0f; }
    static float time() { return World::Current() ? World::Current()->time() : 0.0f; }
    static uint64_t frameCount() { return World::Current() ? World::Current()->frameCount() : 0; }
};

}  // namespace bf
