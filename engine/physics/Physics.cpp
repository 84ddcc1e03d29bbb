#include "engine/physics/Physics.h"

// Bullet's inline box code, compiled here for the padded shapes, trips GCC's flow analysis.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace bf {

namespace {

// A pair begins to touch when its shapes come this close: a body at rest settles at a distance
// of about 0, on either side of it. Bullet also keeps points of shapes a little apart; those
// do not count.
constexpr float TOUCH_MARGIN = 0.001f;
// A pair that touches goes on touching while its shapes stay this close, so a body resting or
// sliding on a surface does not flicker in and out of contact.
constexpr float KEEP_MARGIN = 0.01f;
// A moving object's broadphase box reaches this many of its half sizes ahead of it.
constexpr float BROADPHASE_PREDICTION = 0.5f;
constexpr float MIN_EXTENT = 1e-4f;
// Contacts on a static box whose normal leans less than this from a face normal are taken as
// contacts on that face (see SnapToBoxFace).
constexpr float FACE_SNAP_COS = 0.866f;  // 30 degrees
constexpr float RAY_FAR = 1e6f;

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Vec3 Gl(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
Quat Gl(const btQuaternion& q) {
    return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}

// What a Bullet collision object stands for (its user pointer).
struct ObjInfo {
    Collider* collider = nullptr;  // static colliders and body triggers: the one collider
    Rigidbody* body = nullptr;     // the body the object belongs to
    uint32_t layers = 0;           // layer bits of its colliders
    uint32_t meets = 0;            // layers its colliders collide with
    bool trigger = false;
    bool hears = false;    // some receiver of its colliders' events hears trigger events
    bool dynamic = false;  // the object of a dynamic body
    bool solid = true;     // false for a body without solid colliders
    bool limited = false;  // the body's depenetration speed is limited
};

ObjInfo* Info(const btCollisionObject* o) {
    return o ? static_cast<ObjInfo*>(o->getUserPointer()) : nullptr;
}

// Which objects need a broadphase pair: no static-static pairs, no pairs within one body, no
// solid pairs without a dynamic side (they would neither respond nor report), no trigger pairs
// that nobody on either side hears, and the layer matrix.
bool ObjectsMeet(const ObjInfo* a, const ObjInfo* b) {
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false;
    if (!a->body && !b->body) return false;
    if (!a->solid || !b->solid) return false;
    if (!(a->layers & b->meets) || !(b->layers & a->meets)) return false;
    if (a->trigger || b->trigger) return a->hears || b->hears;
    return a->dynamic || b->dynamic;
}

// Whether anyone told of a collider's events (its own object and, for a collider of a body on
// an object above it, the body's object) has trigger callbacks.
bool HearsTriggers(const Collider* c, const Rigidbody* body) {
    if (c->gameObject()->hearsTriggers()) return true;
    return body && body->gameObject() != c->gameObject() && body->gameObject()->hearsTriggers();
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ObjectsMeet(Info(static_cast<btCollisionObject*>(p0->m_clientObject)),
                           Info(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }
};

// Collider shapes carry their layer in the user index and the layers they meet in the second
// user index, so that the children of a body's compound shape follow the matrix one by one.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    int la = a->getUserIndex();
    int lb = b->getUserIndex();
    if (la < 0 || lb < 0) return true;
    return (static_cast<uint32_t>(b->getUserIndex2()) & (1u << la)) != 0 &&
           (static_cast<uint32_t>(a->getUserIndex2()) & (1u << lb)) != 0;
}

Collider* ChildCollider(const btCollisionObject* o, int index) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s || s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(s);
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
}

Collider* ColliderAt(const btCollisionObject* o, int index) {
    ObjInfo* info = Info(o);
    if (!info) return nullptr;
    return info->collider ? info->collider : ChildCollider(o, index);
}

// The world with one hook between collision detection and the solver: contacts of bodies
// whose depenetration speed is limited are made shallower, so the solver pushes them out no
// faster than the limit.
//
// Bullet walks every object of the world several times a step (bounds, kinematic poses, the
// islands' bookkeeping). The dig sites' thousands of static colliders sleep and take part in
// none of it, so those walks visit only the other objects (bodies and their trigger volumes),
// in the world's own order, which keeps every result the same.
class GameDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    GameDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), islands_(*this) {
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }
    int limitedBodies = 0;

    void solveConstraints(btContactSolverInfo& info) override {
        if (limitedBodies > 0) LimitDepenetration(info);
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

    void addCollisionObject(btCollisionObject* o, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        Track(o);
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        Track(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        Track(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        Untrack(body);
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        Untrack(o);
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }

    void updateAabbs() override {
        if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
        for (btCollisionObject* o : Moving())
            if (o->isActive()) updateSingleAabb(o);
    }
    // Bullet's own rule, with the engine's sleep time in place of Bullet's process-wide 2 s: bones
    // come to rest in a pile sleep half a second later, so a pile that keeps being woken (a
    // helper digging beside it) costs the solver little more than the steps in which it moves.
    void updateActivationState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->updateDeactivation(timeStep);
            if (WantsSleeping(body)) {
                if (body->isStaticOrKinematicObject()) {
                    body->setActivationState(ISLAND_SLEEPING);
                } else {
                    if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                    if (body->getActivationState() == ISLAND_SLEEPING) {
                        body->setAngularVelocity(btVector3(0, 0, 0));
                        body->setLinearVelocity(btVector3(0, 0, 0));
                    }
                }
            } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
                body->setActivationState(ACTIVE_TAG);
            }
        }
    }
    static bool WantsSleeping(const btRigidBody* body) {
        int state = body->getActivationState();
        if (state == DISABLE_DEACTIVATION || gDisableDeactivation) return false;
        if (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION) return true;
        return body->getDeactivationTime() > Physics::SLEEP_TIME;
    }
    // Bullet predicts the motion of every dynamic body, the sleeping ones too (a pile of bones
    // at rest, standing still with no velocity): only the awake ones here. A sleeping body's
    // predicted pose is read by nothing before it wakes, and the step in which it wakes predicts
    // it again.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

    // Every object but the static colliders (static, not bodies, sleeping from the start and
    // never woken: nothing wakes a static object but a forced change), by world index.
    const std::vector<btCollisionObject*>& Moving() {
        if (movingUnsorted_) {
            std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
            movingUnsorted_ = false;
        }
        return moving_;
    }

  private:
    // The islands' two walks over every object, over the moving ones only. A static collider
    // keeps what Bullet's walks would give it between steps: no island, no solver body.
    class Islands : public btSimulationIslandManager {
      public:
        explicit Islands(GameDynamicsWorld& w) : world_(w) {}
        void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
            int index = 0;
            for (btCollisionObject* o : world_.Moving()) {
                if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
                o->setCompanionId(-1);
                o->setHitFraction(1.0f);
            }
            initUnionFind(index);
            findUnions(dispatcher, colWorld);
        }
        void storeIslandActivationState(btCollisionWorld*) override {
            int index = 0;
            for (btCollisionObject* o : world_.Moving()) {
                if (!o->isStaticOrKinematicObject()) {
                    o->setIslandTag(getUnionFind().find(index));
                    getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                    o->setCompanionId(-1);
                    ++index;
                } else {
                    o->setIslandTag(-1);
                    o->setCompanionId(-2);
                }
            }
        }

      private:
        GameDynamicsWorld& world_;
    };

    void Track(btCollisionObject* o) {
        if (o->isStaticObject() && !btRigidBody::upcast(o)) {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            return;
        }
        if (std::find(moving_.begin(), moving_.end(), o) != moving_.end()) return;
        moving_.push_back(o);
        movingUnsorted_ = true;
    }
    void Untrack(btCollisionObject* o) {
        moving_.erase(std::remove(moving_.begin(), moving_.end(), o), moving_.end());
        movingUnsorted_ = true;  // the world fills the hole with its last object
    }

    Islands islands_;
    std::vector<btCollisionObject*> moving_;
    bool movingUnsorted_ = false;

    static float Limit(const btCollisionObject* o) {
        ObjInfo* info = Info(o);
        return info && info->limited && info->body ? info->body->maxDepenetrationVelocity()
                                                   : Rigidbody::UNLIMITED;
    }
    void LimitDepenetration(const btContactSolverInfo& info) {
        float erp = std::max(info.m_erp, info.m_erp2);
        btDispatcher* d = getDispatcher();
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            float limit = std::min(Limit(m->getBody0()), Limit(m->getBody1()));
            if (limit >= Rigidbody::UNLIMITED) continue;
            float deepest = -limit * info.m_timeStep / erp;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() < deepest) p.setDistance(deepest);
            }
        }
    }
};

