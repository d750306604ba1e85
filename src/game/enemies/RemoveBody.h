#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// Removes a dead body a while after it is enabled; disabled, it leaves the body lying.
class RemoveBody : public engine::Behaviour {
public:
    float bodyStayTime = 15.0f;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::FieldList<RemoveBody> fields);

private:
    engine::Routine RemoveAfterStay();
};

} // namespace game
