#include "engine/physics/ContactAlgorithms.h"

#include "engine/physics/ShapeContacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace engine {

namespace {

using Wrapper = btCollisionObjectWrapper;

struct CapsuleBox {
    static ShapeContacts Contacts(const Wrapper& capsule, const Wrapper& box, btScalar reach)
    {
        const auto& capsuleShape = static_cast<const btCapsuleShape&>(*capsule.getCollisionShape());
        const auto& boxShape = static_cast<const btBoxShape&>(*box.getCollisionShape());
        // Bullet's box is its margin's rounding of the core, as its other tests and queries see it.
        return CapsuleBoxContacts(CapsuleAt(capsuleShape, capsule.getWorldTransform()),
                                  boxShape.getHalfExtentsWithoutMargin(), boxShape.getMargin(), box.getWorldTransform(),
                                  reach);
    }
};

struct SphereBox {
    static ShapeContacts Contacts(const Wrapper& sphere, const Wrapper& box, btScalar reach)
    {
        const auto& sphereShape = static_cast<const btSphereShape&>(*sphere.getCollisionShape());
        const auto& boxShape = static_cast<const btBoxShape&>(*box.getCollisionShape());
        return SphereBoxContacts(sphere.getWorldTransform().getOrigin(), sphereShape.getRadius(),
                                 boxShape.getHalfExtentsWithoutMargin(), boxShape.getMargin(), box.getWorldTransform(),
                                 reach);
    }
};

struct CapsuleCapsule {
    static ShapeContacts Contacts(const Wrapper& a, const Wrapper& b, btScalar reach)
    {
        return CapsuleCapsuleContacts(CapsuleAt(static_cast<const btCapsuleShape&>(*a.getCollisionShape()), a.getWorldTransform()),
                                      CapsuleAt(static_cast<const btCapsuleShape&>(*b.getCollisionShape()), b.getWorldTransform()),
                                      reach);
    }
};

struct SphereCapsule {
    static ShapeContacts Contacts(const Wrapper& sphere, const Wrapper& capsule, btScalar reach)
    {
        const auto& sphereShape = static_cast<const btSphereShape&>(*sphere.getCollisionShape());
        const auto& capsuleShape = static_cast<const btCapsuleShape&>(*capsule.getCollisionShape());
        return SphereCapsuleContacts(sphere.getWorldTransform().getOrigin(), sphereShape.getRadius(),
                                     CapsuleAt(capsuleShape, capsule.getWorldTransform()), reach);
    }
};

// Feeds the contacts of one pair of primitives (A, B in the order `Shapes` takes them) into a
// persistent manifold, which keeps up to four of them from step to step as it does for Bullet's own
// algorithms: new points replace the ones they land on, the rest follow the bodies until they drift
// apart.
template <class Shapes>
class PrimitiveAlgorithm : public btActivatingCollisionAlgorithm {
public:
    PrimitiveAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const Wrapper* body0, const Wrapper* body1,
                       bool swapped)
        : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(info.m_manifold), swapped_(swapped)
    {
    }
    ~PrimitiveAlgorithm() override
    {
        if (ownsManifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const Wrapper* body0, const Wrapper* body1, const btDispatcherInfo&,
                          btManifoldResult* result) override
    {
        const Wrapper* a = swapped_ ? body1 : body0;
        const Wrapper* b = swapped_ ? body0 : body1;
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            ownsManifold_ = true;
        }
        // The result takes normals and points as seen from the manifold's second object, whichever
        // order the pair came in.
        result->setPersistentManifold(manifold_);
        const btScalar reach = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        for (const ShapeContact& contact : Shapes::Contacts(*a, *b, reach))
            result->addContactPoint(contact.normalOnB, contact.pointOnB, contact.distance);
        if (ownsManifold_) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override
    {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (ownsManifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
    bool ownsManifold_ = false;
    bool swapped_;
};

// A trigger pair of primitives around the algorithm that works out its contacts: while both objects
// stand exactly where they stood the last time, the manifold already holds the answer.
class TriggerPairAlgorithm : public btCollisionAlgorithm {
public:
    TriggerPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, btCollisionAlgorithm* inner)
        : btCollisionAlgorithm(info), inner_(inner)
    {
    }
    ~TriggerPairAlgorithm() override
    {
        inner_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(inner_);
    }

    void processCollision(const Wrapper* body0, const Wrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override
    {
        if (worked_ && body0->getWorldTransform() == pose0_ && body1->getWorldTransform() == pose1_) return;
        worked_ = true;
        pose0_ = body0->getWorldTransform();
        pose1_ = body1->getWorldTransform();
        inner_->processCollision(body0, body1, info, result);
    }

    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override
    {
        return inner_->calculateTimeOfImpact(body0, body1, info, result);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { inner_->getAllContactManifolds(manifolds); }

private:
    btCollisionAlgorithm* inner_;
    btTransform pose0_, pose1_;
    bool worked_ = false;
};

template <class Algorithm, class... Arguments>
btCollisionAlgorithm* Allocate(const btCollisionAlgorithmConstructionInfo& info, Arguments&&... arguments)
{
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(static_cast<int>(sizeof(Algorithm)));
    return new (memory) Algorithm(info, std::forward<Arguments>(arguments)...);
}

template <class Shapes>
class PrimitiveCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    explicit PrimitiveCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const Wrapper* body0,
                                                   const Wrapper* body1) override
    {
        return Allocate<PrimitiveAlgorithm<Shapes>>(info, body0, body1, m_swapped);
    }
};

class TriggerPairCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    explicit TriggerPairCreateFunc(btCollisionAlgorithmCreateFunc& inner) : inner_(inner) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const Wrapper* body0,
                                                   const Wrapper* body1) override
    {
        btCollisionAlgorithm* algorithm = inner_.CreateCollisionAlgorithm(info, body0, body1);
        const int flags = body0->getCollisionObject()->getCollisionFlags() | body1->getCollisionObject()->getCollisionFlags();
        if ((flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) return algorithm;
        return Allocate<TriggerPairAlgorithm>(info, algorithm);
    }

private:
    btCollisionAlgorithmCreateFunc& inner_;
};

// Our colliders' shapes. Pairs of them are the ones whose contacts a still pose fixes: compounds can
// move their children and meshes hand out a fresh algorithm per triangle.
constexpr std::array<int, 3> kPrimitives{BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE};

} // namespace