// The dig site's floors are grids of static boxes side by side. A body sliding over the seam
// between two of them meets the next box's edge and, with the edge's slanted normal, is kicked
// up and loses the contact for a while: it hops, and touches the boxes again and again. Contacts
// on a static box whose normal is close to a face normal are therefore turned into contacts on
// that face, with the depth measured along it. The cost is that a body reaching over a real
// ledge is held up a little longer (until the edge's normal leans more than 30 degrees).
bool SnapToBoxFace(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                   const btCollisionObjectWrapper* w1, int, int) {
    auto staticBox = [](const btCollisionObjectWrapper* w) {
        ObjInfo* info = Info(w->getCollisionObject());
        return info && info->collider && !info->body && !info->trigger &&
               w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    };
    bool boxIsB = staticBox(w1);
    if (!boxIsB && !staticBox(w0)) return false;
    const btCollisionObjectWrapper* box = boxIsB ? w1 : w0;
    const btTransform& t = box->getWorldTransform();
    btVector3 out = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    btVector3 local = t.getBasis().transpose() * out;
    int axis = local.absolute().maxAxis();
    float side = local[axis] > 0.0f ? 1.0f : -1.0f;
    float lean = local[axis] * side;
    if (lean >= 1.0f || lean < FACE_SNAP_COS) return false;
    btVector3 face(0, 0, 0);
    face[axis] = side;
    btVector3 faceWorld = t.getBasis() * face;
    // The other shape's deepest point, and its height above the face's plane.
    const btVector3& deepest = boxIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    float half = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin()[axis];
    float depth = t.invXform(deepest)[axis] * side - half;
    btVector3 onBox = deepest - faceWorld * depth;
    if (boxIsB) {
        cp.m_normalWorldOnB = faceWorld;
        cp.m_positionWorldOnB = onBox;
        cp.m_localPointB = box->getCollisionObject()->getWorldTransform().invXform(onBox);
    } else {
        cp.m_normalWorldOnB = -faceWorld;
        cp.m_positionWorldOnA = onBox;
        cp.m_localPointA = box->getCollisionObject()->getWorldTransform().invXform(onBox);
    }
    cp.m_distance1 = depth;
    return true;
}

// A trigger volume only needs to know whether it overlaps what it meets, or how far apart the
// two are within KEEP_MARGIN. Bullet's contact generation would also work out how deep the
// overlap goes, and a volume that holds a body (a helper's collector round a lift's top) sends
// it to its costliest search every step. Trigger pairs are measured here instead, child shape
// by child shape, and Bullet makes no contacts for them.
struct TriggerHit {
    const btCollisionObject* a;
    const btCollisionObject* b;
    int indexA;  // the child of a compound shape, -1 for a single shape
    int indexB;
    float distance;
};

// Calls f(shape, world pose, child index) for an object's convex shape, or for each child of its
// compound shape (the solid colliders of a body).
template <class F>
void ForEachConvex(const btCollisionObject* o, F&& f) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(s);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (child->isConvex())
                f(static_cast<const btConvexShape*>(child), o->getWorldTransform() * compound->getChildTransform(i), i);
        }
    } else if (s->isConvex()) {
        f(static_cast<const btConvexShape*>(s), o->getWorldTransform(), -1);
    }
}

// The distance between two convex shapes, negative when they overlap.
float ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    float margins = a->getMargin() + b->getMargin();
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r)) return -margins - KEEP_MARGIN;
    return r.distance - margins;
}

class GameDispatcher : public btCollisionDispatcher {
  public:
    explicit GameDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&GameDispatcher::NearCallback);
    }
    std::vector<TriggerHit> triggerHits;  // the trigger pairs within KEEP_MARGIN, this step

    // Before a step: this step's hits start empty; the last step's are kept for pairs whose two
    // objects both sleep (Bullet leaves their contacts as they were, and so do these).
    void StartStep() {
        lastHits_.swap(triggerHits);
        triggerHits.clear();
        std::sort(lastHits_.begin(), lastHits_.end(), ByObjects);
    }

  private:
    static bool ByObjects(const TriggerHit& x, const TriggerHit& y) {
        return x.a != y.a ? std::less<>()(x.a, y.a) : std::less<>()(x.b, y.b);
    }
    std::vector<TriggerHit> lastHits_;

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        ObjInfo* ia = Info(a);
        ObjInfo* ib = Info(b);
        if (!ia || !ib || !(ia->trigger || ib->trigger)) return defaultNearCallback(pair, d, info);
        if (pair.m_algorithm) {  // made before either side became a trigger: its contacts would count
            pair.m_algorithm->~btCollisionAlgorithm();
            d.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        auto& self = static_cast<GameDispatcher&>(d);
        if (!a->isActive() && !b->isActive()) {
            TriggerHit key{a, b, 0, 0, 0.0f};
            auto range = std::equal_range(self.lastHits_.begin(), self.lastHits_.end(), key, ByObjects);
            self.triggerHits.insert(self.triggerHits.end(), range.first, range.second);
            return;
        }
        if (!d.needsCollision(a, b)) return;
        bool children = a->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ||
                        b->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
        auto& hits = self.triggerHits;
        ForEachConvex(a, [&](const btConvexShape* sa, const btTransform& ta, int ia2) {
            btVector3 minA, maxA;
            if (children) sa->getAabb(ta, minA, maxA);
            ForEachConvex(b, [&](const btConvexShape* sb, const btTransform& tb, int ib2) {
                if (children) {
                    if (!ChildShapesMeet(sa, sb)) return;
                    btVector3 minB, maxB;
                    sb->getAabb(tb, minB, maxB);
                    if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return;
                }
                float dist = ConvexDistance(sa, ta, sb, tb);
                if (dist <= KEEP_MARGIN) hits.push_back({a, b, ia2, ib2, dist});
            });
        });
    }
};

