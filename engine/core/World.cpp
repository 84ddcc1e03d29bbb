/*
 * Owns one world's objects, subsystems, routines and scenes and drives them through a fixed frame
 * in Step. A component goes from RegisterComponent through ActivateComponent into the start queue,
 * and gets updates only once it has started. Destroy marks and queues, ProcessDestroyQueue picks
 * the topmost objects, and DestroyImmediate notifies and frees them as a batch. The component
 * lists may be under iteration when something leaves them, so entries are set to null and
 * CompactComponents closes the gaps later.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

namespace bf {

World* World::current_ = nullptr;

// The new world becomes the current one and remembers the one before, so nested worlds have to be
// destroyed in the reverse order of their making.
World::World(uint64_t seed) : random_(seed) {
    previous_ = current_;
    current_ = this;
}

World::~World() {
    tearingDown_ = true;
    // Routines go first, so the locals in their frames are destroyed while the objects still
    // exist.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    // Every root in one batch (an OnDestroy may still reach any other object); objects made
    // while the world goes make another batch.
    while (!objects_.empty()) {
        std::vector<GameObject*> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent_) roots.push_back(o.get());
        DestroyImmediate(roots);
    }
    // Teardown callbacks run latest first, after the objects are gone but while the subsystems
    // still stand.
    for (auto it = teardown_.rbegin(); it != teardown_.rend(); ++it) (*it)();
    teardown_.clear();
    // The index holds plain pointers to the subsystems, so it is emptied before they are freed,
    // from the back of the priority order.
    subsystemIndex_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
    current_ = previous_;
}

World* World::Current() {
    return current_;
}

// ---------------------------------------------------------------- frame

void World::Step(float dt) {
    // A world may be stepped from inside another's code; the outer one is current again
    // afterwards.
    World* saved = current_;
    current_ = this;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // From here on dt is scaled. With a time scale of 0 the phases still run, with dt 0, while the
    // unscaled clock goes on.
    dt *= timeScale_;
    deltaTime_ = dt;
    time_ += dt;
    RunPhase(Phase::Input, dt);
    RunPhase(Phase::Physics, dt);
    UpdateComponents();
    RunPhase(Phase::Update, dt);
    TickRoutines(dt);
    RunPhase(Phase::Routines, dt);
    RunPhase(Phase::Tweens, dt);
    RunPhase(Phase::Animation, dt);
    LateUpdateComponents();
    RunPhase(Phase::LateUpdate, dt);
    // Objects destroyed earlier in the frame stay in memory until here, so pointers to them held
    // during the updates still work.
    ProcessDestroyQueue();
    RunPhase(Phase::Destroy, dt);
    // After the destroy queue and before Render: the new scene is drawn in this frame, while its
    // components get their Start in the next.
    if (!pendingScene_.empty()) ApplySceneLoad();
    RunPhase(Phase::Render, dt);
    current_ = saved;
}

void World::Run(float seconds, float dt) {
    // Count frames rather than summing floats, so 1 s at 1/60 is exactly 60 frames.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::RunPhase(Phase p, float dt) {
    // By index, with the size read each turn, because a subsystem added during a phase can
    // reallocate the vector.
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnPhase(p, dt);
}

void World::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s) {
    Subsystem* raw = s.get();
    // upper_bound puts a newcomer behind those of equal priority: a second 10 added to 0, 10, 20
    // lands just before 20. Equal priorities thus run in the order they were added.
    auto pos = std::upper_bound(
        subsystems_.begin(), subsystems_.end(), raw,
        [](Subsystem* a, const std::unique_ptr<Subsystem>& b) { return a->Priority() < b->Priority(); });
    subsystems_.insert(pos, std::move(s));
    subsystemIndex_[type] = raw;
}

namespace {
// Component::destroyed() and isActiveAndEnabled() in one test, inline for the frame's loops.
inline bool Live(const Component* c, const GameObject* go) {
    return go->activeInHierarchy() && !go->destroyed() && c->enabled();
}
}  // namespace

void World::StartComponents(uint64_t orderLimit) {
    // As if every component registered before the frame were visited in registration order and
    // started if it is due when its turn comes: one a Start wakes further on is started in
    // this frame, one it wakes further back in the next.
    auto LaterInOrder = [](const Component* a, const Component* b) {
        // The standard heap keeps its largest element in front; with the comparison reversed that
        // is the lowest order. A cleared entry counts as order 0, so comparing never reads through
        // null.
        return (a ? a->order_ : 0) > (b ? b->order_ : 0);
    };
    // Takes over what waited and leaves toStart_ empty, so that after each Start it holds just
    // what that call woke. The queue is a member so that destruction during a Start can clear
    // entries in it.
    startQueue_.swap(toStart_);
    toStart_.clear();
    std::erase(startQueue_, nullptr);
    std::make_heap(startQueue_.begin(), startQueue_.end(), LaterInOrder);
    std::vector<Component*> later;
    while (!startQueue_.empty()) {
        std::pop_heap(startQueue_.begin(), startQueue_.end(), LaterInOrder);
        Component* c = startQueue_.back();
        startQueue_.pop_back();
        if (!c) continue;
        // Registered since the frame's limit was taken: it stays flagged as queued and waits for
        // the next frame.
        if (c->order_ >= orderLimit) {
            later.push_back(c);
            continue;
        }
        // Cleared before the test, so a component skipped here for being disabled or inactive can
        // be queued again when it comes back.
        c->queuedStart_ = false;
        if (c->started_ || !c->awoken_ || c->destroyed_ || !Live(c, c->gameObject_)) continue;
        // Set before the call, so an activation during Start does not queue it a second time.
        c->started_ = true;
        // Kept aside because c may be gone when Start returns, for instance after LoadSceneNow.
        const uint64_t at = c->order_;
        c->Start();
        // If the Start of order 5 wakes 3 and 8, 8 joins the heap and starts in this frame, and 3
        // waits for the next.
        for (Component* k : toStart_) {
            if (k && k->order_ > at && k->order_ < orderLimit) {
                startQueue_.push_back(k);
                std::push_heap(startQueue_.begin(), startQueue_.end(), LaterInOrder);
            } else if (k) {
                later.push_back(k);
            }
        }
        toStart_.clear();
    }
    toStart_.swap(later);
}

void World::UpdateComponents() {
    // Components added from here on get their Start and Update from the next frame.
    updateEnd_ = updaters_.size();
    updateOrderLimit_ = nextOrder_;
    StartComponents(nextOrder_);
    // The position and the end are members because PauseUpdate may insert into the list during an
    // Update and has to move both.
    for (updating_ = 0; updating_ < updateEnd_; ++updating_) {
        Component* c = updaters_[updating_];
        if (c && c->started_ && !c->destroyed_ && Live(c, c->gameObject_)) {
            updatingOrder_ = c->order_;
            c->Update();
        }
    }
    // Tells PauseUpdate that no loop is under way and the positions need no care.
    updating_ = NOT_UPDATING;
}

void World::PauseUpdate(Component* c, bool paused) {
    // Nothing to do for a component without updates or already in the wanted state. A destroyed
    // one may be paused but not put back.
    if (!c->updates_ || c->updatePaused_ == paused || (!paused && c->destroyed_)) return;
    c->updatePaused_ = paused;
    if (paused) {
        // The slot is emptied and not erased, so the running loop's position and end stay right.
        auto it = std::find(updaters_.begin(), updaters_.end(), c);
        if (it != updaters_.end()) {
            *it = nullptr;
            holes_ = true;
        }
        return;
    }
    // Back in registration order (the list keeps it; cleared slots aside).
    auto it = std::find_if(updaters_.begin(), updaters_.end(),
                           [c](const Component* k) { return k && k->order_ > c->order_; });
    size_t at = static_cast<size_t>(it - updaters_.begin());
    // Its turn this frame has passed when it is not after the component being called (which may
    // be itself, resumed from its own Update): it goes before that slot, and waits for the next
    // frame. Only cleared slots can lie between.
    if (updating_ != NOT_UPDATING && c->order_ <= updatingOrder_) at = std::min(at, updating_);
    updaters_.insert(updaters_.begin() + static_cast<std::ptrdiff_t>(at), c);
    if (updating_ == NOT_UPDATING) return;
    // The insert pushed the current slot one further. Say order 5 runs at index 2 and order 3 is
    // resumed: 3 goes in at 2, 5 moves to 3, and without this step 5 would be called twice.
    // Resuming 6 instead inserts at 3 and leaves the position alone.
    if (at <= updating_) ++updating_;
    // Later in the order it is called this frame, unless it arrived during this frame.
    if (c->order_ < updateOrderLimit_) ++updateEnd_;
}

void World::LateUpdateComponents() {
    // The count is taken once, so a component registered during a LateUpdate is not called in this
    // pass.
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && !c->destroyed_ && Live(c, c->gameObject_)) c->LateUpdate();
    }
}

void World::SendApplicationFocus(bool focus) {
    focused_ = focus;
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnApplicationFocus(focus);
    // Subsystems have heard the change by now. Components registered by a handler fall outside
    // this count.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed() && c->isActiveAndEnabled()) c->OnApplicationFocus(focus);
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* go = objects_.back().get();
    if (parent) {
        // Linked directly and not through SetParent: the object is new, so there is no world pose
        // to keep, and OnParentChanged is not called. Its active state has to be taken from the
        // parent here.
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
        go->transform_.TouchStructure();
    }
    return go;
}

// Scopes nest by counting. While one is open, new components are collected without their Awake.
World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Only the outermost scope wakes them, so an Awake finds everything built in the scope already
    // in place.
    if (--world_.buildDepth_ == 0) world_.FlushPendingAwake();
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate called with an empty template");
        return nullptr;
    }
    // The scope covers the template's whole run, so the object is complete before its components
    // wake.
    BuildScope scope(*this);
    return t(parent);
}

GameObject* World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    if (!t) {
        Log::Error("Instantiate called with an empty template");
        return nullptr;
    }
    BuildScope scope(*this);
    GameObject* go = t(parent);
    // Posed while the scope is open, so Awake already sees the final position and rotation.
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

void World::RegisterComponent(Component* c) {
    // Orders only grow, so appending keeps each list sorted by registration; PauseUpdate's search
    // depends on that.
    c->order_ = nextOrder_++;
    components_.push_back(c);
    if (c->updates_) updaters_.push_back(c);
    if (c->lateUpdates_) lateUpdaters_.push_back(c);
    // A component on an inactive object outside a scope is only listed here; its Awake waits until
    // it is activated.
    if (buildDepth_ > 0)
        pendingAwake_.push_back(c);
    else if (c->gameObject()->activeInHierarchy())
        ActivateComponent(c);
}

// Brings a component as far as it may go: Awake once, OnEnable if enabled, then a place in the
// start queue. The flags make repeated calls harmless, and each is set before its callback so that
// a nested activation does not repeat it. A disabled component still gets its Awake.
void World::ActivateComponent(Component* c) {
    if (c->destroyed() || !c->gameObject()->activeInHierarchy()) return;
    if (!c->awoken_) {
        if (buildDepth_ > 0) return;  // woken when the scope closes
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c->destroyed() || !c->gameObject()->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    if (c->enabled_ && !c->started_ && !c->queuedStart_) {
        c->queuedStart_ = true;
        toStart_.push_back(c);
    }
}

// Only a component that heard OnEnable hears OnDisable, so the two stay paired.
void World::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void World::FlushPendingAwake() {
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        // Swapped out first, so components registered in a scope that an Awake opens go to a fresh
        // list and not into the one being walked.
        batch.swap(pendingAwake_);
        for (Component* c : batch) ActivateComponent(c);
    }
}

// The whole subtree is marked at once, so lookups stop finding it before any memory goes.
void World::MarkDestroyed(GameObject* go) {
    go->destroyed_ = true;
    go->transform_.TouchStructure();
    for (Transform* k : go->transform_.children()) MarkDestroyed(k->gameObject());
}

void World::Destroy(GameObject* go) {
    // A second call, or one for an object already marked through its parent, changes nothing. Only
    // the top object is queued.
    if (!go || go->destroyed_) return;
    MarkDestroyed(go);
    destroyQueue_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    // Losing a component changes the tree's shape, so those who keep a walk of it have to see a
    // new stamp.
    c->gameObject()->transform()->TouchStructure();
    componentDestroyQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
    // The mark goes on the root, because a scene load looks only at roots: keeping a child keeps
    // its whole tree.
    if (go) go->transform()->root()->gameObject()->persistent_ = true;
}

// Scans in creation order and returns the first active match, so the cost grows with the number of
// objects.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
    return nullptr;
}

void World::ProcessDestroyQueue() {
    // An OnDestroy may queue more; the loop goes on until both queues are empty, so that all of it
    // goes in the same frame.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        // Components going with their objects wait for them; the rest hear OnDestroy before
        // any of them is freed.
        std::erase_if(comps, [](Component* c) { return c->gameObject()->destroyed_; });
        for (Component* c : comps) {
            DeactivateComponent(c);
            if (c->awoken_) c->OnDestroy();
            StopRoutinesOf(c);
        }
        for (Component* c : comps) {
            ForgetComponent(c);
            std::replace(pendingAwake_.begin(), pendingAwake_.end(), c, static_cast<Component*>(nullptr));
            auto& list = c->gameObject()->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> gos;
        gos.swap(destroyQueue_);
        // Objects under another queued object go with it.
        std::unordered_set<GameObject*> queued(gos.begin(), gos.end());
        std::vector<GameObject*> roots;
        // If a child was queued and then its parent, only the parent becomes a root. The child is
        // reached through it and must not be handled twice.
        for (GameObject* go : gos) {
            bool covered = false;
            for (Transform* t = go->transform_.parent_; t && !covered; t = t->parent_)
                covered = queued.count(t->gameObject()) > 0;
            if (!covered) roots.push_back(go);
        }
        DestroyImmediate(roots);
    }
    CompactComponents();
}

void World::ForgetComponent(Component* c) {
    auto clear = [c](std::vector<Component*>& list) {
        std::replace(list.begin(), list.end(), c, static_cast<Component*>(nullptr));
    };
    clear(components_);
    holes_ = true;
    if (c->updates_) clear(updaters_);
    if (c->lateUpdates_) clear(lateUpdaters_);
    // The flag spares the search for components that wait for no Start. The running start queue is
    // cleared too, and StartComponents skips the null.
    if (c->queuedStart_) {
        clear(toStart_);
        clear(startQueue_);
    }
}

void World::CompactComponents() {
    // Frames in which nothing left the lists skip the scan.
    if (!holes_) return;
    holes_ = false;
    for (auto* list : {&components_, &updaters_, &lateUpdaters_, &toStart_})
        if (std::find(list->begin(), list->end(), nullptr) != list->end())
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
}

void World::DestroyImmediate(const std::vector<GameObject*>& roots) {
    // Every object of the batch hears OnDisable, then OnDestroy, while all of them still exist:
    // an OnDestroy may reach any other object going in the same batch (a bone telling its pool
    // it is gone while the pool's scene goes too). Memory goes only at the end.
    std::vector<GameObject*> subtree;
    // An explicit stack replaces recursion. The roots go on in reverse so that the first comes off
    // first, and a parent always precedes its children in subtree. No root may lie under another,
    // or its subtree would be listed twice.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (Transform* k : g->transform_.children()) stack.push_back(k->gameObject());
    }
    // Marked before the first callback, so each callback already sees the whole batch as
    // destroyed.
    for (GameObject* g : subtree) g->destroyed_ = true;
    for (GameObject* g : subtree)
        for (auto& c : g->components_) DeactivateComponent(c.get());
    for (GameObject* g : subtree)
        for (auto& c : g->components_) {
            if (c->awoken_) c->OnDestroy();
            StopRoutinesOf(c.get());
        }
    // Subsystems hear of each object after its components' OnDestroy, while the object and its
    // links still exist.
    for (GameObject* g : subtree)
        for (auto& s : subsystems_) s->OnObjectDestroyed(g);

    // Drop routines before their owners' memory goes.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [this](auto& e) {
                                       // A routine that is running right now cannot have its frame
                                       // destroyed under it. It stays marked, and a later sweep
                                       // drops it.
                                       if (!e->stopRequested || e->running) return false;
                                       if (e->handle) e->handle.destroy();
                                       return true;
                                   }),
                    routines_.end());
    std::unordered_set<Component*> goneComponents;
    for (GameObject* g : subtree)
        for (auto& c : g->components_) goneComponents.insert(c.get());
    if (!goneComponents.empty()) holes_ = true;
    // The start queue is included because this can be called from a Start, with StartComponents
    // still in its loop.
    for (auto* list : {&components_, &updaters_, &lateUpdaters_, &toStart_, &startQueue_})
        for (Component*& c : *list)
            if (c && goneComponents.count(c)) c = nullptr;
    for (Component*& c : pendingAwake_)
        if (goneComponents.count(c)) c = nullptr;
    // Only the roots can have a parent that survives, and that parent's child list must lose them.
    // Links inside the batch are simply cut below.
    for (GameObject* r : roots) r->transform_.DetachFromParent();
    for (GameObject* g : subtree) {
        g->transform_.parent_ = nullptr;
        g->transform_.children_.clear();
    }
    // Only this batch goes: other objects marked for destruction wait for their own turn.
    std::unordered_set<GameObject*> gone(subtree.begin(), subtree.end());
    // An object of the batch may also have been queued by Destroy; left there, the queue would
    // point at freed memory.
    std::erase_if(destroyQueue_, [&](GameObject* g) { return gone.count(g) > 0; });
    std::erase_if(componentDestroyQueue_, [&](Component* c) { return gone.count(c->gameObject()) > 0; });
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [&](auto& p) { return gone.count(p.get()) > 0; }),
        objects_.end());
    if (tearingDown_ || buildDepth_ == 0) {
        pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), nullptr),
                            pendingAwake_.end());
    }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
    scenes_[name] = std::move(builder);
}

// Only notes the name; the load happens late in the Step. A further call before then replaces the
// earlier choice, while an unknown name leaves it as it was.
bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene '{}' is not registered", name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

bool World::LoadSceneNow(const std::string& name) {
    if (!LoadScene(name)) return false;
    // Objects of the old scene are freed during this call, so a component that makes it must not
    // use itself afterwards unless its root is persistent.
    ApplySceneLoad();
    return true;
}

void World::ApplySceneLoad() {
    // The request is cleared first, so a LoadScene made by an OnDestroy or by the builder is kept
    // for a later load.
    std::string name = std::exchange(pendingScene_, std::string());
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->persistent_) roots.push_back(o.get());
    DestroyImmediate(roots);
    CompactComponents();
    activeScene_ = name;
    Log::Info("loading scene {}", name);
    // Held open over the builder, so the scene's components wake only when all of it stands.
    BuildScope scope(*this);
    scenes_[name]();
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    // On a refusal the handle is empty, and the routine is destroyed with the parameter, without
    // having run a line.
    if (!routine.valid()) return {};
    if (!owner || owner->destroyed() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("routine not started: its object '{}' is inactive",
                     owner ? owner->gameObject()->name : std::string("?"));
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->handle = routine.release();
    // Entries live behind unique_ptr, so this pointer holds even if the routine starts others and
    // the vector grows.
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    RoutineHandle h{e->id};
    // Runs up to the first wait at once. A routine that ends without waiting is only marked here,
    // since erasing could upset a TickRoutines pass under way.
    if (ResumeRoutine(*e)) e->stopRequested = true;
    return h;
}

bool World::ResumeRoutine(RoutineEntry& e) {
    // The innermost sub-routine is the one that is suspended. When it ends, its final awaiter
    // clears the link and continues the parent within the same resume.
    Routine::Handle leaf = e.handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    leaf.promise().wait = Routine::WaitKind::None;
    // Guards the entry: the sweeps leave it alone while its code is on the stack, even if it stops
    // itself.
    e.running = true;
    leaf.resume();
    e.running = false;
    return e.stopRequested || e.handle.done();
}

void World::TickRoutines(float dt) {
    // Routines started during this pass are reached too, but the frame test below holds them back.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopRequested || e.handle.done()) {
            e.stopRequested = true;
            continue;
        }
        Routine::Handle leaf = e.handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool ready = false;
        // A wait begun in frame 10 is first looked at in frame 11, so even WaitSeconds(0) lasts
        // until the next frame.
        if (p.suspendFrame < frameCount_) {
            switch (p.wait) {
                case Routine::WaitKind::None:
                    ready = true;
                    break;
                case Routine::WaitKind::Frame:
                    ready = true;
                    break;
                // Counts scaled time: at a time scale of 0 a wait for seconds stands still, while
                // NextFrame still passes.
                case Routine::WaitKind::Seconds:
                    // A remainder under a thousandth of a frame counts as reached, so a wait of
                    // whole frames never ends a frame late (3 s at 1/60 s is 180 frames).
                    p.elapsed += dt;
                    ready = p.elapsed + dt * 1e-3 >= p.seconds;
                    break;
                case Routine::WaitKind::Until:
                    // An empty predicate would throw if called, so it counts as fulfilled.
                    ready = !p.predicate || p.predicate();
                    break;
            }
        }
        if (ready && ResumeRoutine(*routines_[i])) routines_[i]->stopRequested = true;
    }
    // Swept after the loop so that indexes hold during it. Destroying the outer frame also frees
    // the sub-routines its locals own.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& e) {
                                       if (!e->stopRequested || e->running) return false;
                                       e->handle.destroy();
                                       return true;
                                   }),
                    routines_.end());
}

void World::StopRoutine(RoutineHandle h) {
    if (!h) return;
    // Only marks, so a routine may stop itself or another; the frame goes in a later sweep.
    for (auto& e : routines_)
        if (e->id == h.id) e->stopRequested = true;
}

void World::StopRoutinesOf(const Component* owner) {
    for (auto& e : routines_)
        if (e->owner == owner) e->stopRequested = true;
}

bool World::IsRoutineRunning(RoutineHandle h) const {
    // Ids are not reused, so the first match decides. An entry already swept is not found and
    // counts as not running.
    for (auto& e : routines_)
        if (e->id == h.id) return !e->stopRequested && !e->handle.done();
    return false;
}

size_t World::routineCount() const {
    size_t n = 0;
    // Finished and stopped entries linger until a sweep, so the vector's size would count too
    // many.
    for (auto& e : routines_)
        if (!e->stopRequested && !e->handle.done()) ++n;
    return n;
}

// ---------------------------------------------------------------- shorthands

void Destroy(GameObject* go) {
    // The shorthands act on whichever world is current and need one to exist.
    World::Current()->Destroy(go);
}
void Destroy(Component* c) {
    World::Current()->Destroy(c);
}
void DontDestroyOnLoad(GameObject* go) {
    World::Current()->DontDestroyOnLoad(go);
}
GameObject* Instantiate(const Template& t, Transform* parent) {
    return World::Current()->Instantiate(t, parent);
}
GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    return World::Current()->Instantiate(t, position, rotation, parent);
}

}  // namespace bf
