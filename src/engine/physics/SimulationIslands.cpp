#include "engine/physics/SimulationIslands.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

namespace engine {

void SimulationIslands::Joined(btCollisionObject& object)
{
    // A trigger's object is an island of its own that no contact joins to another, never sleeps
    // and gives the solver nothing to solve: it is left out like the static ones.
    if (object.isStaticOrKinematicObject() || !btRigidBody::upcast(&object)) {
        object.setIslandTag(-1);
        object.setCompanionId(-1);
        object.setHitFraction(1);
        return;
    }
    // The world appends it to its list, so the members stay in its order.
    members_.push_back(&object);
}

void SimulationIslands::Left(const btCollisionObject& object)
{
    std::erase(members_, &object);
    unsorted_ = true;
}

void SimulationIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher)
{
    if (unsorted_) {
        std::sort(members_.begin(), members_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        unsorted_ = false;
    }
    const int count = static_cast<int>(members_.size());
    for (int i = 0; i < count; ++i) {
        btCollisionObject& member = *members_[static_cast<std::size_t>(i)];
        member.setIslandTag(i);
        member.setCompanionId(-1);
        member.setHitFraction(1);
    }
    initUnionFind(count);
    findUnions(dispatcher, world);
}

void SimulationIslands::storeIslandActivationState(btCollisionWorld*)
{
    btUnionFind& unionFind = getUnionFind();
    const int count = static_cast<int>(members_.size());
    for (int i = 0; i < count; ++i) {
        btCollisionObject& member = *members_[static_cast<std::size_t>(i)];
        member.setIslandTag(unionFind.find(i));
        // Island building finds the member in the world's list by this.
        unionFind.getElement(i).m_sz = member.getWorldArrayIndex();
        member.setCompanionId(-1);
    }
}

} // namespace engine