// Bodies about to fall asleep count as awake to Bullet: they are woken too (and their rest
// starts again), or one that came to rest just before the ground under it went away would go
// to sleep with its island in the next step and hang in the air.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* rb = btRigidBody::upcast(o))
            if (!rb->isStaticOrKinematicObject() && rb->getActivationState() != DISABLE_DEACTIVATION)
                rb->activate(true);
        return true;
    }
};

// Collider shapes report bounds KEEP_MARGIN larger than they are. Bullet only looks for contacts
// between a compound body's child and another shape when their bounds overlap, with no margin:
// a body walking over the floor would lose the contact whenever it lifts off by a hair, and
// flicker in and out of touching it.
template <class Shape>
struct Padded : Shape {
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Shape::getAabb(t, aabbMin, aabbMax);
        aabbMin -= btVector3(KEEP_MARGIN, KEEP_MARGIN, KEEP_MARGIN);
        aabbMax += btVector3(KEEP_MARGIN, KEEP_MARGIN, KEEP_MARGIN);
    }
};

// Linear drag as the game means it (v /= 1 + drag * dt per step) in Bullet's terms
// (v *= (1 - d) ^ dt).
float DampingFor(float drag) {
    if (drag <= 0.0f) return 0.0f;
    float dt = Physics::FIXED_STEP;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

btCollisionShape* MakeShape(const Collider& c, const Vec3& scale, float& volume) {
    switch (c.shapeType()) {
        case ColliderShape::Box: {
            auto& box = static_cast<const BoxCollider&>(c);
            Vec3 h = glm::max(glm::abs(box.size()) * scale * 0.5f, Vec3(MIN_EXTENT));
            volume = 8.0f * h.x * h.y * h.z;
            auto* shape = new Padded<btBoxShape>(Bt(h));
            shape->setMargin(0.0f);
            return shape;
        }
        case ColliderShape::Sphere: {
            float r = std::max(static_cast<const SphereCollider&>(c).worldRadius(), MIN_EXTENT);
            volume = 4.0f / 3.0f * Math::PI * r * r * r;
            return new Padded<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            Vec3 a, b;
            float r;
            cap.GetWorldSegment(a, b, r);
            r = std::max(r, MIN_EXTENT);
            float length = glm::length(b - a);
            volume = Math::PI * r * r * length + 4.0f / 3.0f * Math::PI * r * r * r;
            if (length < MIN_EXTENT) return new Padded<btSphereShape>(r);
            if (cap.direction() == 0) return new Padded<btCapsuleShapeX>(r, length);
            if (cap.direction() == 2) return new Padded<btCapsuleShapeZ>(r, length);
            return new Padded<btCapsuleShape>(r, length);
        }
    }
    volume = 0.0f;
    return new btEmptyShape();
}

Bounds ObjectBounds(const btCollisionObject* o) {
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    return Bounds::FromMinMax(Gl(mn), Gl(mx));
}

}  // namespace

struct Physics::Pair {
    uint64_t key = 0;  // presence ids of the two colliders, lower one first
    bool trigger = false;
    Collider* a = nullptr;  // the collider with the lower presence id
    Collider* b = nullptr;
    btPersistentManifold* manifold = nullptr;
    bool strong = false;  // some point actually touches (distance <= TOUCH_MARGIN)

    bool operator<(const Pair& o) const { return key != o.key ? key < o.key : trigger < o.trigger; }
    bool operator==(const Pair& o) const { return key == o.key && trigger == o.trigger; }
};

namespace {
enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct Event {
    Event(EventKind k, Collider* x, Collider* y) : kind(k), a(x), b(y) {}
    EventKind kind;
    Collider* a;
    Collider* b;
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
    std::vector<ContactPoint> contactsA;
    std::vector<ContactPoint> contactsB;
};
}  // namespace

struct Physics::Impl {
    btDefaultCollisionConfiguration config;
    GameDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    GameDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Pair> pairs;  // touching after the last step, sorted
    std::vector<Pair> candidates;
    std::vector<Pair> current;
    std::vector<Event> events;
    std::vector<Component*> receivers;
    bool dispatching = false;
};

// ---------------------------------------------------------------- set-up

Physics::Physics(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    collisionMask_.fill(Layers::ALL);
    impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(Bt(gravity_));
    // Static objects sleep and are updated by hand when they move.
    impl_->world.setForceUpdateAllAabbs(false);
    // A moving object's broadphase box reaches a quarter of its size ahead in the way it
    // moves, so a walker is sorted again among the sites' thousands of static boxes every few
    // steps rather than every step.
    impl_->broadphase.m_prediction = BROADPHASE_PREDICTION;
    // The tree of objects that stopped moving (the sites' blocks and walls, nearly all of
    // them) changes only when a layer is dug or built: one pass a step keeps it in shape, where
    // Bullet's default spends a pass for every hundred of its objects.
    impl_->broadphase.m_fupdates = 0;
    gCompoundChildShapePairCallback = ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
    gContactAddedCallback = SnapToBoxFace;
}

Physics::~Physics() {
    for (Collider* c : std::vector<Collider*>(colliders_)) {
        Unregister(c);
        c->physics_ = nullptr;
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) {
        Unregister(b);
        b->physics_ = nullptr;
    }
}

