#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

class btCollisionObject;

namespace engine {

// Bullet's island building for a world whose objects are mostly static colliders, kinematic limbs
// and triggers: only the dynamic bodies take part, where Bullet's own manager walks every object of
// the world twice per step. The world tells it which objects come and go. The members are taken
// in the order of the world's object list, so the islands come out as Bullet's would.
class SimulationIslands : public btSimulationIslandManager {
public:
    // An object just added to the world. One that takes no part keeps the marks of one outside
    // every island, which the island building of each step reads from it.
    void Joined(btCollisionObject& object);
    // Any object taken out of the world: the world's list fills the gap with its last object.
    void Left(const btCollisionObject& object);

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    std::vector<btCollisionObject*> members_;
    // Whether members_ may be out of the order of the world's list.
    bool unsorted_ = false;
};

} // namespace engine