std::size_t ContactAlgorithms::LargestAlgorithm()
{
    return std::max({sizeof(PrimitiveAlgorithm<CapsuleBox>), sizeof(PrimitiveAlgorithm<CapsuleCapsule>),
                     sizeof(PrimitiveAlgorithm<SphereBox>), sizeof(PrimitiveAlgorithm<SphereCapsule>),
                     sizeof(TriggerPairAlgorithm)});
}

ContactAlgorithms::ContactAlgorithms(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
{
    // The dispatcher's pool hands out blocks of one size; a larger algorithm would overrun them.
    if (static_cast<std::size_t>(configuration.getCollisionAlgorithmPool()->getElementSize()) < LargestAlgorithm())
        throw std::logic_error("the collision configuration's algorithm pool is too small for our contact algorithms");

    // Which algorithm each ordered pair of primitive shapes gets: ours, else Bullet's.
    std::array<std::array<btCollisionAlgorithmCreateFunc*, MAX_BROADPHASE_COLLISION_TYPES>, MAX_BROADPHASE_COLLISION_TYPES>
        chosen{};
    const auto own = [&](int typeA, int typeB, auto shapes) {
        using Shapes = decltype(shapes);
        functions_.push_back(std::make_unique<PrimitiveCreateFunc<Shapes>>(false));
        chosen[typeA][typeB] = functions_.back().get();
        if (typeA == typeB) return;
        functions_.push_back(std::make_unique<PrimitiveCreateFunc<Shapes>>(true));
        chosen[typeB][typeA] = functions_.back().get();
    };
    own(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, CapsuleBox{});
    own(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, CapsuleCapsule{});
    own(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SphereBox{});
    own(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, SphereCapsule{});

    for (const int typeA : kPrimitives) {
        for (const int typeB : kPrimitives) {
            btCollisionAlgorithmCreateFunc* exact = chosen[typeA][typeB];
            btCollisionAlgorithmCreateFunc* inner = exact ? exact : configuration.getCollisionAlgorithmCreateFunc(typeA, typeB);
            functions_.push_back(std::make_unique<TriggerPairCreateFunc>(*inner));
            dispatcher.registerCollisionCreateFunc(typeA, typeB, functions_.back().get());
            // The overlap tests of queries (which colliders a shape touches) take the exact answers
            // too, in place of GJK's.
            if (exact) dispatcher.registerClosestPointsCreateFunc(typeA, typeB, exact);
        }
    }
}

ContactAlgorithms::~ContactAlgorithms() = default;

} // namespace engine
