#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class GunScript;
class HealthScript;

// The soldier agent's brain, as far as its health record talks to it: cover firing, dodging,
// staggering and its own end at death, and the bars over its head.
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

    // The overhead bars: children "State Canvas" (with the shield bar "Shield" and the name text
    // "Name") and "Health Canvas" (with the bar "Value"), found at wake-up.
    engine::Ref<engine::GameObject> teamState;
    engine::Ref<engine::GameObject> hpState;
    engine::Ref<engine::Image> sliderHp;
    engine::Ref<engine::Image> sliderShield;
    engine::Ref<engine::Text> nameText;
    engine::Ref<HealthScript> healthScript;
    engine::Ref<GunScript> gunScript;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool HaveCover() const { return inCover; }
    void CheckToSeeIfWeShouldDodge();
    void StaggerAgent();
    void KillAI();

    static void Describe(engine::FieldList<BaseScript> fields);

private:
    void UpdateBars();
    engine::Routine Stagger();
};

} // namespace game