void Physics::SetGravity(const Vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(Bt(g));
    for (Rigidbody* b : bodies_)
        if (b->body_) SyncBodySettings(b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::MAX_LAYERS || b >= Layers::MAX_LAYERS) {
        Log::Error("IgnoreLayerCollision: layers {} and {} are not both in 0..{}", a, b,
                   Layers::MAX_LAYERS - 1);
        return;
    }
    uint32_t before = collisionMask_[static_cast<size_t>(a)];
    if (ignore) {
        collisionMask_[static_cast<size_t>(a)] &= ~Layers::Bit(b);
        collisionMask_[static_cast<size_t>(b)] &= ~Layers::Bit(a);
    } else {
        collisionMask_[static_cast<size_t>(a)] |= Layers::Bit(b);
        collisionMask_[static_cast<size_t>(b)] |= Layers::Bit(a);
    }
    if (collisionMask_[static_cast<size_t>(a)] != before) RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
    return (CollisionMask(a) & Layers::Bit(b)) == 0;
}

uint32_t Physics::CollisionMask(int layer) const {
    return layer >= 0 && layer < Layers::MAX_LAYERS ? collisionMask_[static_cast<size_t>(layer)] : 0u;
}

void Physics::RefilterAll() {
    for (Collider* c : colliders_) MarkDirty(c);
    for (Rigidbody* b : bodies_) MarkDirty(b);
}

size_t Physics::contactPairCount() const {
    return static_cast<size_t>(
        std::count_if(impl_->pairs.begin(), impl_->pairs.end(), [](const Pair& p) { return !p.trigger; }));
}

size_t Physics::triggerPairCount() const {
    return impl_->pairs.size() - contactPairCount();
}

// ---------------------------------------------------------------- registration

void Physics::Register(Collider* c) {
    if (c->registryIndex_ >= 0) return;
    c->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->presenceId_ = nextPresenceId_++;
    MarkDirty(c);
}

void Physics::Unregister(Collider* c) {
    if (c->registryIndex_ < 0) return;
    RemoveFromWorld(c);
    size_t i = static_cast<size_t>(c->registryIndex_);
    Collider* last = colliders_.back();
    colliders_[i] = last;
    last->registryIndex_ = static_cast<int>(i);
    colliders_.pop_back();
    c->registryIndex_ = -1;
    if (c->dirty_) {
        dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), c),
                              dirtyColliders_.end());
        c->dirty_ = false;
    }
}

void Physics::Forget(Collider* c) {
    auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
    impl_->pairs.erase(std::remove_if(impl_->pairs.begin(), impl_->pairs.end(), involves),
                       impl_->pairs.end());
    for (Event& e : impl_->events)
        if (e.a == c || e.b == c) e.a = e.b = nullptr;
}

void Physics::Register(Rigidbody* b) {
    if (b->registryIndex_ >= 0) return;
    b->registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    MarkDirty(b);
    // Colliders below may have been static, or attached to a body further up.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        if (c->registryIndex_ >= 0) MarkDirty(c);
}

void Physics::Unregister(Rigidbody* b) {
    if (b->registryIndex_ < 0) return;
    RemoveFromWorld(b);
    for (Collider* c : b->colliders_) {
        c->body_ = nullptr;
        MarkDirty(c);
    }
    b->colliders_.clear();
    size_t i = static_cast<size_t>(b->registryIndex_);
    Rigidbody* last = bodies_.back();
    bodies_[i] = last;
    last->registryIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    b->registryIndex_ = -1;
    if (b->dirty_) {
        dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), b), dirtyBodies_.end());
        b->dirty_ = false;
    }
}

void Physics::Release(Rigidbody* b) {
    // A destroyed body: colliders still waiting for it look again (and become static).
    if (!b->gameObject()) return;
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        if (c->registryIndex_ >= 0 && !c->object_ && !c->body_) MarkDirty(c);
}

void Physics::MarkDirty(Collider* c) {
    if (c->dirty_ || c->registryIndex_ < 0) return;
    c->dirty_ = true;
    dirtyColliders_.push_back(c);
}

void Physics::MarkDirty(Rigidbody* b) {
    if (b->dirty_ || b->registryIndex_ < 0) return;
    b->dirty_ = true;
    dirtyBodies_.push_back(b);
}

// ---------------------------------------------------------------- building

void Physics::SyncScene() {
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        std::vector<Collider*> cs;
        cs.swap(dirtyColliders_);
        for (Collider* c : cs)
            if (c->dirty_) BuildCollider(c);
        std::vector<Rigidbody*> bs;
        bs.swap(dirtyBodies_);
        for (Rigidbody* b : bs)
            if (b->dirty_) BuildBody(b);
    }
}

void Physics::BuildCollider(Collider* c) {
    RemoveFromWorld(c);
    c->dirty_ = false;
    if (Rigidbody* rb = c->attachedRigidbody()) {
        if (rb->registryIndex_ < 0) return;  // out of the world until its body comes in
        c->body_ = rb;
        rb->colliders_.push_back(c);
        MarkDirty(rb);
        return;
    }
    Vec3 scale = c->AbsoluteScale();
    float volume = 0.0f;
    int layer = c->gameObject()->layer();
    c->shape_ = MakeShape(*c, scale, volume);
    c->shape_->setUserPointer(c);
    c->shape_->setUserIndex(Layers::Bit(layer) ? layer : -1);
    c->shape_->setUserIndex2(static_cast<int>(CollisionMask(layer)));
    auto* obj = new btCollisionObject();
    obj->setCollisionShape(c->shape_);
    obj->setWorldTransform(
        btTransform(Bt(c->transform()->rotation()), Bt(c->transform()->TransformPoint(c->center()))));
    obj->setFriction(c->friction_);
    if (c->isTrigger_)
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    else if (c->shapeType() == ColliderShape::Box)
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    auto* info = new ObjInfo();
    info->collider = c;
    info->layers = Layers::Bit(layer);
    info->meets = CollisionMask(layer);
    info->trigger = c->isTrigger_;
    info->hears = c->builtHears_ = HearsTriggers(c, nullptr);
    obj->setUserPointer(info);
    impl_->world.addCollisionObject(obj);
    obj->forceActivationState(ISLAND_SLEEPING);
    c->object_ = obj;
    c->builtTrigger_ = c->isTrigger_;
    c->builtLayer_ = layer;
    c->builtScale_ = scale;
    c->builtStamp_ = c->transform()->worldChangeStamp();
    JoinGroup(c);
    WakeAround(ObjectBounds(obj));
}

namespace {
// The largest change stamp between a collider's object and its body's object (exclusive);
// 0 when they are the same object, UINT64_MAX when the body is no longer above it.
uint64_t StampBelowBody(const Collider* c, const Rigidbody* b) {
    const Transform* stop = b->transform();
    uint64_t s = 0;
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        if (t == stop) return s;
        s = std::max(s, t->changeStamp());
    }
    return UINT64_MAX;
}
}  // namespace

btTransform Physics::BodyPose(const Rigidbody* b, const Vec3& position, const Quat& rotation) {
    return btTransform(Bt(rotation * b->shapeRotation_), Bt(position + rotation * b->centerOfMass_));
}

