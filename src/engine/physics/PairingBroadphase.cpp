#include "engine/physics/PairingBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

namespace engine {

btBroadphaseProxy* PairingBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher)
{
    // A new proxy is rare enough to meet both trees the way Bullet does it.
    auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    const auto id = static_cast<std::size_t>(proxy->m_uniqueId);
    if (openById_.size() <= id) openById_.resize(id + 1, 0);
    const bool open = isOpen_(*static_cast<const btCollisionObject*>(userPtr));
    openById_[id] = open ? 1 : 0;
    if (open) open_.push_back(proxy);
    return proxy;
}

void PairingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (IsOpen(*proxy)) {
        const auto at = std::find(open_.begin(), open_.end(), proxy);
        *at = open_.back();
        open_.pop_back();
    }
    openById_[static_cast<std::size_t>(proxy->m_uniqueId)] = 0;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

bool PairingBroadphase::IsOpen(const btBroadphaseProxy& proxy) const
{
    return openById_[static_cast<std::size_t>(proxy.m_uniqueId)] != 0;
}

void PairingBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher)
{
    if (IsOpen(*absproxy)) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Bullet's own update of the trees and stages, with its search for new pairs held back. A leaf
    // taken out of the fixed tree or given a new volume is what Bullet would search with.
    auto& proxy = *static_cast<btDbvtProxy*>(absproxy);
    const bool wasFixed = proxy.stage == STAGECOUNT;
    const unsigned updatesBefore = m_updates_done;
    const bool deferred = m_deferedcollide;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = deferred;
    if ((wasFixed || m_updates_done != updatesBefore) && !deferred) PairWithOpen(proxy);
}

void PairingBroadphase::PairWithOpen(btDbvtProxy& proxy)
{
    const btDbvtVolume& volume = proxy.leaf->volume;
    for (btDbvtProxy* open : open_) {
        if (!Intersect(volume, open->leaf->volume)) continue;
        // In the order Bullet's tree search hands pairs to the cache.
        if (proxy.m_uniqueId < open->m_uniqueId) m_paircache->addOverlappingPair(&proxy, open);
        else m_paircache->addOverlappingPair(open, &proxy);
        ++m_newpairs;
    }
}

void PairingBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher)
{
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    DropPartedPairs(dispatcher);
}

void PairingBroadphase::DropPartedPairs(btDispatcher* dispatcher)
{
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    // From the back: a removal moves the last pair, already looked at, into the freed place.
    for (int i = pairs.size() - 1; i >= 0; --i) {
        btBroadphasePair& pair = pairs[i];
        auto* a = static_cast<btDbvtProxy*>(pair.m_pProxy0);
        auto* b = static_cast<btDbvtProxy*>(pair.m_pProxy1);
        if (!Intersect(a->leaf->volume, b->leaf->volume)) m_paircache->removeOverlappingPair(a, b, dispatcher);
    }
}

} // namespace engine
