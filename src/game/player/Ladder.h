#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldListFwd.h"

namespace game {

class FPSRigidBodyWalker;

// A ladder's trigger volume: while the player is inside it, off the ladder foot, the player faces
// the ladder, is held on it and climbs. The two markers "po" and "po2" at the foot are handled by
// the walker, which calls SetPlayerPo and setPlayer.
class Ladder : public engine::Behaviour {
public:
    static constexpr const char* kPlayerTag = "Player";

    // The point the player faces.
    engine::Ref<engine::Transform> ro;
    // The point the player is held on, horizontally.
    engine::Ref<engine::Transform> target;
    float yRo = 0.0f;
    bool rotatePlayer = false;
    engine::Ref<engine::Transform> rotatePlayerRo;
    bool playClimbingAudio = true;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Puts the player on the ladder from its foot.
    void SetPlayerPo(FPSRigidBodyWalker& walker) const;
    void setPlayer(FPSRigidBodyWalker& walker) const;

    static void Describe(engine::FieldList<Ladder> fields);

private:
    static FPSRigidBodyWalker* PlayerWalker(engine::Collider& other);
};

} // namespace game