void Physics::ObjectPose(const Rigidbody* b, const btTransform& pose, Vec3& position, Quat& rotation) {
    rotation = glm::normalize(Gl(pose.getRotation()) * glm::inverse(b->shapeRotation_));
    position = Gl(pose.getOrigin()) - rotation * b->centerOfMass_;
}

void Physics::BuildBody(Rigidbody* b) {
    RemoveFromWorld(b);
    b->dirty_ = false;
    Transform* t = b->transform();
    Vec3 p = t->position();
    Quat r = t->rotation();
    Quat rInv = glm::inverse(r);

    struct Part {
        Collider* c;
        float volume;
    };
    std::vector<Part> solids;
    uint32_t layers = 0;
    uint32_t meets = 0;
    bool hears = false;
    for (Collider* c : b->colliders_) {
        Vec3 scale = c->AbsoluteScale();
        float volume = 0.0f;
        int layer = c->gameObject()->layer();
        c->shape_ = MakeShape(*c, scale, volume);
        c->shape_->setUserPointer(c);
        c->shape_->setUserIndex(Layers::Bit(layer) ? layer : -1);
        c->shape_->setUserIndex2(static_cast<int>(CollisionMask(layer)));
        c->bodyLocalPosition_ = rInv * (c->transform()->TransformPoint(c->center()) - p);
        c->bodyLocalRotation_ = glm::normalize(rInv * c->transform()->rotation());
        c->builtTrigger_ = c->isTrigger_;
        c->builtLayer_ = layer;
        c->builtScale_ = scale;
        c->builtStamp_ = StampBelowBody(c, b);
        c->builtHears_ = HearsTriggers(c, b);
        if (!c->isTrigger_) {
            solids.push_back({c, volume});
            layers |= Layers::Bit(layer);
            meets |= CollisionMask(layer);
            hears |= c->builtHears_;
        }
    }
    Vec3 com(0.0f);
    float totalVolume = 0.0f;
    for (auto& s : solids) {
        com += s.c->bodyLocalPosition_ * s.volume;
        totalVolume += s.volume;
    }
    com = totalVolume > 0.0f ? com / totalVolume : Vec3(0.0f);
    b->centerOfMass_ = com;
    b->shapeRotation_ = Quat(1, 0, 0, 0);
    b->shapeIsCollider_ = false;

    // One solid collider is the body's shape itself, which Bullet can sweep for continuous
    // collision detection; several make a compound shape, which it cannot.
    btCollisionShape* shape;
    if (solids.empty()) {
        shape = new btEmptyShape();
    } else if (solids.size() == 1) {
        shape = solids.front().c->shape_;
        b->shapeRotation_ = solids.front().c->bodyLocalRotation_;
        b->shapeIsCollider_ = true;
    } else {
        auto* compound = new btCompoundShape(solids.size() > 8);
        for (auto& s : solids)
            compound->addChildShape(
                btTransform(Bt(s.c->bodyLocalRotation_), Bt(s.c->bodyLocalPosition_ - com)), s.c->shape_);
        compound->setUserIndex(-1);
        shape = compound;
    }
    bool dynamic = !b->isKinematic_;
    float mass = dynamic ? b->mass_ : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        if (solids.empty())
            inertia = btVector3(mass, mass, mass) * 0.1f;
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = BodyPose(b, p, r);
    float friction = solids.empty() ? Collider::DEFAULT_FRICTION : solids.front().c->friction_;
    for (auto& s : solids) friction = std::min(friction, s.c->friction_);
    ci.m_friction = friction;
    ci.m_restitution = 0.0f;
    auto* body = new btRigidBody(ci);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!dynamic)
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    auto* info = new ObjInfo();
    info->body = b;
    info->layers = layers;
    info->meets = meets;
    info->hears = hears;
    info->dynamic = dynamic;
    info->solid = !solids.empty();
    if (b->shapeIsCollider_) info->collider = solids.front().c;
    body->setUserPointer(info);
    b->body_ = body;
    b->shape_ = shape;
    impl_->world.addRigidBody(body);
    if (!dynamic) body->forceActivationState(DISABLE_DEACTIVATION);
    SyncBodySettings(b);
    if (dynamic) {
        body->setLinearVelocity(Bt(b->velocity_));
        body->setAngularVelocity(Bt(b->angularVelocity_));
    }
    b->syncedStamp_ = t->worldChangeStamp();

    for (Collider* c : b->colliders_) {
        if (!c->isTrigger_) continue;
        auto* obj = new btCollisionObject();
        obj->setCollisionShape(c->shape_);
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        auto* ti = new ObjInfo();
        ti->collider = c;
        ti->body = b;
        ti->layers = Layers::Bit(c->builtLayer_);
        ti->meets = CollisionMask(c->builtLayer_);
        ti->trigger = true;
        ti->hears = c->builtHears_;
        obj->setUserPointer(ti);
        obj->setWorldTransform(btTransform(Bt(r * c->bodyLocalRotation_), Bt(p + r * c->bodyLocalPosition_)));
        impl_->world.addCollisionObject(obj);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        c->object_ = obj;
    }
    WakeAround(ObjectBounds(body));
}

void Physics::SyncBodySettings(Rigidbody* b) {
    btRigidBody* body = b->body_;
    if (!body) return;
    auto* info = Info(body);
    bool dynamic = info->dynamic;
    body->setGravity(dynamic && b->useGravity_ ? Bt(gravity_) : btVector3(0, 0, 0));
    body->setDamping(DampingFor(b->drag_), DampingFor(b->angularDrag_));
    uint32_t k = b->constraints_;
    using namespace RigidbodyConstraints;
    body->setLinearFactor(btVector3((k & FREEZE_POSITION_X) ? 0.0f : 1.0f,
                                    (k & FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                                    (k & FREEZE_POSITION_Z) ? 0.0f : 1.0f));
    body->setAngularFactor(btVector3((k & FREEZE_ROTATION_X) ? 0.0f : 1.0f,
                                     (k & FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                                     (k & FREEZE_ROTATION_Z) ? 0.0f : 1.0f));
    if (b->collisionDetectionMode_ != CollisionDetectionMode::Discrete && info->solid) {
        btVector3 mn, mx;
        b->shape_->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), MIN_EXTENT);
        body->setCcdMotionThreshold(smallest * 0.5f);
        body->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        body->setCcdMotionThreshold(0.0f);
        body->setCcdSweptSphereRadius(0.0f);
    }
    bool limited = b->maxDepenetrationVelocity_ < Rigidbody::UNLIMITED;
    if (limited != info->limited) {
        impl_->world.limitedBodies += limited ? 1 : -1;
        info->limited = limited;
    }
    if (dynamic) body->activate(true);
}

