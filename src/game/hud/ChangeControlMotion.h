#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The in-match touch control panel. It keeps the grenades picked up in this match, which are
// thrown before any from the archive and are added to the grenade count it shows.
class ChangeControlMotion : public engine::Behaviour {
public:
    static inline ChangeControlMotion* Instance = nullptr;

    int pickGrendaNum = 0;

    void Awake() override;
    void OnDestroy() override;

    // The grenade button: readies a grenade to throw when there is one, cancelling a pull that
    // is held. Nothing while the grenade itself is the weapon in hand.
    void selectGrende();
    // The player stands again (a revived player does not come back crouched).
    void ResetCrouch();

    static void Describe(engine::FieldList<ChangeControlMotion> fields);
};

} // namespace game
