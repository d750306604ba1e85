#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The soldier agent's brain, as far as its health record talks to it: cover firing, dodging,
// staggering and its own end at death.
class BaseScript : public engine::Behaviour {
public:
    bool shouldFireFromCover = true;
    bool shouldTryAndDodge = true;
    bool canOverrideBehaviour = true;
    float timeUntilBodyIsDestroyedAfterDeath = 60.0f;
    float staggerTime = 1.5f;

    bool inCover = false;
    bool isDodging = false;
    bool isMeleeing = false;
    bool isSprinting = false;
    bool isStaggered = false;
    bool inParkour = false;

    bool HaveCover() const { return inCover; }
    void CheckToSeeIfWeShouldDodge();
    void StaggerAgent();
    void KillAI();

    static void Describe(engine::FieldList<BaseScript> fields);

private:
    engine::Routine Stagger();
};

} // namespace game