void Physics::PushVelocity(Rigidbody* b) {
    btRigidBody* body = b->body_;
    if (!body || !Info(body)->dynamic) return;
    body->setLinearVelocity(Bt(b->velocity_));
    body->setAngularVelocity(Bt(b->angularVelocity_));
    body->activate(true);
}

void Physics::DestroyObject(btCollisionObject* o, bool wake) {
    Bounds area = ObjectBounds(o);
    impl_->world.removeCollisionObject(o);
    delete Info(o);
    delete o;
    if (wake) WakeAround(area);
}

void Physics::RemoveFromWorld(Collider* c) {
    if (c->body_) {
        Rigidbody* b = c->body_;
        RemoveFromWorld(b);
        b->colliders_.erase(std::remove(b->colliders_.begin(), b->colliders_.end(), c), b->colliders_.end());
        c->body_ = nullptr;
        MarkDirty(b);
    }
    LeaveGroup(c);
    if (c->object_) {
        DestroyObject(c->object_, true);
        c->object_ = nullptr;
    }
    delete c->shape_;
    c->shape_ = nullptr;
}

void Physics::RemoveFromWorld(Rigidbody* b) {
    btRigidBody* body = b->body_;
    if (!body) return;
    ObjInfo* info = Info(body);
    if (info->dynamic) {
        b->velocity_ = Gl(body->getLinearVelocity());
        b->angularVelocity_ = Gl(body->getAngularVelocity());
    }
    if (info->limited) --impl_->world.limitedBodies;
    Bounds area = ObjectBounds(body);
    impl_->world.removeRigidBody(body);
    delete info;
    delete body;
    if (!b->shapeIsCollider_) delete b->shape_;
    b->shape_ = nullptr;
    b->shapeIsCollider_ = false;
    b->body_ = nullptr;
    for (Collider* c : b->colliders_) {
        if (c->object_) {
            DestroyObject(c->object_, false);
            c->object_ = nullptr;
        }
        delete c->shape_;
        c->shape_ = nullptr;
    }
    WakeAround(area);
}

void Physics::WakeAround(const Bounds& area) {
    Waker waker;
    Vec3 margin(0.05f);
    impl_->broadphase.aabbTest(Bt(area.min() - margin), Bt(area.max() + margin), waker);
}

// ---------------------------------------------------------------- bodies

Vec3 Physics::BodyVelocity(const Rigidbody* b) const {
    return b->body_ ? Gl(b->body_->getLinearVelocity()) : b->velocity_;
}

Vec3 Physics::BodyAngularVelocity(const Rigidbody* b) const {
    return b->body_ ? Gl(b->body_->getAngularVelocity()) : b->angularVelocity_;
}

bool Physics::BodySleeping(const Rigidbody* b) const {
    return b->body_ && Info(b->body_)->dynamic && !b->body_->isActive();
}

void Physics::WakeBody(Rigidbody* b) {
    if (b->body_ && Info(b->body_)->dynamic) b->body_->activate(true);
}

void Physics::ApplyImpulse(Rigidbody* b, const Vec3& linear, const Vec3& angular) {
    btRigidBody* body = b->body_;
    if (!body || !Info(body)->dynamic) return;
    body->applyCentralImpulse(Bt(linear));
    body->applyTorqueImpulse(Bt(angular));
    body->activate(true);
}

void Physics::TeleportNow(Rigidbody* b) {
    btRigidBody* body = b->body_;
    if (!body) return;
    for (Collider* c : b->colliders_)
        if (c->AbsoluteScale() != c->builtScale_) MarkDirty(b);
    Transform* t = b->transform();
    btTransform pose = BodyPose(b, t->position(), t->rotation());
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    if (!Info(body)->dynamic) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body->activate(true);
    }
    impl_->world.updateSingleAabb(body);
    PlaceBodyTriggers(b);
    b->syncedStamp_ = t->worldChangeStamp();
}

void Physics::PlaceBodyTriggers(Rigidbody* b) {
    if (!b->body_) return;
    Vec3 origin;
    Quat r;
    ObjectPose(b, b->body_->getWorldTransform(), origin, r);
    for (Collider* c : b->colliders_) {
        if (!c->object_) continue;
        c->object_->setWorldTransform(
            btTransform(Bt(r * c->bodyLocalRotation_), Bt(origin + r * c->bodyLocalPosition_)));
    }
}

void Physics::FollowTransforms() {
    // Bodies and static colliders come in runs under one parent (the bones of a pool, the blocks
    // of a layer, the pieces of a wall): the parent chain's stamp is read once per run.
    const Transform* lastParent = nullptr;
    uint64_t lastParentStamp = 0;
    auto stampOf = [&](const Transform* t) {
        if (t->parent() != lastParent || !lastParent) {
            lastParent = t->parent();
            lastParentStamp = lastParent ? lastParent->worldChangeStamp() : 0;
        }
        return std::max(t->changeStamp(), lastParentStamp);
    };
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        btRigidBody* body = b->body_;
        if (!body) continue;
        uint64_t stamp = stampOf(b->transform());
        bool moved = stamp != b->syncedStamp_;
        bool rebuild = false;
        for (Collider* c : b->colliders_) {
            if (c->gameObject()->layer() != c->builtLayer_ || HearsTriggers(c, b) != c->builtHears_)
                rebuild = true;
            if (c->gameObject() != b->gameObject()) {
                uint64_t below = StampBelowBody(c, b);
                if (below == UINT64_MAX) {
                    MarkDirty(c);  // moved out from under the body
                    rebuild = true;
                } else if (below != c->builtStamp_) {
                    rebuild = true;
                }
            }
            if (moved && c->AbsoluteScale() != c->builtScale_) rebuild = true;
        }
        if (rebuild) {
            MarkDirty(b);
            SyncScene();
            continue;
        }
        if (moved) {
            Transform* t = b->transform();
            btTransform pose = BodyPose(b, t->position(), t->rotation());
            body->setWorldTransform(pose);
            if (Info(body)->dynamic) {
                // Moved by game code: a dynamic body jumps there and keeps its velocity.
                body->setInterpolationWorldTransform(pose);
                body->activate(true);
            }
            // A kinematic body keeps its previous pose as the start of the move: the step
            // turns the move into a velocity that pushes dynamic bodies.
            b->syncedStamp_ = stamp;
        }
        if (moved || body->isActive()) PlaceBodyTriggers(b);
    }
    // Static colliders: only those of groups whose parent says something changed, in the
    // order of the world's list as a walk of every collider would meet them.
    auto& candidates = staticCandidates_;
    candidates.clear();
    for (StaticGroup& g : groups_) {
        if (g.members.empty()) continue;
        if (g.parent) {
            uint64_t chain = g.parent->worldChangeStamp();
            uint64_t child = g.parent->childChangeStamp();
            uint64_t structure = g.parent->structureStamp();
            if (chain == g.chainStamp && child == g.childStamp && structure == g.structureStamp) continue;
            g.chainStamp = chain;
            g.childStamp = child;
            g.structureStamp = structure;
        }
        candidates.insert(candidates.end(), g.members.begin(), g.members.end());
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Collider* a, const Collider* b) { return a->registryIndex_ < b->registryIndex_; });
    for (Collider* c : candidates) {
        if (c->registryIndex_ < 0 || c->body_ || !c->object_) continue;  // rebuilt or gone meanwhile
        if (c->transform()->parent() != groups_[static_cast<size_t>(c->staticGroup_)].parent) {
            LeaveGroup(c);  // moved under another parent
            JoinGroup(c);
        }
        FollowStaticCollider(c, stampOf(c->transform()));
    }
    SyncScene();
}

