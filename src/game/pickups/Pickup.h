#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <memory>

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace game {

// What the ammunition, health and weapon pickups share: the player touching the trigger volume
// (widened by the pickup-range talent), the pickup and full sounds, and the removal after use or
// after a wait (dropped loot).
class Pickup : public engine::Behaviour {
public:
    static constexpr int kPickupRangeTalent = 1;

    engine::Ref<engine::Transform> myTransform;
    bool removeOnUse = true;
    std::shared_ptr<const engine::AudioClip> pickupSound;
    std::shared_ptr<const engine::AudioClip> fullSound;
    float startTime = 0.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    virtual void PickUpItem() = 0;
    // Bullet marks on the pickup go back to the pool and arrows stuck in it drop, so that
    // removing the pickup takes neither with it.
    void FreePooledObjects();
    // Removes the pickup once `waitTime` seconds have passed from now.
    void DestroyWeapon(float waitTime);

protected:
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) const;
    // Returns the pickup to `poolIndex` of the scene's pool, or destroys it for index 0.
    void RemoveFromScene(int poolIndex);

private:
    engine::Routine DestroyAfter(float waitTime);
};

} // namespace game
