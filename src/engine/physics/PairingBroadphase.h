#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace engine {

// Bullet's two-tree broadphase for a world where some proxies can pair only with "open" ones (two
// proxies that are not open never pair): the world says at insertion which proxies are open. When a box that is not
// open leaves its fattened leaf, Bullet would search both whole trees for new pairs, and in a world
// of static colliders and animated kinematic limbs nearly all it found would be turned away by the
// overlap filter; this broadphase tests the moved leaf against the few open proxies' leaves alone.
// Open proxies keep Bullet's full search. The trees are updated by Bullet's own code, and every pair
// goes through the pair cache, so the overlap filter still decides.
//
// Bullet drops pairs whose leaves have parted only lazily, a share of the cache per step that grows
// with the number of pairs its searches met; with fewer met, pairs would linger longer. So after each
// pair update every pair whose leaves have parted is dropped: the cache holds exactly the allowed
// pairs of overlapping leaves, whichever way they were found.
class PairingBroadphase : public btDbvtBroadphase {
public:
    // Asked once when an object enters: may it pair with proxies that are not open? Its answer must
    // hold while the object stays in the broadphase (an object changing kind is taken out and put back).
    using OpenTest = bool (*)(const btCollisionObject& object);

    explicit PairingBroadphase(OpenTest isOpen) : isOpen_(isOpen) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    bool IsOpen(const btBroadphaseProxy& proxy) const;
    void PairWithOpen(btDbvtProxy& proxy);
    void DropPartedPairs(btDispatcher* dispatcher);

    OpenTest isOpen_;
    std::vector<btDbvtProxy*> open_;
    // By proxy unique id (Bullet numbers proxies from 1 as they are made, and never reuses a number):
    // whether it is open. A byte per proxy ever made, for a look-up at every box update.
    std::vector<std::uint8_t> openById_;
};

} // namespace engine