void Physics::FollowStaticCollider(Collider* c, uint64_t stamp) {
    btCollisionObject* obj = c->object_;
    if (c->gameObject()->layer() != c->builtLayer_ || c->gameObject()->hearsTriggers() != c->builtHears_) {
        BuildCollider(c);
        return;
    }
    if (stamp == c->builtStamp_) return;
    if (c->AbsoluteScale() != c->builtScale_ || c->attachedRigidbody()) {
        BuildCollider(c);
        return;
    }
    Bounds before = ObjectBounds(obj);
    obj->setWorldTransform(
        btTransform(Bt(c->transform()->rotation()), Bt(c->transform()->TransformPoint(c->center()))));
    impl_->world.updateSingleAabb(obj);
    c->builtStamp_ = stamp;
    WakeAround(before);
    WakeAround(ObjectBounds(obj));
}

void Physics::OnObjectDestroyed(GameObject* go) {
    // Colliders still in the group of a parent that goes were moved from under it since the
    // last step (the ones below it went with it): they join their new parent's group now.
    auto it = groupOf_.find(go->transform());
    if (it == groupOf_.end()) return;
    std::vector<Collider*> moved = groups_[static_cast<size_t>(it->second)].members;
    for (Collider* c : moved) {
        LeaveGroup(c);
        JoinGroup(c);
    }
}

void Physics::JoinGroup(Collider* c) {
    const Transform* parent = c->transform()->parent();
    auto [it, added] = groupOf_.try_emplace(parent, -1);
    if (added) {
        if (!freeGroups_.empty()) {
            it->second = freeGroups_.back();
            freeGroups_.pop_back();
        } else {
            it->second = static_cast<int>(groups_.size());
            groups_.emplace_back();
        }
        groups_[static_cast<size_t>(it->second)].parent = parent;
    }
    StaticGroup& g = groups_[static_cast<size_t>(it->second)];
    c->staticGroup_ = it->second;
    c->groupSlot_ = static_cast<int>(g.members.size());
    g.members.push_back(c);
    g.chainStamp = UINT64_MAX;  // looked into at the next step
}

void Physics::LeaveGroup(Collider* c) {
    if (c->staticGroup_ < 0) return;
    StaticGroup& g = groups_[static_cast<size_t>(c->staticGroup_)];
    Collider* last = g.members.back();
    g.members[static_cast<size_t>(c->groupSlot_)] = last;
    last->groupSlot_ = c->groupSlot_;
    g.members.pop_back();
    if (g.members.empty()) {
        groupOf_.erase(g.parent);
        g.parent = nullptr;
        freeGroups_.push_back(c->staticGroup_);
    }
    c->staticGroup_ = -1;
    c->groupSlot_ = -1;
}

void Physics::WriteBack() {
    for (Rigidbody* b : bodies_) {
        btRigidBody* body = b->body_;
        if (!body || !Info(body)->dynamic || !body->isActive()) continue;
        Vec3 p;
        Quat r;
        ObjectPose(b, body->getWorldTransform(), p, r);
        Transform* t = b->transform();
        t->SetPositionAndRotation(p, r);
        b->syncedStamp_ = t->worldChangeStamp();
    }
}

// ---------------------------------------------------------------- the step

void Physics::OnPhase(Phase phase, float dt) {
    if (phase != Phase::Physics || !(dt > 0.0f)) return;
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ >= FIXED_STEP - 1e-6 && steps < MAX_STEPS_PER_FRAME) {
        Simulate();
        accumulator_ -= FIXED_STEP;
        ++steps;
    }
    // Too far behind: the rest of this frame's time is dropped rather than caught up later.
    if (accumulator_ >= FIXED_STEP || accumulator_ < 0.0) accumulator_ = 0.0;
}

void Physics::Simulate() {
    if (inStep_) {
        Log::Warning("a physics step was asked for during a physics step; ignored");
        return;
    }
    inStep_ = true;
    SyncScene();
    FollowTransforms();
    for (Rigidbody* b : bodies_) {
        btRigidBody* body = b->body_;
        if (!body || !Info(body)->dynamic) continue;
        b->stepStartVelocity_ = Gl(body->getLinearVelocity());
        if (b->pendingForce_ != Vec3(0.0f) || b->pendingTorque_ != Vec3(0.0f)) {
            body->applyCentralForce(Bt(b->pendingForce_));
            body->applyTorque(Bt(b->pendingTorque_));
            body->activate(true);
        }
        b->pendingForce_ = Vec3(0.0f);
        b->pendingTorque_ = Vec3(0.0f);
    }
    impl_->dispatcher.StartStep();
    impl_->world.stepSimulation(FIXED_STEP, 0, FIXED_STEP);
    ++stepCount_;
    for (Rigidbody* b : bodies_)
        if (b->body_ && !Info(b->body_)->dynamic) b->stepStartVelocity_ = Gl(b->body_->getLinearVelocity());
    WriteBack();
    DispatchEvents();
    inStep_ = false;
}

void Physics::CollectPairs(std::vector<Pair>& out) {
    GameDispatcher& d = impl_->dispatcher;
    for (const TriggerHit& h : d.triggerHits) {
        Collider* c0 = ColliderAt(h.a, h.indexA);
        Collider* c1 = ColliderAt(h.b, h.indexB);
        if (!c0 || !c1 || c0 == c1) continue;
        if (c0->presenceId_ > c1->presenceId_) std::swap(c0, c1);
        Pair p;
        p.a = c0;
        p.b = c1;
        p.key = (static_cast<uint64_t>(c0->presenceId_) << 32) | c1->presenceId_;
        p.trigger = true;
        p.strong = h.distance <= TOUCH_MARGIN;
        out.push_back(p);
    }
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!Info(o0) || !Info(o1)) continue;
        Collider* last0 = nullptr;
        Collider* last1 = nullptr;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            float dist = pt.getDistance();
            if (dist > KEEP_MARGIN) continue;
            Collider* c0 = ColliderAt(o0, pt.m_index0);
            Collider* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0 == last0 && c1 == last1) {
                out.back().strong |= dist <= TOUCH_MARGIN;
                continue;
            }
            last0 = c0;
            last1 = c1;
            Pair p;
            if (c0->presenceId_ > c1->presenceId_) std::swap(c0, c1);
            p.a = c0;
            p.b = c1;
            p.key = (static_cast<uint64_t>(c0->presenceId_) << 32) | c1->presenceId_;
            p.trigger = c0->builtTrigger_ || c1->builtTrigger_;
            p.manifold = m;
            p.strong = dist <= TOUCH_MARGIN;
            out.push_back(p);
        }
    }
}

namespace {
void AppendContacts(btPersistentManifold* m, Collider* self, Collider* other,
                    std::vector<ContactPoint>& out) {
    for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > TOUCH_MARGIN) continue;
        Collider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
        Collider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
        ContactPoint cp;
        cp.thisCollider = self;
        cp.otherCollider = other;
        cp.separation = pt.getDistance();
        if (c0 == self && c1 == other) {
            cp.point = Gl(pt.getPositionWorldOnA());
            cp.normal = Gl(pt.m_normalWorldOnB);
        } else if (c1 == self && c0 == other) {
            cp.point = Gl(pt.getPositionWorldOnB());
            cp.normal = -Gl(pt.m_normalWorldOnB);
        } else {
            continue;
        }
        out.push_back(cp);
    }
}
}  // namespace

void Physics::DispatchEvents() {
    auto& prev = impl_->pairs;
    auto& cand = impl_->candidates;
    auto& cur = impl_->current;
    cand.clear();
    cur.clear();
    CollectPairs(cand);
    std::sort(cand.begin(), cand.end());
    for (size_t i = 0; i < cand.size();) {
        Pair p = cand[i];
        size_t j = i + 1;
        for (; j < cand.size() && cand[j] == p; ++j) p.strong |= cand[j].strong;
        i = j;
        // A pair of a collider destroyed this frame stays until the collider is forgotten at the
        // frame's end; Deliver keeps its events from anyone.
        if (p.strong || std::binary_search(prev.begin(), prev.end(), p)) cur.push_back(p);
    }

    auto& events = impl_->events;
    events.clear();
    auto stepVelocity = [](const Collider* c) {
        return c->body_ ? c->body_->stepStartVelocity_ : Vec3(0.0f);
    };
    auto exitOf = [](const Pair& p) { return p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit; };
    // Exits first, then enters, then stays; each in pair order.
    for (int pass = 0; pass < 3; ++pass) {
        size_t i = 0, j = 0;
        while (i < prev.size() || j < cur.size()) {
            bool takePrev = j >= cur.size() || (i < prev.size() && prev[i] < cur[j]);
            bool takeCur = i >= prev.size() || (j < cur.size() && cur[j] < prev[i]);
            if (takePrev) {
                const Pair& p = prev[i++];
                if (pass == 0 && !p.a->destroyed() && !p.b->destroyed())
                    events.emplace_back(exitOf(p), p.a, p.b);
            } else if (takeCur) {
                const Pair& p = cur[j++];
                if (pass != 1) continue;
                if (p.trigger) {
                    events.emplace_back(EventKind::TriggerEnter, p.a, p.b);
                } else {
                    Event e(EventKind::CollisionEnter, p.a, p.b);
                    e.velocityA = stepVelocity(p.a);
                    e.velocityB = stepVelocity(p.b);
                    AppendContacts(p.manifold, p.a, p.b, e.contactsA);
                    AppendContacts(p.manifold, p.b, p.a, e.contactsB);
                    events.push_back(std::move(e));
                }
            } else {
                const Pair& p = cur[j];
                if (pass == 2 && p.trigger) events.emplace_back(EventKind::TriggerStay, p.a, p.b);
                ++i;
                ++j;
            }
        }
    }
    prev.swap(cur);

    impl_->dispatching = true;
    for (size_t k = 0; k < events.size(); ++k) {
        for (int side = 0; side < 2; ++side) {
            Event& e = events[k];
            if (!e.a || !e.b) break;
            Collider* self = side == 0 ? e.a : e.b;
            Collider* other = side == 0 ? e.b : e.a;
            switch (e.kind) {
                case EventKind::TriggerEnter:
                    Deliver(self, other, [other](Component* c) { c->OnTriggerEnter(*other); });
                    break;
                case EventKind::TriggerStay:
                    Deliver(self, other, [other](Component* c) { c->OnTriggerStay(*other); });
                    break;
                case EventKind::TriggerExit:
                    Deliver(self, other, [other](Component* c) { c->OnTriggerExit(*other); });
                    break;
                case EventKind::CollisionEnter:
                case EventKind::CollisionExit: {
                    Collision col;
                    col.collider = other;
                    col.rigidbody = other->attachedRigidbody();
                    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
                    if (e.kind == EventKind::CollisionEnter) {
                        col.relativeVelocity =
                            side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                        col.contacts = side == 0 ? e.contactsA : e.contactsB;
                        Deliver(self, other, [&col](Component* c) { c->OnCollisionEnter(col); });
                    } else {
                        Deliver(self, other, [&col](Component* c) { c->OnCollisionExit(col); });
                    }
                    break;
                }
            }
        }
    }
    impl_->dispatching = false;
    events.clear();
}

template <class F>
void Physics::Deliver(Collider* self, Collider* other, F&& call) {
    if (self->destroyed() || other->destroyed()) return;
    GameObject* own = self->gameObject();
    GameObject* bodyObject = nullptr;
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != own) bodyObject = rb->gameObject();
    for (GameObject* go : {own, bodyObject}) {
        if (!go || go->destroyed()) continue;
        auto& receivers = impl_->receivers;
        receivers.clear();
        for (auto& c : go->components()) receivers.push_back(c.get());
        for (Component* c : receivers)
            if (!c->destroyed() && c->isActiveAndEnabled()) call(c);
        if (self->destroyed() || other->destroyed()) return;
    }
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           uint32_t layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    SyncScene();
    Vec3 dir = direction / len;
    float reach = std::min(maxDistance, RAY_FAR);
    btVector3 from = Bt(origin);
    btVector3 to = Bt(origin + dir * reach);

    struct Callback : btCollisionWorld::RayResultCallback {
        uint32_t mask;
        bool triggers;
        Collider* hit = nullptr;
        btVector3 normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            ObjInfo* info = Info(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return info && info->solid && (triggers || !info->trigger) && (info->layers & mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(r.m_collisionObject, index);
            if (!c || !(Layers::Bit(c->gameObject()->layer()) & mask)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hit = c;
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.hit;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(Gl(cb.normal));
    return hit;
}

}  // namespace bf
